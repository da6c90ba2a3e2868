/*
 * Holds the pop-up kinds that turn an event's arguments into a label and a world pivot. Each
 * Create reads its arguments by position, and returns null when something it needs is missing,
 * which means no pop-up. The region kinds share Make, which hangs the pivot on the region's ball;
 * the collectable kind hangs it on the planet instead. The caller owns the further life of both
 * objects.
 */
#include "screens/EventPopUps/GameplayEventPopUps.h"

#include <any>
#include <memory>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Services/CollectableRewardServices.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "screens/EventPopUps/EventPopUpPanel.h"
#include "world/Countries/IRegion.h"
#include "world/Countries/IUnit.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

namespace TQ::UI {

namespace {

using TQ::Gameplay::Base::EventArgs;

// Reads one argument without throwing: a missing list, an index past the end or another stored
// type gives null. The type must match exactly, so a shared_ptr to a derived class is not found as
// a shared_ptr to its base. The result points into args and must not outlive it.
template <class T>
const T* ArgAt(const EventArgs& args, size_t index) {
    if (!args || index >= args->size()) return nullptr;
    return std::any_cast<T>(&(*args)[index]);
}

// Gives a new label or null.
EventPopUpPanel* Instantiate(const Engine::TemplateRef& panelTemplate) {
    auto source = panelTemplate.Get();
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!source || !runtime) return nullptr;
    Engine::GameObject* object = runtime->Instantiate(*source);
    if (!object) return nullptr;
    auto* panel = object->GetComponent<EventPopUpPanel>();
    // An object without the panel component is destroyed at once, since no caller would get a
    // pointer to it.
    if (!panel) runtime->DestroyImmediate(object);
    return panel;
}

// The position is in the parent's own space, so the pivot moves along with the parent.
Engine::GameObject* MakePivot(Engine::GameObject* parent, const glm::vec3& local) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime || !parent) return nullptr;
    Engine::GameObject* pivot = runtime->CreateObject("Pivot", parent);
    pivot->transform().SetLocalPosition(local);
    return pivot;
}

// "+" and the glyph of the balance definition of the upgraded unit; "" when it has none.
template <class Dictionary>
std::string UpgradeText(const Dictionary& table, const EventArgs& args) {
    // Argument 1 is the upgraded unit. It can be absent or hold a null pointer, and both are
    // tested.
    const auto* unit = ArgAt<std::shared_ptr<IUnit>>(args, 1);
    if (!unit || !*unit) return {};
    auto it = table.find((*unit)->Key());
    // The table may have an entry with no definition behind it, which counts the same as no entry.
    if (it == table.end() || !it->second) return {};
    return "+" + it->second->GlyphSprite();
}

}  // namespace

// An empty result stands for a missing region, and Make answers it with no pop-up.
std::string RegionPopUpBase::RegionKeyAt(const EventArgs& args, size_t index) {
    if (const auto* region = ArgAt<std::shared_ptr<IRegion>>(args, index); region && *region) return (*region)->Key();
    return {};
}

// The ball is looked up before the label is created, so an unknown region leaves no stray label
// behind. The pivot is an output beside the returned panel.
EventPopUpPanel* RegionPopUpBase::Make(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                                       const std::string& regionKey, const glm::vec3& local, const std::string& text,
                                       Engine::SpritePtr picture, const std::string& key) {
    // Cleared first so that the caller does not see an old pivot on an early return.
    pivot = nullptr;
    auto* orblings = TQ::Gameplay::Services::FindNeighbour<TQ::Gameplay::Services::IOrblingHandler>(&systems);
    SphereObject* ball = orblings && !regionKey.empty() ? orblings->GetRegionBallTransform(regionKey) : nullptr;
    if (!ball) return nullptr;
    EventPopUpPanel* panel = Instantiate(panelTemplate);
    if (!panel) return nullptr;
    panel->Initialize(text, std::move(picture), key);
    pivot = MakePivot(ball->gameObject(), local);
    return panel;
}

// Takes the unit from argument 1 and the region from argument 2. The text is built first, because
// a unit without a definition ends the call before anything is created.
EventPopUpPanel* ArmyUpgradePopUp::Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                                          const EventArgs& args) {
    pivot = nullptr;
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&systems);
    const std::string text = countries ? UpgradeText(countries->Units().ArmiesDictionary(), args) : std::string();
    if (text.empty()) return nullptr;
    // The empty key makes the panel show the text as it is, with no look-up. The pivot sits at -3
    // on the ball's local z axis.
    return Make(panelTemplate, systems, pivot, RegionKeyAt(args, 2), glm::vec3(0, 0, -3), text, nullptr, "");
}

// Follows the same path as ArmyUpgradePopUp, but finds the unit's key in the buildings table.
EventPopUpPanel* BuildingUpgradePopUp::Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems,
                                              Engine::GameObject*& pivot, const EventArgs& args) {
    pivot = nullptr;
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&systems);
    const std::string text = countries ? UpgradeText(countries->Units().BuildingsDictionary(), args) : std::string();
    if (text.empty()) return nullptr;
    return Make(panelTemplate, systems, pivot, RegionKeyAt(args, 2), glm::vec3(0, 0, -3), text, nullptr, "");
}

EventPopUpPanel* HintPopUp::Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                                   const EventArgs& args) {
    // The message key is passed twice: as the text shown until the look-up ends, and as the key to
    // look up. The region is argument 0 here, not 2 as for upgrades.
    return Make(panelTemplate, systems, pivot, RegionKeyAt(args, 0), glm::vec3(0, 0, _forward), _messageKey, Picture(), _messageKey);
}

EventPopUpPanel* RegionInBattlePopUp::Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                                             const EventArgs& args) {
    // _message is shown literally, since the key is empty.
    return Make(panelTemplate, systems, pivot, RegionKeyAt(args, 0), glm::vec3(0, 0, -1), _message, nullptr, "");
}

// Needs no region: argument 0 is the collected object and argument 2 the position for the pivot.
EventPopUpPanel* CollectableInteractEvent::Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems,
                                                  Engine::GameObject*& pivot, const EventArgs& args) {
    pivot = nullptr;
    const auto* collectable = ArgAt<Engine::Object*>(args, 0);
    const auto* position = ArgAt<glm::vec3>(args, 2);
    // The argument is stored as a plain Engine::Object pointer, so the resource interface has to
    // be found at run time. A null object or one without that interface gives null and ends in no
    // pop-up.
    auto* resources = collectable ? dynamic_cast<TQ::Gameplay::Services::ICollectableResources*>(*collectable) : nullptr;
    auto* planet = systems.GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    if (!resources || !position || !planet) return nullptr;
    std::string text;
    // Each resource gets its own line: texts 5 and 10 become +5 and +10, with a line break after
    // the last one too.
    for (const auto& resource : resources->ResourceTexts()) text += "+" + resource + "\n";
    EventPopUpPanel* panel = Instantiate(panelTemplate);
    if (!panel) return nullptr;
    panel->Initialize(text, nullptr, "");
    // The position is applied as local to the planet's object, so the pivot turns with the planet.
    pivot = MakePivot(planet->gameObject(), *position);
    return panel;
}

void ArmyUpgradePopUp::Reflect(Engine::TypeBuilder<ArmyUpgradePopUp>& t) { t.Field("_lifeTime", &ArmyUpgradePopUp::_lifeTime); }
void BuildingUpgradePopUp::Reflect(Engine::TypeBuilder<BuildingUpgradePopUp>& t) {
    t.Field("_lifeTime", &BuildingUpgradePopUp::_lifeTime);
}
void ChooseFactoryRegionPopUp::Reflect(Engine::TypeBuilder<ChooseFactoryRegionPopUp>& t) {
    t.Field<std::string>("_messageKey", &ChooseFactoryRegionPopUp::_messageKey).Field<float>("_lifeTime", &ChooseFactoryRegionPopUp::_lifeTime);
}
void ThisIsYourRegionPopUp::Reflect(Engine::TypeBuilder<ThisIsYourRegionPopUp>& t) {
    t.Field<std::string>("_messageKey", &ThisIsYourRegionPopUp::_messageKey).Field<float>("_lifeTime", &ThisIsYourRegionPopUp::_lifeTime);
}
// Of the kinds here, only this one registers a picture; EventPopUpPanel::Initialize takes a
// picture but ignores it.
void RegionInspectingPopUp::Reflect(Engine::TypeBuilder<RegionInspectingPopUp>& t) {
    t.Field<std::string>("_messageKey", &RegionInspectingPopUp::_messageKey)
        .Field<float>("_lifeTime", &RegionInspectingPopUp::_lifeTime)
        .Field("_picture", &RegionInspectingPopUp::_picture);
}
// Registers _message in place of a message key, in line with Create, which does no look-up.
void RegionInBattlePopUp::Reflect(Engine::TypeBuilder<RegionInBattlePopUp>& t) {
    t.Field("_message", &RegionInBattlePopUp::_message).Field("_lifeTime", &RegionInBattlePopUp::_lifeTime);
}
void CollectableInteractEvent::Reflect(Engine::TypeBuilder<CollectableInteractEvent>& t) {
    t.Field("_lifeTime", &CollectableInteractEvent::_lifeTime);
}

}  // namespace TQ::UI

// Each kind names IGameplayEventPopUp as its base, the type GameplayEventPopUpSystem::Initialize
// asks for when it gathers the kinds.
ENGINE_TYPE(TQ::UI::ArmyUpgradePopUp, "TQ.UI.ArmyUpgradePopUp", TQ::UI::IGameplayEventPopUp);
ENGINE_TYPE(TQ::UI::BuildingUpgradePopUp, "TQ.UI.BuildingUpgradePopUp", TQ::UI::IGameplayEventPopUp);
ENGINE_TYPE(TQ::UI::ChooseFactoryRegionPopUp, "TQ.UI.ChooseFactoryRegionPopUp", TQ::UI::IGameplayEventPopUp);
ENGINE_TYPE(TQ::UI::ThisIsYourRegionPopUp, "TQ.UI.ThisIsYourRegionPopUp", TQ::UI::IGameplayEventPopUp);
ENGINE_TYPE(TQ::UI::RegionInspectingPopUp, "TQ.UI.RegionInspectingPopUp", TQ::UI::IGameplayEventPopUp);
ENGINE_TYPE(TQ::UI::RegionInBattlePopUp, "TQ.UI.RegionInBattlePopUp", TQ::UI::IGameplayEventPopUp);
ENGINE_TYPE(TQ::UI::CollectableInteractEvent, "TQ.UI.CollectableInteractEvent", TQ::UI::IGameplayEventPopUp);

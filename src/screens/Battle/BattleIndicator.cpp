/*
 * Reports the battles the player's funnels lead to: a text line for each target region and one
 * marker over the first of them. Refresh drives everything: it finds the handlers, builds the text
 * with Describe, switches the box, and has PlaceMarker project the target through ScreenPoint. A
 * funnel counts only when its end region has attackers, a test that Describe and FirstTarget
 * share. The last text is remembered so that the label is written only on a change.
 */
#include "screens/Battle/BattleIndicator.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::UI {

using TQ::Gameplay::Controllers::BattleHandler;
using TQ::Gameplay::Controllers::FunnelHandler;

namespace {
// The region's name in the current locale: its own table, then the country table (a region
// may carry its country's name), else the name as stored.
std::string ShownName(const IRegion& region) {
    // The tables are keyed by the name in square brackets, so a region stored as Name is looked up
    // as [Name].
    const std::string key = "[" + region.Name() + "]";
    if (auto text = Engine::Localization::Find(LocalizationTables::RegionLocalization, key)) return *text;
    if (auto text = Engine::Localization::Find(LocalizationTables::CountryLocalization, key)) return *text;
    return region.Name();
}

}  // namespace

std::string BattleIndicator::Describe(const BattleHandler& battles, const FunnelHandler& funnels) {
    std::vector<const IRegion*> shown;
    std::string out;
    const std::string pattern =
        Engine::Localization::Find(LocalizationTables::TextLocalization, ReadoutKey).value_or(std::string(ReadoutFallback));
    for (const auto& funnel : funnels.Funnels()) {
        const auto& target = funnel->EndRegion();
        // Several funnels can lead to one region; the first gives the line and the others are
        // skipped, compared by address.
        if (!target || std::find(shown.begin(), shown.end(), target.get()) != shown.end()) continue;
        const BattleHandler::Attackers* attackers = battles.Battle(target);
        if (!attackers || attackers->empty()) continue;
        shown.push_back(target.get());
        // Adds up the units of all attacking regions: 30 and 12 make 42, and an attacker without a
        // region adds nothing.
        float attack = 0;
        for (const auto& a : *attackers)
            if (a.AttackerRegion()) attack += RegionTroops::Units(*a.AttackerRegion());
        if (!out.empty()) out += '\n';
        out += Engine::Format::Apply(pattern, ShownName(*target), Engine::Format::Number(attack, "0"),
                                     Engine::Format::Number(RegionTroops::Units(*target), "0"));
    }
    return out;
}

// Gives no point when the region is on the far side of the planet or behind the camera.
std::optional<glm::vec2> BattleIndicator::ScreenPoint(const IRegion& region, const TQ::Gameplay::Planet::PlanetSystem& planet,
                                                      const Engine::Camera& camera) {
    // The stored middle is used as it stands unless a border with the same key exists; then it is
    // taken as local to the border's object, so the point follows that object's transform.
    glm::vec3 world = region.MiddlePosition();
    for (auto* border : planet.CountryBorders)
        if (border->Key() == region.Key()) {
            world = border->Object()->transform().TransformPoint(region.MiddlePosition());
            break;
        }
    glm::vec3 centre = planet.transform().Position();
    glm::vec3 eye = camera.transform().Position();
    // Tests whether the eye is above the ground plane at the point. With the centre at 0 and the
    // eye at 3 on one axis, a point at 1 gives 1 * 2 = 2 and is visible, while a point at -1 gives
    // -1 * 4 = -4 and is hidden.
    if (glm::dot(world - centre, eye - world) <= 0.0f) return std::nullopt;
    glm::vec3 p = camera.WorldToScreenPoint(world);
    if (p.z <= 0.0f) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

// Tries again on each Refresh until both handlers are found, then keeps the pointers. Planet and
// camera are fetched on the same attempts but are not required, so they may still be null after
// success; PlaceMarker checks them itself.
bool BattleIndicator::FindHandlers() {
    if (_battles && _funnels) return true;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    SystemHandler* systems = runtime ? runtime->FindObjectOfType<SystemHandler>() : nullptr;
    if (!systems) return false;
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _battles);
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _funnels);
    _planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    if (auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>()) _camera = rig->Camera();
    return _battles && _funnels;
}

// Follows funnel order, so the marker stands on the region of the first text line.
const IRegion* BattleIndicator::FirstTarget() const {
    if (!_battles || !_funnels) return nullptr;
    for (const auto& funnel : _funnels->Funnels()) {
        const auto& target = funnel->EndRegion();
        const BattleHandler::Attackers* attackers = target ? _battles->Battle(target) : nullptr;
        if (attackers && !attackers->empty()) return target.get();
    }
    return nullptr;
}

void BattleIndicator::PlaceMarker() {
    Engine::RectTransform* marker = _marker.Get();
    if (!marker) return;
    const IRegion* target = FirstTarget();
    std::optional<glm::vec2> screen;
    if (target && _planet && _camera) screen = ScreenPoint(*target, *_planet, *_camera);
    glm::vec2 local;
    Engine::RectTransform* parent = marker->ParentRect();
    // The conversion runs last in the chain, so local is filled in whenever shown is true and is
    // read only then.
    bool shown = screen && parent && parent->ScreenPointToLocalPoint(*screen, local);
    // The anchor is the parent's middle, the local point is measured from the parent's pivot.
    if (shown) marker->SetAnchoredPosition(local - glm::vec2(parent->Rect().x + parent->Rect().z * 0.5f, parent->Rect().y + parent->Rect().w * 0.5f));
    // The flag is written only on a change, which spares a call on every refresh.
    if (marker->gameObject()->ActiveSelf() != shown) marker->gameObject()->SetActive(shown);
}

void BattleIndicator::SetParts(Engine::GameObject* box, Engine::Label* label) {
    _box = box;
    _label = label;
}

void BattleIndicator::Refresh() {
    // Without handlers the text is empty, which hides the box in the same way as having no
    // battles.
    std::string text = FindHandlers() ? Describe(*_battles, *_funnels) : std::string();
    if (auto* box = _box.Get()) {
        if (box->ActiveSelf() != !text.empty()) box->SetActive(!text.empty());
    }
    // Must come before the early return: the camera or planet can move while the text stays the
    // same.
    PlaceMarker();
    if (text == _text) return;
    _text = std::move(text);
    if (auto* label = _label.Get()) label->SetText(_text);
}

void BattleIndicator::Reflect(Engine::TypeBuilder<BattleIndicator>& t) {
    t.Field("_box", &BattleIndicator::_box).Field("_label", &BattleIndicator::_label).Field("_marker", &BattleIndicator::_marker);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::BattleIndicator, "TQ.UI.BattleIndicator", Engine::Component);

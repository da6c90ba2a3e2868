/*
 * Keeps a map from region key to the effect object standing on that region. A rebellion's start
 * instantiates the effect under the planet's object, and its completion destroys it and removes
 * the entry. The map and _parent hold weak references, so an object destroyed elsewhere reads as
 * null.
 */
#include "presentation/Planet/RebellionVisual.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Controllers/RebellionHandler.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(RebellionVisual, "TQ.Gameplay.Planet.RebellionVisual", IPlanetComponentInit);

void RebellionVisual::Reflect(Engine::TypeBuilder<RebellionVisual>& t) {
    t.Field("_rebellionFX", &RebellionVisual::_rebellionFX).Field("_scale", &RebellionVisual::_scale);
}

void RebellionVisual::Init(PlanetSystem& planet) {
    _rebellionsFX.clear();
    // Set before the subscriptions, since a start that finds no parent places nothing.
    _parent = planet.gameObject();
    SystemHandler* systems = planet.Systems();
    Controllers::RebellionHandler* rebellions = nullptr;
    if (!systems || !SystemHandlerExtension::TryGetEntitySystemComponent(*systems, rebellions) || !rebellions) return;
    rebellions->SubscribeToRebellionStart([this](const auto& c, const auto& r) { RebellionStarted(c, r); });
    rebellions->SubscribeToRebellionComplete([this](const auto& c, const auto& r) { RebellionCompleted(c, r); });
}

Engine::GameObject* RebellionVisual::Effect(const std::string& regionKey) const {
    auto it = _rebellionsFX.find(regionKey);
    return it == _rebellionsFX.end() ? nullptr : it->second.Get();
}

void RebellionVisual::RebellionStarted(const std::shared_ptr<ICountry>&, const std::shared_ptr<IRegion>& region) {
    // A repeated start leaves a living effect alone; if the effect was destroyed elsewhere, its
    // entry reads as null and a new one replaces it below.
    if (!region || Effect(region->Key())) return;
    Engine::GameObject* parent = _parent.Get();
    // The template is resolved on first use and then kept; one given through SetRebellionFX takes
    // precedence because _effect is already filled.
    if (!_effect) _effect = _rebellionFX.Get();
    const auto& source = _effect;
    if (!parent || !source) return;
    Engine::GameObject* effect = parent->runtime().Instantiate(*source, parent);
    effect->transform().SetLocalScale(glm::vec3(_scale));
    // The effect is a child of the planet, so the region's local position fits as it is and the
    // effect moves with the planet.
    effect->transform().SetLocalPosition(region->MiddlePosition());
    auto* stand = effect->GetComponent<SphereObject>();
    if (!stand) stand = effect->AddComponent<SphereObject>();
    stand->ExecuteRotate(false);
    _rebellionsFX[region->Key()] = effect;
}

void RebellionVisual::RebellionCompleted(const std::shared_ptr<ICountry>&, const std::shared_ptr<IRegion>& region) {
    if (!region) return;
    auto it = _rebellionsFX.find(region->Key());
    if (it == _rebellionsFX.end()) return;
    // The entry goes even if its effect is already gone, so EffectCount drops too.
    if (auto* effect = it->second.Get()) effect->runtime().Destroy(effect);
    _rebellionsFX.erase(it);
}

}  // namespace TQ::Gameplay::Planet

#include "presentation/Planet/BuildingsView.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "world/Planet/BuildingsHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(BuildingsView, "TQ.Gameplay.Planet.BuildingsView", IPlanetComponentInit);

void BuildingsView::Reflect(Engine::TypeBuilder<BuildingsView>& t) { t.Field("_enabled", &BuildingsView::_enabled); }

void BuildingsView::Init(PlanetSystem& planet) {
    _buildings = nullptr;
    planet.TryGetEntityComponent(_buildings);
}

void BuildingsView::SetActiveRegionBuidlings(const std::string& regionKey, bool active) {
    if (!_buildings) return;
    const auto& all = _buildings->Buildings();
    auto it = all.find(regionKey);
    if (it == all.end()) return;
    for (const auto& entry : it->second)
        if (entry.Object) entry.Object->gameObject()->SetActive(active);
}

}  // namespace TQ::Gameplay::Planet

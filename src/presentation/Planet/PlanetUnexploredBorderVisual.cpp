/*
 * Links player events to the planet's SelectionFilter. Choosing a country adds a
 * VisualUnexploredRegionFilter, and an inspection just fires the change event so that listeners
 * evaluate the filters again. Init stores the filter list before it subscribes, and both handlers
 * do nothing when that list is gone.
 */
#include "presentation/Planet/PlanetUnexploredBorderVisual.h"

#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

void PlanetUnexploredBorderVisual::Init(PlanetSystem& planet) {
    _filters = SelectionFilter::Of(planet);
    SystemHandler* systems = planet.Systems();
    if (!systems) return;
    auto selections = SystemHandlerExtension::GetEntitiesOfType<IPlayerCountrySelection>(*systems);
    // Just the first entity found is listened to; if there is none, this subscription is left out
    // and the inspection one is still tried.
    if (!selections.empty())
        selections.front()->OnPlayerCountrySelected() += [this](const std::shared_ptr<ICountry>&) { PlayerCountrySelected(); };
    auto inspections = SystemHandlerExtension::GetEntitiesOfType<IRegionInspection>(*systems);
    if (!inspections.empty())
        inspections.front()->OnRegionInspected() += [this](const auto&, const auto&) { RegionInspected(); };
}

void PlanetUnexploredBorderVisual::PlayerCountrySelected() {
    // The filter receives the material held at this moment, so one set afterwards isn't passed to
    // it.
    if (auto* filters = _filters.Get()) filters->AddFilter(std::make_shared<VisualUnexploredRegionFilter>(_unexploredMaterial));
}

void PlanetUnexploredBorderVisual::RegionInspected() {
    if (auto* filters = _filters.Get()) filters->TriggerChangeEvent();
}

void PlanetUnexploredBorderVisual::Reflect(Engine::TypeBuilder<PlanetUnexploredBorderVisual>& t) {
    // The field has two JSON forms: a string goes to Material::Load, an object is read into a new
    // material. If the key is missing or has another type, the current material stays.
    t.Custom([](PlanetUnexploredBorderVisual& v, const Engine::Json& j) {
        auto it = j.find("_unexploredMaterial");
        if (it == j.end()) return;
        if (it->is_string()) v._unexploredMaterial = Engine::Material::Load(it->get<std::string>());
        else if (it->is_object()) {
            auto m = std::make_shared<Engine::Material>();
            Engine::TypeRegistry::Instance().ReadFields(*m, *it);
            v._unexploredMaterial = m;
        }
    });
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::PlanetUnexploredBorderVisual, "TQ.Gameplay.Planet.PlanetUnexploredBorderVisual",
            TQ::Gameplay::Planet::IPlanetComponentInit);

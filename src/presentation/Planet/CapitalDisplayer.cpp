/*
 * Connects the capital buttons to the country handler and the camera animation, using the player
 * country last announced by the selection service. Init does the wiring, and each click reads the
 * stored country anew.
 */
#include "presentation/Planet/CapitalDisplayer.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Services/Neighbours.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

void CapitalDisplayer::Init(PlanetSystem& planet) {
    SystemHandler* systems = planet.Systems();
    if (systems) {
        // Only the first selection service found is listened to. Until it announces a country, the
        // buttons do nothing.
        auto selections = SystemHandlerExtension::GetEntitiesOfType<IPlayerCountrySelection>(*systems);
        if (!selections.empty())
            selections.front()->OnPlayerCountrySelected() += [this](const std::shared_ptr<ICountry>& c) { _playerCountry = c; };
        // An animation set beforehand through SetCameraAnimation is kept.
        if (!_cameraAnimationComponent) _cameraAnimationComponent = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
    }
    planet.TryGetEntityComponent(_countryHandler);
    for (auto& button : _capitalButtons)
        if (auto* b = button.Get()) b->onClick += [this] { ShowCapital(); };
}

// The capital is looked up at the time of the click, so a changed capital needs no rewiring. The
// handler and the animation are independent: if one is absent, the other still does its part.
void CapitalDisplayer::ShowCapital() {
    if (!_playerCountry) return;
    auto capital = _playerCountry->Capital();
    if (!capital) return;
    if (_countryHandler) _countryHandler->SelectCountryAndRegion(_playerCountry->Key(), capital->Key());
    if (_cameraAnimationComponent) _cameraAnimationComponent->ShowPoint(capital->MiddlePosition(), 0.0f, nullptr);
}

void CapitalDisplayer::Reflect(Engine::TypeBuilder<CapitalDisplayer>& t) {
    t.Field("_capitalButtons", &CapitalDisplayer::_capitalButtons);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::CapitalDisplayer, "TQ.Gameplay.Planet.CapitalDisplayer", TQ::Gameplay::Planet::IPlanetComponentInit);

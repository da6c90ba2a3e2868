/*
 * Turns a pointer release into a region selection. Init gathers the country handler, the camera
 * raycaster and the input system, and PointerUp follows the ray to a border and passes its keys
 * on. The listener captures this, so the destructor must take it off the input.
 */
#include "presentation/Planet/RegionTapSelector.h"

#include "engine/core/TypeReflection.h"
#include "engine/physics/Physics.h"
#include "framework/InputSystem/InputSystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void RegionTapSelector::Init(PlanetSystem& planet) {
    planet.TryGetEntityComponent<CountryHandler>(_countryHandler);
    if (SystemHandler* systems = planet.Systems()) _camera = systems->GetSystemOfType<Services::ICameraRaycaster>();
    if (auto* input = InputSystem::Instance()) {
        _input = input;
        _pointerUpListener = input->OnPointerUp.Add([this](InputType type) { PointerUp(type); });
    }
}

RegionTapSelector::~RegionTapSelector() {
    // Null when Init found no input or the input is gone; there is nothing to remove then.
    if (auto* input = _input.Get()) input->OnPointerUp.Remove(_pointerUpListener);
}

void RegionTapSelector::PointerUp(InputType type) {
    if (type != InputType::Direct || !_camera || !_countryHandler) return;
    auto ray = _camera->PointerRay();
    if (!ray) return;
    auto hit = Engine::Physics::Raycast(*ray, _camera->MaxRayDistance(), _camera->LayerMask());
    if (!hit) return;
    // Looked up on the hit itself, not on its parents; a hit without a border group leaves the
    // selection unchanged.
    auto* border = hit->GetComponent<CountryBorderGroup>();
    if (!border) return;
    _countryHandler->SelectCountryAndRegion(border->COUNTRY_KEY, border->REGION_KEY);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::RegionTapSelector, "TQ.Gameplay.Planet.RegionTapSelector", TQ::Gameplay::Planet::IPlanetComponentInit);

#pragma once
// Taps on the planet select: a direct press and release casts the camera's ray under the
// pointer, and the first border it hits has its owner's and its region's keys selected in
// the country handler (a tap on the selected region deselects it there).
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/InputSystem/InputType.h"
#include "world/Planet/IPlanetComponent.h"

class InputSystem;

namespace TQ::Gameplay::Services {
class ICameraRaycaster;
}

namespace TQ::Gameplay::Planet {

class CountryHandler;

class RegionTapSelector : public Engine::Object, public IPlanetComponentInit {
public:
    RegionTapSelector() = default;
    ~RegionTapSelector() override;
    // Takes the planet's country handler and the scene's camera raycaster, and listens to taps.
    void Init(PlanetSystem& planet) override;
    void PointerUp(InputType type);

private:
    CountryHandler* _countryHandler = nullptr;
    Services::ICameraRaycaster* _camera = nullptr;
    // The input outlives the planet on a scene change; the tap listener goes with the selector.
    Engine::WeakRef<InputSystem> _input;
    Engine::ListenerId _pointerUpListener = 0;
};

}  // namespace TQ::Gameplay::Planet

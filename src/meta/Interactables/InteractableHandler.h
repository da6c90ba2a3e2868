#pragma once
// Turns taps into interactions: on a tap (a release of kind Direct) while the player has a
// country, the camera's ray under the pointer interacts with the tappable thing (a pickup or
// its pointer) it hits first, when it hits one before anything else.
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/InputSystem/InputType.h"

class InputSystem;
class SystemHandler;

namespace TQ::Gameplay::Services {
class ICameraRaycaster;
}
namespace TQ::Gameplay::Controllers {
class PlayerCountryHandler;
}

namespace TQ::Gameplay::Interactables {

class InteractableHandler : public Engine::Object, public IEntityComponentInit {
public:
    ~InteractableHandler() override;

    void Initialize(EntitySystem& system) override;
    void PointerUp(InputType type);

private:
    TQ::Gameplay::Services::ICameraRaycaster* _cameraRaycast = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    SystemHandler* _systemHandler = nullptr;
    // The input outlives the scene's hosts; the listener goes with the handler.
    Engine::WeakRef<InputSystem> _input;
    Engine::ListenerId _pointerUpListener = 0;
};

}  // namespace TQ::Gameplay::Interactables

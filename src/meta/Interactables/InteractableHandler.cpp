/*
 * Listens for pointer releases and passes a valid tap to the first interactable found from the
 * ray's hit upwards. Initialize collects the raycaster, the country handler and the input;
 * PointerUp then checks them in turn and stops at the first that is missing.
 */
#include "meta/Interactables/InteractableHandler.h"

#include "engine/physics/Physics.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/InputSystem/InputSystem.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "meta/Interactables/Collectable.h"
#include "meta/Interactables/IInteractable.h"
#include "gameplay/Services/PresentationServices.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Interactables {

InteractableHandler::~InteractableHandler() {
    if (auto* input = _input.Get()) input->OnPointerUp.Remove(_pointerUpListener);
}

void InteractableHandler::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    _systemHandler = systems;
    _cameraRaycast = systems->GetSystemOfType<TQ::Gameplay::Services::ICameraRaycaster>();
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
    if (auto* input = InputSystem::Instance()) {
        // A repeated Initialize drops the earlier listener first; otherwise one release would call
        // PointerUp twice.
        if (auto* old = _input.Get()) old->OnPointerUp.Remove(_pointerUpListener);
        _input = input;
        _pointerUpListener = input->OnPointerUp.Add([this](InputType type) { PointerUp(type); });
    }
}

void InteractableHandler::PointerUp(InputType type) {
    if (type != InputType::Direct || !_cameraRaycast) return;
    if (!_playerCountryHandler || !_playerCountryHandler->PlayerCountry()) return;
    auto ray = _cameraRaycast->PointerRay();
    if (!ray) return;
    // The pickup layer's bit is added to the camera's own mask, so pickups can be hit even if that
    // mask leaves them out, while the camera's other layers still take part and can block the ray.
    auto hit = Engine::Physics::Raycast(*ray, _cameraRaycast->MaxRayDistance(), _cameraRaycast->LayerMask() | (1u << Collectable::PickLayer));
    if (!hit || !hit->gameObject()) return;
    // The nearest tappable thing on the hit object or above it: a pointer before its pickup.
    if (auto* interactable = hit->gameObject()->GetComponentInParent<IInteractable>()) interactable->Interact(_systemHandler);
}

}  // namespace TQ::Gameplay::Interactables

ENGINE_TYPE(TQ::Gameplay::Interactables::InteractableHandler, "TQ.Gameplay.Interactables.InteractableHandler", IEntityComponentInit);

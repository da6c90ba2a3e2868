/*
 * Turns the pointer position or a given vector into a physics ray and returns the hit point. A
 * miss returns the zero vector, so callers cannot tell it from a hit at the world origin.
 */
#include "presentation/CameraSystem/CameraRaycastComponent.h"

#include "engine/core/TypeReflection.h"
#include "presentation/CameraSystem/CameraController.h"

namespace TQ::Gameplay::CameraSystem {

void CameraRaycastComponent::Init(CameraController& cameraSystem) { _actionCamera = cameraSystem.Camera(); }

glm::vec2 CameraRaycastComponent::GetMousePosition() {
    // The first touch takes precedence over the mouse.
    if (Engine::Input::TouchCount() > 0) return Engine::Input::GetTouch(0).position;
    return Engine::Input::MousePosition();
}

Engine::Ray CameraRaycastComponent::RayAt(const glm::vec2& screen) const {
    Engine::Ray ray = _actionCamera->ScreenPointToRay(screen);
    // From the camera itself, so distances are the camera's.
    if (!_actionCamera->Orthographic()) ray.origin = _actionCamera->transform().Position();
    return ray;
}

glm::vec3 CameraRaycastComponent::GetPointByRay(unsigned layerMask, const glm::vec3& screenOffset) const {
    // RayAt uses the camera without testing it.
    if (!_actionCamera) return glm::vec3(0.0f);
    auto hit = Engine::Physics::Raycast(RayAt(GetMousePosition() + glm::vec2(screenOffset)), _maxRayDistance, layerMask);
    return hit ? hit->point : glm::vec3(0.0f);
}

glm::vec3 CameraRaycastComponent::GetPointByVector(unsigned layerMask, const glm::vec3& origin, const glm::vec3& direction) const {
    // Normalizing makes the reach independent of the vector's length; the direction must not be
    // zero.
    auto hit = Engine::Physics::Raycast({origin, glm::normalize(direction)}, _maxRayDistance, layerMask);
    return hit ? hit->point : glm::vec3(0.0f);
}

void CameraRaycastComponent::Reflect(Engine::TypeBuilder<CameraRaycastComponent>& t) {
    t.Field("Lock", &CameraRaycastComponent::Lock).Field("_maxRayDistance", &CameraRaycastComponent::_maxRayDistance);
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraRaycastComponent, "TQ.Gameplay.CameraSystem.CameraRaycastComponent", ICameraComponentInit);

/*
 * Copies view settings from a referenced camera to the Camera on the same object, which is looked
 * up once in Start and written in each Update. Rotation is not copied.
 */
#include "presentation/CameraSystem/CameraConstraint.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"

namespace TQ::Gameplay::CameraSystem {

void CameraConstraint::Start() { _currentCamera = GetComponent<Engine::Camera>(); }

void CameraConstraint::Update() {
    Engine::Camera* from = _followingCamera.Get();
    // Does nothing while no camera is followed, or when Start found no Camera on this object.
    if (!from || !_currentCamera) return;
    if (SaveFOV) _currentCamera->SetFieldOfView(from->FieldOfView());
    if (SaveOrthoSize) _currentCamera->SetOrthographicSize(from->OrthographicSize());
    // Set after the sizes and without a switch, so the projection kind follows the source.
    _currentCamera->SetOrthographic(from->Orthographic());
    if (UpdatePos) transform().SetPosition(from->transform().Position());
}

void CameraConstraint::Reflect(Engine::TypeBuilder<CameraConstraint>& t) {
    t.Field("_followingCamera", &CameraConstraint::_followingCamera)
        .Field("SaveFOV", &CameraConstraint::SaveFOV)
        .Field("SaveOrthoSize", &CameraConstraint::SaveOrthoSize)
        .Field("UpdatePos", &CameraConstraint::UpdatePos);
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraConstraint, "TQ.Gameplay.CameraSystem.CameraConstraint", Engine::Component);

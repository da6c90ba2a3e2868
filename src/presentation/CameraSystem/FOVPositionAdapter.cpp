/*
 * Turns the camera's current lens value into a distance through one of two curves, then writes it
 * as the object's local position.
 */
#include "presentation/CameraSystem/FOVPositionAdapter.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"

namespace TQ::Gameplay::CameraSystem {

float FOVPositionAdapter::Distance() const {
    const Engine::Camera* camera = Camera.Get();
    if (!camera) return 0.0f;
    return camera->Orthographic() ? ORTHOPosCurve.Evaluate(camera->OrthographicSize()) : FOVPosCurve.Evaluate(camera->FieldOfView());
}

void FOVPositionAdapter::Update() {
    // Without a camera the object keeps its last position; the 0 from Distance() would pull it to
    // its parent's origin.
    if (!Camera.Get()) return;
    // Replaces the position instead of adding to it, so the distance does not build up over
    // frames.
    transform().SetLocalPosition(transform().Forward() * Distance());
}

void FOVPositionAdapter::Reflect(Engine::TypeBuilder<FOVPositionAdapter>& t) {
    t.Field("Camera", &FOVPositionAdapter::Camera)
        .Field("FOVPosCurve", &FOVPositionAdapter::FOVPosCurve)
        .Field("ORTHOPosCurve", &FOVPositionAdapter::ORTHOPosCurve);
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(FOVPositionAdapter, "TQ.Gameplay.CameraSystem.FOVPositionAdapter", Engine::Component);

#include "presentation/CameraSystem/CameraSoundComponent.h"

#include "engine/core/TypeReflection.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"

namespace TQ::Gameplay::CameraSystem {

void CameraSoundComponent::Init(CameraController& cameraSystem) { cameraSystem.TryGetEntityComponent(_movementComponent); }

void CameraSoundComponent::Step(float, CameraController&) {
    float zoom = _movementComponent ? _movementComponent->Zoom() : 0.0f;
    float volume = (1.0f - 0.8f * zoom) * _multiplier;
    // Writing the preference at every step would hit storage fifty times a second.
    if (volume == _planetVolume) return;
    _planetVolume = volume;
    ++_stores;
    OnPlanetVolumeChanged.Invoke(volume);
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraSoundComponent, "TQ.Gameplay.CameraSystem.CameraSoundComponent", ICameraComponentInit, ICameraComponentUpdate);

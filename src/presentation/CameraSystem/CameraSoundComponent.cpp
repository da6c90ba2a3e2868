#include "presentation/CameraSystem/CameraSoundComponent.h"

#include "engine/core/TypeReflection.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/Settings/AudioSettings.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"

namespace TQ::Gameplay::CameraSystem {

void CameraSoundComponent::Init(CameraController& cameraSystem) { cameraSystem.TryGetEntityComponent(_movementComponent); }

void CameraSoundComponent::Step(float, CameraController&) {
    if (auto* settings = TQ::Settings::AudioSettings::Instance()) SetPlanetMultiplier(settings->PlanetVolumeMultiplier());
    float zoom = _movementComponent ? _movementComponent->Zoom() : 0.0f;
    float volume = (1.0f - 0.8f * zoom) * _multiplier;
    // Writing the preference at every step would hit storage fifty times a second.
    if (volume == _planetVolume) return;
    _planetVolume = volume;
    ++_stores;
    // A zoom changes it at every step: the file gets it with the store's next write.
    if (auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance())
        audio->AudioCreator().SetPlanetVolume(volume, false);
    OnPlanetVolumeChanged.Invoke(volume);
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraSoundComponent, "TQ.Gameplay.CameraSystem.CameraSoundComponent", ICameraComponentInit, ICameraComponentUpdate);

#pragma once
// The planet's sounds get quieter as the camera zooms out: the value goes to the scene audio
// system's planet volume (AudioCreator::SetPlanetVolume: the mixer's "PlanetVolume" at once,
// the preference store with its next write), only when it changes, and is announced by
// OnPlanetVolumeChanged.
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "presentation/CameraSystem/ICameraComponent.h"

namespace TQ::Gameplay::CameraSystem {

class CameraMovementComponent;

class CameraSoundComponent : public Engine::Object, public ICameraComponentInit, public ICameraComponentUpdate {
public:
    float PlanetVolume() const { return _planetVolume; }
    // How often the value changed (and was stored).
    int Stores() const { return _stores; }

    void Init(CameraController& cameraSystem) override;
    // (1 - 0.8 x zoom) x the planet sound multiplier.
    void Step(float delta, CameraController& cameraSystem) override;
    // 1 while the planet sound setting is on, 0 while off; taken from the scene's audio settings
    // at every step when there are some.
    void SetPlanetMultiplier(float multiplier) { _multiplier = multiplier; }

    Engine::Event<float> OnPlanetVolumeChanged;

private:
    CameraMovementComponent* _movementComponent = nullptr;
    float _multiplier = 1.0f;
    float _planetVolume = -1.0f;
    int _stores = 0;
};

}  // namespace TQ::Gameplay::CameraSystem

#pragma once
// Cuts the zoom range into the named bands of "CameraStates" and announces each change.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "presentation/CameraSystem/CameraState.h"
#include "engine/core/TypeRegistry.h"
#include "presentation/CameraSystem/ICameraComponent.h"

namespace TQ::Gameplay::CameraSystem {

class CameraMovementComponent;

class CameraStateHandlerComponent : public Engine::Object, public ICameraComponentInit, public ICameraComponentUpdate {
public:
    // Every band asset of the folder, sorted by zoom value.
    static std::vector<std::shared_ptr<CameraState>> LoadStates();

    CameraState* CurrentState() const { return _currentState; }
    const std::vector<std::shared_ptr<CameraState>>& States() const { return _states; }
    // The first band whose zoom value is above the zoom, else the last; fails without bands.
    CameraState* GetState(float zoom) const;

    void Init(CameraController& cameraSystem) override;
    void Step(float delta, CameraController& cameraSystem) override;
    // Tests and tools: bands other than the asset folder's.
    void SetStates(std::vector<std::shared_ptr<CameraState>> states);

    Engine::Event<CameraState&> OnStateChanged;

private:
    std::vector<std::shared_ptr<CameraState>> _states;
    CameraState* _currentState = nullptr;
    CameraState* _lastState = nullptr;
    CameraMovementComponent* _movementComponent = nullptr;
    bool _statesGiven = false;
};

}  // namespace TQ::Gameplay::CameraSystem

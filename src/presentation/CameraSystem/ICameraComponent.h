#pragma once
// Camera components: plain objects listed on the CameraController. The kinds say when the
// controller calls them.
namespace TQ::Gameplay::CameraSystem {

class CameraController;

class ICameraComponent {
public:
    virtual ~ICameraComponent() = default;
};

// Once, when the controller is initialised, in list order.
class ICameraComponentInit : public virtual ICameraComponent {
public:
    virtual void Init(CameraController& cameraSystem) = 0;
};

// At every fixed step, with the fixed step time, in list order.
class ICameraComponentUpdate : public virtual ICameraComponent {
public:
    virtual void Step(float delta, CameraController& cameraSystem) = 0;
};

}  // namespace TQ::Gameplay::CameraSystem

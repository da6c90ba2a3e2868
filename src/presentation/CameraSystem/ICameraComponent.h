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

// Authoring checks of the controller's data.
class ICameraComponentValidate : public virtual ICameraComponent {
public:
    virtual void Validate(CameraController& cameraSystem) = 0;
};

// Authoring scene drawing; the controller calls only DrawGizmos.
class ICameraComponentGizmos : public virtual ICameraComponent {
public:
    virtual void DrawGizmos(CameraController& cameraSystem) = 0;
    virtual void DrawGizmosSelected(CameraController& cameraSystem) = 0;
};

}  // namespace TQ::Gameplay::CameraSystem

#pragma once
// The orbit camera's scene system: the host of the camera components. It initialises them
// once at its boot turn and steps its update components at every fixed step. Key presses
// are latched per frame so a step-driven component sees each press exactly once, and the
// rig is drawn interpolated between the last two fixed steps so it does not judder.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <set>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "framework/EntitySystem/ComponentHost.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/CameraSystem/ICameraComponent.h"

class SystemHandler;

namespace TQ::Gameplay::CameraSystem {

class CameraRaycastComponent;

class CameraController : public ComponentHost<ICameraComponent, ICameraComponentInit, ICameraComponentUpdate>,
                         public Services::ICameraRaycaster {
public:
    bool AllowDuplication() const override { return false; }
    bool AllowInheritance() const override { return false; }

    Engine::Camera* Camera() const { return _camera.Get(); }
    SystemHandler* GlobalSystems() const { return Systems(); }
    CameraRaycastComponent* Raycaster();
    // True once per press of the key: the first fixed step after the frame it went down in.
    bool ConsumeKeyDown(Engine::KeyCode key);
    // Wheel notches (x 0.1, up positive) of the frames since the last call.
    float ConsumeScroll();
    // The ray under the pointer for region picks; none while the raycaster is locked.
    std::optional<Engine::Ray> PointerRay() const override;
    float MaxRayDistance() const override;
    unsigned LayerMask() const override;

    // Builds the index, runs Init in list order, collects the update components.
    void Initialize(SystemHandler& handler) override;
    // One camera step of every update component (the fixed loop calls it).
    void StepComponents(float delta);
    // Stops the controller's own sequences, then hides the camera for one frame.
    void ResetCamera();
    void SetCamera(Engine::Camera* camera) { _camera = camera; }

    void Awake() override {}
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    static void Reflect(Engine::TypeBuilder<CameraController>& t);

private:
    void Latch();

    Engine::Ref<Engine::Camera> _camera;
    bool _initialized = false;
    // Key latch.
    long _latchedFrame = -1;
    std::set<Engine::KeyCode> _pressed;
    float _scroll = 0.0f;
    // Poses of the rig after the last two steps, and time since the last step.
    glm::vec3 _previousPosition{0.0f}, _currentPosition{0.0f};
    glm::quat _previousRotation{1, 0, 0, 0}, _currentRotation{1, 0, 0, 0};
    bool _hasPose = false;
    float _sinceStep = 0.0f;
    int _stepsThisFrame = 0;
};

}  // namespace TQ::Gameplay::CameraSystem

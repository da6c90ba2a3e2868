#pragma once
// Turns drags, pinches, keys and the zoom buttons into a yaw, a pitch and a zoom, and
// places the rig around the planet from them with the live curve set (see Step).
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WeakRef.h"
#include "framework/InputSystem/InputType.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/CameraSystem/CustomCameraOffset.h"
#include "presentation/CameraSystem/ICameraComponent.h"
#include "presentation/CameraSystem/IZoomPanel.h"

namespace TQ::Gameplay::CameraSystem {

class CameraParameters;

class CameraMovementComponent : public Engine::Object,
                                public ICameraComponentInit,
                                public ICameraComponentUpdate,
                                public Services::ICameraMovementComponent {
public:
    static constexpr float PointerDepth = 15.0f;

    float Zoom() const { return _currentZoom; }
    float TargetZoom() const { return _targetZoom; }
    float MaxZoom() const { return _maxZoom; }
    glm::vec2 CurrentAngle() const { return {_angleX, _angleY}; }  // (pitch, yaw) degrees
    Engine::GameObject* Target() const { return _target.Get(); }
    Engine::GameObject* Pivot() const { return _pivot.Get(); }
    glm::quat PivotRotation() const;
    float YRotationOffset() const { return _yRotationOffset; }
    glm::vec2 MouseVector() const { return _mouseVector; }
    const CustomCameraOffset& CustomOffset() const { return _customCameraOffset; }
    // The point the anchor alignment measures from: a child of the controller, made at the
    // camera's place at Init, so it turns with the rig.
    Engine::GameObject* StartAdapterPoint() const { return _startAdapterPoint.Get(); }

    void Init(CameraController& cameraSystem) override;
    // The camera step at every fixed step.
    void Step(float delta, CameraController& cameraSystem) override;

    void PointerDown();
    void PointerUp(InputType type);
    void ZoomPlus(float delta);
    void ZoomMinus(float delta);
    void SetTargetZoom(float zoom) { _targetZoom = zoom; }
    void SetCurrentZoom(float zoom) { _currentZoom = zoom; }
    void SetMaxZoom(float zoom) override { _maxZoom = zoom; }
    void SetCurrentAngle(const glm::vec2& pitchYaw) { _angleX = pitchYaw.x; _angleY = pitchYaw.y; }
    void SetCustomOffsets(const CustomCameraOffset& offset) { _customCameraOffset.SetValues(offset); }
    void ResetCustomOffsets() { _customCameraOffset.Reset(); }
    void ResetMovement() { _mouseVector = _lastMouseVector = glm::vec2(0.0f); }
    void SetTarget(Engine::GameObject* target) { _target = target; }
    void SetPivot(Engine::GameObject* pivot) { _pivot = pivot; }
    // Optional; its buttons are bound at Init.
    void SetZoomPanel(IZoomPanel* panel) { _zoomPanel = panel; }

    // Drags no longer turn the camera (tutorial; orbling drag).
    bool Lock = false;
    bool ObjectLock = false;
    // Pinches no longer zoom.
    bool ZoomLock = false;
    // The same switches as the gameplay controllers set them.
    bool IsObjectLocked() const override { return ObjectLock; }
    void SetObjectLock(bool on) override { ObjectLock = on; }
    void SetLock(bool on) override { Lock = on; }
    void SetZoomLock(bool on) override { ZoomLock = on; }
    // Raised by the zoom buttons; stops every camera flight.
    Engine::Event<> OnZoom;

    static void Reflect(Engine::TypeBuilder<CameraMovementComponent>& t);

private:
    // The pointer as a world point at PointerDepth, in the controller's local space.
    glm::vec3 PointerPoint() const;

    Engine::Ref<Engine::GameObject> _target;
    Engine::Ref<Engine::GameObject> _pivot;
    float _sensetivity = 1000.0f;
    float _zoomSensetivity = 1.0f;
    float _currentZoom = 0.0f;
    float _speedTargeting = 16.0f;
    float _inertia = 3.0f;
    float _offsetSpeed = 10.0f;
    CustomCameraOffset _customCameraOffset;
    Engine::Ref<IZoomPanel> _zoomPanel;

    CameraParameters* _cameraParameters = nullptr;
    float _angleX = 0.0f;
    float _angleY = 0.0f;
    float _yRotationOffset = 0.0f;
    glm::vec3 _startCameraPosition{0.0f};
    float _startCameraDistance = 0.0f;
    glm::vec2 _mouseVector{0.0f};
    glm::vec2 _lastMouseVector{0.0f};
    glm::vec3 _lastMousePosition{0.0f};
    float _defaultAcpectRatio = 1.7777778f;
    float _targetZoom = 0.0f;
    float _maxZoom = 1.0f;
    float _lastTouchMagnitude = -1.0f;
    Engine::WeakRef<Engine::GameObject> _startAdapterPoint;
    CameraController* _cameraSystem = nullptr;
};

}  // namespace TQ::Gameplay::CameraSystem

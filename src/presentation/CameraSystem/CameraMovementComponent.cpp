/*
 * Pointer callbacks, zoom buttons and setters only change the stored drag, angles and target zoom;
 * Step alone moves the rig, camera and pivot. Init must run before Step, because it stores the
 * start distance and camera position from which each placement is computed afresh. Within Step,
 * input changes the target zoom and the angles first, the curves are then read at the current
 * zoom, and that zoom is eased at the very end, so new zoom input shows in the placement one step
 * later.
 */
#include "presentation/CameraSystem/CameraMovementComponent.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/GlobalUtils/CanvasAdapterPoint.h"
#include "framework/InputSystem/InputSystem.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraParameters.h"
#include "presentation/CameraSystem/CameraViewComponent.h"

namespace TQ::Gameplay::CameraSystem {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

glm::vec2 PointerScreen() {
    if (Engine::Input::TouchCount() > 0) return Engine::Input::GetTouch(0).position;
    return Engine::Input::MousePosition();
}
}  // namespace

glm::quat CameraMovementComponent::PivotRotation() const {
    return _pivot ? _pivot->transform().LocalRotation() : glm::quat(1, 0, 0, 0);
}

void CameraMovementComponent::Init(CameraController& cameraSystem) {
    _cameraSystem = &cameraSystem;
    cameraSystem.TryGetEntityComponent(_cameraParameters);
    Engine::Camera* camera = cameraSystem.Camera();
    if (camera) _startCameraPosition = camera->transform().LocalPosition();
    glm::vec3 rig = cameraSystem.transform().Position();
    // Without a target the distance is taken to the world origin, the same centre Step falls back
    // to.
    _startCameraDistance = _target ? glm::distance(rig, _target->transform().Position()) : glm::length(rig);
    Engine::GameObject* point = cameraSystem.runtime().CreateObject("StartAdapterPoint", cameraSystem.gameObject());
    point->transform().SetPosition(camera ? camera->transform().Position() : rig);
    _startAdapterPoint = point;
    if (IZoomPanel* panel = _zoomPanel.Get()) {
        panel->SetMinusCallback([this](float delta) { ZoomMinus(delta); });
        panel->SetPlusCallback([this](float delta) { ZoomPlus(delta); });
    }
    // The target starts at the loaded zoom, so the first steps do not ease away from it.
    _targetZoom = _currentZoom;
    if (InputSystem* input = InputSystem::Instance()) {
        input->OnPointerDown += [this] { PointerDown(); };
        input->OnPointerUp += [this](InputType type) { PointerUp(type); };
    }
}

glm::vec3 CameraMovementComponent::PointerPoint() const {
    Engine::Camera* camera = _cameraSystem ? _cameraSystem->Camera() : nullptr;
    if (!camera) return glm::vec3(0.0f);
    // In the rig's local space, the x and y differences taken in Step run along the rig's own
    // axes, whatever its yaw.
    glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(PointerScreen(), PointerDepth));
    return _cameraSystem->transform().InverseTransformPoint(world);
}

void CameraMovementComponent::PointerDown() {
    // A finger can land far from the last known pointer; measuring from here keeps that jump out
    // of the first drag.
    _lastMousePosition = PointerPoint();
    // Negative means no finger distance has been measured yet, which a real distance can never be.
    _lastTouchMagnitude = -1.0f;
}

// The drag of the last step becomes the starting speed that Step then decays.
void CameraMovementComponent::PointerUp(InputType) { _mouseVector = _lastMouseVector; }

void CameraMovementComponent::ZoomPlus(float delta) {
    // Not limited here: Step clamps the target. The event is raised even when the zoom is already
    // at its end.
    _targetZoom += delta;
    OnZoom.Invoke();
}

void CameraMovementComponent::ZoomMinus(float delta) {
    _targetZoom -= delta;
    OnZoom.Invoke();
}

void CameraMovementComponent::Step(float delta, CameraController& cameraSystem) {
    Engine::Camera* camera = cameraSystem.Camera();
    InputSystem* input = InputSystem::Instance();
    // 1-2: drag, pinch or decay.
    glm::vec3 p = PointerPoint();
    bool pressed = input && input->IsPointerDown();
    if (!pressed || Lock || ObjectLock) {
        // With _inertia 3 and a delta of 0.02 the drag loses 6% per step. Clamp01 stops a long
        // delta from overshooting zero and reversing the turn.
        _mouseVector += (glm::vec2(0.0f) - _mouseVector) * Clamp01(_inertia * delta);
    } else {
        _mouseVector = glm::vec2(p) - glm::vec2(_lastMousePosition);
        if (Engine::Input::TouchCount() > 1 && !ZoomLock) {
            float d = glm::distance(Engine::Input::GetTouch(0).position, Engine::Input::GetTouch(1).position);
            // The first pinch step compares the distance with itself and so changes nothing.
            // Afterwards spreading fingers lower the zoom: 200 to 220 at delta 0.02 and
            // sensitivity 1 gives -0.4.
            if (_lastTouchMagnitude < 0.0f) _lastTouchMagnitude = d;
            _targetZoom -= (d - _lastTouchMagnitude) * delta * _zoomSensetivity;
            _lastTouchMagnitude = d;
            // A pinch must not turn the camera as well.
            _mouseVector = glm::vec2(0.0f);
        }
    }
    // 3-4: keys, then the zoom range.
    if (InputSystem::GetKey(Engine::KeyCode::Space)) _targetZoom += _zoomSensetivity * delta * 2.0f;
    if (InputSystem::GetKey(Engine::KeyCode::LeftShift)) _targetZoom -= _zoomSensetivity * delta * 2.0f;
    // The desktop wheel: up zooms in. Taken per frame, so a notch counts once.
    float scroll = cameraSystem.ConsumeScroll();
    if (!(input && input->Lock()) && !ZoomLock) _targetZoom -= scroll * _zoomSensetivity;
    // Runs after all inputs, so buttons, keys, pinch, wheel and SetTargetZoom share one range.
    // _maxZoom must not be negative. The custom zoom offset is added later and is not held to this
    // range.
    _targetZoom = std::clamp(_targetZoom, 0.0f, _maxZoom);

    // No parameters component means the fallbacks below apply; a component without curves for its
    // type makes CameraCurve throw.
    const CameraCurveParameters* curves = _cameraParameters ? &_cameraParameters->CameraCurve() : nullptr;
    // 5: keep the planet lined up with the on-screen anchor.
    float a = 0.0f;
    CanvasAdapterPoint* anchor = CanvasAdapterPoint::Instance();
    Engine::GameObject* start = _startAdapterPoint.Get();
    if (anchor && camera && _target && start)
        a = anchor->GetDeltaAngle(*camera, *_target.Get(), start->transform().Position());
    float w = curves ? curves->YRotationOffsetCurve.Evaluate(_currentZoom) : 0.0f;
    // The correction fades out towards zoom 1. With a = 10, zoom 0.25 and w = 1 the goal is 7.5,
    // and from 0 at speed 10 and delta 0.02 the first step reaches 1.5. If any part of the
    // alignment is absent, a is 0 and the offset eases back to 0.
    _yRotationOffset += (a * (1.0f - _currentZoom) * w - _yRotationOffset) * Clamp01(_offsetSpeed * delta);

    // 6-7: turn, wrap and clamp.
    _angleX += _sensetivity * delta * (InputSystem::GetAxis("Vertical") - _mouseVector.y);
    // The drag enters with the opposite sign to the axis: dragging right raises the yaw, while a
    // positive Horizontal lowers it.
    _angleY -= _sensetivity * delta * (InputSystem::GetAxis("Horizontal") - _mouseVector.x);
    // Using floor wraps negative yaws too: -30 gives floor -1 and becomes 330.
    _angleY = _angleY - std::floor(_angleY / 360.0f) * 360.0f;
    _angleX = std::clamp(_angleX, -90.0f, 90.0f);
    _angleY = std::clamp(_angleY, 0.0f, 360.0f);

    // 8: the shop camera sits a little higher in its band.
    if (_cameraParameters && _cameraParameters->Type() == CameraParameterType::SHOP && _angleX > 5.0f && _angleX < 16.0f)
        _yRotationOffset += 0.1f;

    // 9-15: place the rig, the camera and the pivot.
    glm::quat r = glm::angleAxis(glm::radians(_angleY), glm::vec3(0, 1, 0)) *
                  glm::angleAxis(glm::radians(_angleX + _yRotationOffset), glm::vec3(1, 0, 0));
    float t = curves ? curves->YPositionCurve.Evaluate(_currentZoom) : 0.0f;
    float x = curves ? curves->XRotationCurve.Evaluate(_currentZoom) : 0.0f;
    bool ortho = camera && camera->Orthographic();
    if (camera) {
        glm::vec2 screen = camera->PixelSize();
        // The ratio is height over width: 1080 x 1920 gives 1, while a taller 1080 x 2400 gives
        // 0.8 and lifts the camera less.
        float k = _defaultAcpectRatio / (screen.y / screen.x);
        // Built from the start position, so the lift does not add up over steps.
        camera->transform().SetLocalPosition(_startCameraPosition + glm::vec3(0, 1, 0) * (t * k));
        if (curves) {
            float f = curves->FOVCurve.Evaluate(_currentZoom);
            // The field of view closes its gap 1.5 times as fast as the zoom does, while the
            // orthographic size below follows its curve at once.
            camera->SetFieldOfView(camera->FieldOfView() + (f - camera->FieldOfView()) * Clamp01(_speedTargeting * delta * 1.5f));
            camera->SetOrthographicSize(curves->OrthoSizeCurve.Evaluate(_currentZoom));
        }
    }
    // An orthographic camera takes only the custom offset; the curve's tilt applies to
    // perspective.
    if (_pivot)
        _pivot->transform().SetLocalEulerAngles(_customCameraOffset.PivotRotationOffset + (ortho ? glm::vec3(0.0f) : glm::vec3(-x, 0, 0)));
    glm::vec3 center = _target ? _target->transform().Position() : glm::vec3(0.0f);
    // At yaw 0 and pitch 0 the rig sits on the target's -z side; at pitch 90 it is straight above.
    // Giving it the same rotation r turns its +z axis to the centre.
    cameraSystem.transform().SetPosition(center + r * glm::vec3(0, 0, -1) * _startCameraDistance);
    cameraSystem.transform().SetRotation(r);

    // 16-17: remember the pointer, ease the zoom.
    _lastMouseVector = _mouseVector;
    // Stored even while released or locked, so a drag that resumes after a lock does not include
    // the movement made during it.
    _lastMousePosition = p;
    // At speed 16 and delta 0.02 each step closes 32% of the gap: from 0 towards 1 it goes 0.32,
    // then about 0.54.
    _currentZoom += (_targetZoom + _customCameraOffset.ZoomOffset - _currentZoom) * Clamp01(_speedTargeting * delta);
}

void CameraMovementComponent::Reflect(Engine::TypeBuilder<CameraMovementComponent>& t) {
    t.Field("_target", &CameraMovementComponent::_target)
        .Field("_pivot", &CameraMovementComponent::_pivot)
        .Field("_sensetivity", &CameraMovementComponent::_sensetivity)
        .Field("_zoomSensetivity", &CameraMovementComponent::_zoomSensetivity)
        .Field("_currentZoom", &CameraMovementComponent::_currentZoom)
        .Field("_speedTargeting", &CameraMovementComponent::_speedTargeting)
        .Field("_inertia", &CameraMovementComponent::_inertia)
        .Field("_offsetSpeed", &CameraMovementComponent::_offsetSpeed)
        .Field("_angleX", &CameraMovementComponent::_angleX)
        .Field("_angleY", &CameraMovementComponent::_angleY)
        .Field("_zoomPanel", &CameraMovementComponent::_zoomPanel);
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraMovementComponent, "TQ.Gameplay.CameraSystem.CameraMovementComponent", ICameraComponentInit, ICameraComponentUpdate);

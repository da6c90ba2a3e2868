/*
 * Steps the camera components at the fixed rate and draws the rig smoothly between steps.
 * Whichever of FixedUpdate and Update comes first in a frame collects the input, and components
 * consume it while they are stepped. FixedUpdate puts back the last stepped pose, steps the
 * components and stores the new pose; LateUpdate then overwrites the transform with a blend for
 * drawing.
 */
#include "presentation/CameraSystem/CameraController.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/sequences/Sequence.h"
#include "engine/time/Time.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"

namespace TQ::Gameplay::CameraSystem {
namespace {
// Keys that step-driven camera components read as presses.
constexpr Engine::KeyCode LatchedKeys[] = {Engine::KeyCode::V};

// Holds the camera weakly, since it may be destroyed during the wait.
Engine::Sequence EnableNextFrame(Engine::WeakRef<Engine::Camera> camera) {
    co_await Engine::NextFrame();
    if (auto* c = camera.Get()) c->SetEnabled(true);
}
}  // namespace

CameraRaycastComponent* CameraController::Raycaster() {
    CameraRaycastComponent* r = nullptr;
    TryGetEntityComponent(r);
    return r;
}

void CameraController::Initialize(SystemHandler& handler) {
    InitializeHost(handler, [this](ICameraComponentInit& c) { c.Init(*this); });
    // FixedUpdate returns early until this is set, so the fixed loop steps no component before its
    // Init.
    _initialized = true;
}

void CameraController::Latch() {
    long frame = Engine::Time::FrameCount();
    // A frame can hold several fixed steps plus Update; without this check the same wheel movement
    // would be added each time.
    if (frame == _latchedFrame) return;
    _latchedFrame = frame;
    for (auto key : LatchedKeys)
        if (Engine::Input::GetKeyDown(key)) _pressed.insert(key);
    _scroll += Engine::Input::GetAxis("Mouse ScrollWheel");
}

float CameraController::ConsumeScroll() {
    float s = _scroll;
    _scroll = 0.0f;
    return s;
}

std::optional<Engine::Ray> CameraController::PointerRay() const {
    auto* self = const_cast<CameraController*>(this);
    CameraRaycastComponent* r = self->Raycaster();
    Engine::Camera* camera = Camera();
    if (!camera || (r && r->Lock)) return std::nullopt;
    Engine::Ray ray = camera->ScreenPointToRay(CameraRaycastComponent::GetMousePosition());
    // Perspective rays all pass through the camera's position, so distances are measured from
    // there. Orthographic rays are parallel and need their own origin for each pixel.
    if (!camera->Orthographic()) ray.origin = camera->transform().Position();
    return ray;
}

float CameraController::MaxRayDistance() const {
    CameraRaycastComponent* r = const_cast<CameraController*>(this)->Raycaster();
    return r ? r->MaxRayDistance() : 50.0f;
}

unsigned CameraController::LayerMask() const { return CameraRaycastComponent::DefaultRaycastLayers; }

// Erasing is what reports the press, so the first caller to ask for a key gets it and later ones
// get false until it is pressed again.
bool CameraController::ConsumeKeyDown(Engine::KeyCode key) { return _pressed.erase(key) > 0; }

void CameraController::StepComponents(float delta) {
    UpdateEach([&](ICameraComponentUpdate& c) { c.Step(delta, *this); });
}

void CameraController::FixedUpdate() {
    if (!_initialized) return;
    Latch();
    auto& t = transform();
    // The step works from the true pose, not the interpolated one drawn last frame.
    if (_hasPose) {
        t.SetPosition(_currentPosition);
        t.SetRotation(_currentRotation);
    }
    StepComponents(Engine::Time::FixedDeltaTime());
    // The first step has no earlier pose, so both poses become its result and the blend does not
    // sweep in from the origin.
    _previousPosition = _hasPose ? _currentPosition : t.Position();
    _previousRotation = _hasPose ? _currentRotation : t.Rotation();
    _currentPosition = t.Position();
    _currentRotation = t.Rotation();
    _hasPose = true;
    ++_stepsThisFrame;
}

void CameraController::Update() {
    // A frame without a fixed step still latches its presses for the next step.
    Latch();
}

void CameraController::LateUpdate() {
    float step = Engine::Time::FixedDeltaTime();
    // Mirrors the runtime's fixed-step accumulator: what is left after this frame's steps.
    _sinceStep = std::clamp(_sinceStep + Engine::Time::DeltaTime() - float(_stepsThisFrame) * step, 0.0f, step);
    _stepsThisFrame = 0;
    if (!_hasPose || step <= 0.0f) return;
    // With a 0.02 s step, 0.01 s left over and a 0.016 s frame that ran one step, 0.006 s remain:
    // a is 0.3, and the rig is drawn 30% of the way from the previous pose to the current one.
    float a = _sinceStep / step;
    auto& t = transform();
    t.SetPosition(glm::mix(_previousPosition, _currentPosition, a));
    t.SetRotation(glm::slerp(_previousRotation, _currentRotation, a));
}

void CameraController::ResetCamera() {
    // Also cancels a re-enable still pending from an earlier call, so that only the sequence
    // started below turns the camera back on.
    StopAllSequences();
    Engine::WeakRef<Engine::Camera> camera(Camera());
    if (!camera.Get()) return;
    camera->SetEnabled(false);
    StartSequence(EnableNextFrame(camera));
}

void CameraController::Reflect(Engine::TypeBuilder<CameraController>& t) {
    t.Field("_camera", &CameraController::_camera).Custom([](CameraController& host, const Engine::Json& fields) {
        ReadComponentsList(host, fields);
    });
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(ICameraComponent, "TQ.Gameplay.CameraSystem.ICameraComponent");
ENGINE_TYPE(ICameraComponentInit, "TQ.Gameplay.CameraSystem.ICameraComponentInit", ICameraComponent);
ENGINE_TYPE(ICameraComponentUpdate, "TQ.Gameplay.CameraSystem.ICameraComponentUpdate", ICameraComponent);
ENGINE_TYPE(CameraController, "TQ.Gameplay.CameraSystem.CameraController", Entity<>);

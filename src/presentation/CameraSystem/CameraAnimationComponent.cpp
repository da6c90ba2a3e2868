/*
 * Aims the orbit camera by turning a planet point into a pitch and yaw and easing the movement
 * component towards them, while a separate sequence eases the zoom. Init has to run first, because
 * it finds the movement component and the coroutine runner, and a flight request does nothing
 * while either is null. Point and zoom flights share that runner, so one StopAll ends both kinds.
 * Each live flight adds one to a shared count, from which IsFlying answers.
 */
#include "presentation/CameraSystem/CameraAnimationComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/GlobalUtils/ObjectCoroutine.h"
#include "framework/InputSystem/InputSystem.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"

namespace TQ::Gameplay::CameraSystem {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Counts a flight as running for as long as its sequence frame lives.
struct Running {
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    // Destroying a suspended coroutine frame runs this too, so a flight that ends at its co_await
    // lowers the count without reaching co_return.
    ~Running() { --count; }
};
}  // namespace

void CameraAnimationComponent::Init(CameraController& cameraSystem) {
    _cameraSystem = &cameraSystem;
    // Taken here so that ResetOffset returns to the offset held at Init, whatever SetOffset stored
    // since.
    _startAngleOffset = _angleOffset;
    cameraSystem.TryGetEntityComponent(_cameraMovement);
    if (_cameraMovement) _cameraMovement->OnZoom += [this] { Zoomed(); };
    _animationCoroutine = ObjectCoroutine::CreateFor(cameraSystem.transform());
    if (InputSystem* input = InputSystem::Instance()) input->OnPointerDown += [this] { Zoomed(); };
}

bool CameraAnimationComponent::IsFlying() const { return _running > 0; }

void CameraAnimationComponent::Zoomed() {
    if (_animationCoroutine) _animationCoroutine->StopAll();
}

glm::vec2 CameraAnimationComponent::AnglesFor(const glm::vec3& worldPoint) const {
    glm::vec3 center = _cameraMovement && _cameraMovement->Target() ? _cameraMovement->Target()->transform().Position() : glm::vec3(0.0f);
    glm::vec3 d = worldPoint - center;
    float length = glm::length(d);
    // A point at the centre has no direction; the zero vector avoids a division by a length near
    // zero.
    d = length > 1e-5f ? d / length : glm::vec3(0.0f);
    // The rig sits at centre + Ry(yaw) Rx(pitch) (0, 0, -1) x distance: solve that for d.
    float yaw = glm::degrees(std::atan2(-d.x, -d.z));
    // Wraps the atan2 result into one turn: d = (1, 0, 0) gives -90, whose floor term is -1, so
    // the yaw becomes 270.
    yaw = std::clamp(yaw - std::floor(yaw / 360.0f) * 360.0f, 0.0f, 360.0f);
    float elevation = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    return {elevation, yaw};
}

void CameraAnimationComponent::StartPointFlight(const glm::vec3& planetPoint, const glm::vec2& offset, Action onDone) {
    if (!_cameraMovement || !_animationCoroutine) return;
    Engine::GameObject* planet = _cameraMovement->Target();
    // Callers think in the planet's space; a moved or turned planet is handled here, once.
    glm::vec3 world = planet ? planet->transform().TransformPoint(planetPoint) : planetPoint;
    glm::vec2 aim = AnglesFor(world);
    glm::vec2 current = _cameraMovement->CurrentAngle();
    float yaw = aim.y;
    // Takes the short way round: from yaw 350 to 10 the gap is 340, so the goal becomes 370 and
    // the camera turns 20 degrees. From 10 to 350 the start is raised to 370 instead. The offset
    // is added afterwards and has no say in this choice.
    if (std::abs(current.y - yaw) > 180.0f) {
        if (current.y < yaw) current.y += 360.0f;
        else yaw += 360.0f;
    }
    glm::vec2 target(aim.x + offset.x, yaw + offset.y);
    _animationCoroutine->StartNew(PointFlight(target, current, std::move(onDone)));
}

Engine::Sequence CameraAnimationComponent::PointFlight(glm::vec2 target, glm::vec2 current, Action onDone) {
    Running running(_running);
    for (;;) {
        float dt = Engine::Time::DeltaTime();
        // Easing only closes part of the gap per frame, so the flight snaps to the target once
        // close. At speed 5 and a 0.02 s frame, close means 0.1 degrees.
        if (glm::distance(current, target) <= dt * _speedMovement) {
            _cameraMovement->SetCurrentAngle(target);
            // Running is still alive here, so IsFlying stays true inside the callback.
            if (onDone) onDone();
            co_return;
        }
        // At speed 5 a 0.02 s frame covers a tenth of the rest; without the clamp, a frame longer
        // than 0.2 s would overshoot the target.
        current += (target - current) * Clamp01(dt * _speedMovement);
        _cameraMovement->SetCurrentAngle(current);
        co_await Engine::NextFrame();
    }
}

Engine::Sequence CameraAnimationComponent::ZoomFlight(float goal, float speed, Action onDone) {
    Running running(_running);
    // Read once; from here the flight eases its own copy, so zoom changes made elsewhere do not
    // alter its course.
    float z = _cameraMovement->Zoom();
    for (;;) {
        float dt = Engine::Time::DeltaTime();
        // The tolerance does not depend on the speed, and the flight ends without writing the goal
        // itself: with a 0.02 s frame it may stop 0.001 away.
        if (std::abs(z - goal) <= dt * 0.05f) {
            if (onDone) onDone();
            co_return;
        }
        z += (goal - z) * Clamp01(dt * speed);
        _cameraMovement->SetTargetZoom(z);
        co_await Engine::NextFrame();
    }
}

void CameraAnimationComponent::ShowPoint(const glm::vec3& planetPoint, float zoom, Action onDone) {
    if (!_cameraMovement || !_animationCoroutine) return;
    _cameraMovement->ResetMovement();
    // Must come before both starts below: an older point flight would keep writing its own angles,
    // and a later stop would end the new flights. The callback belongs to the point flight, so the
    // zoom may still be running when it is called.
    _animationCoroutine->StopAll();
    StartPointFlight(planetPoint, _angleOffset, std::move(onDone));
    if (zoom >= 0.0f) Zoom(zoom);
}

void CameraAnimationComponent::ShowPointWithOffset(const glm::vec3& planetPoint, float zoom, const glm::vec2& angleOffset) {
    if (!_cameraMovement || !_animationCoroutine) return;
    _cameraMovement->ResetMovement();
    _animationCoroutine->StopAll();
    // Uses the given offset for this flight only and leaves the stored one unchanged.
    StartPointFlight(planetPoint, angleOffset, nullptr);
    if (zoom >= 0.0f) Zoom(zoom);
}

void CameraAnimationComponent::Zoom(float zoom, Action onDone, float customSpeed) {
    if (!_cameraMovement || !_animationCoroutine) return;
    _animationCoroutine->StartNew(ZoomFlight(zoom, customSpeed != 0.0f ? customSpeed : _speedZooming, std::move(onDone)));
}

void CameraAnimationComponent::Reflect(Engine::TypeBuilder<CameraAnimationComponent>& t) {
    t.Field("_speedMovement", &CameraAnimationComponent::_speedMovement)
        .Field("_speedZooming", &CameraAnimationComponent::_speedZooming)
        .Custom([](CameraAnimationComponent& c, const Engine::Json& j) {
            // A missing value, or one that is not an array of exactly two, keeps the current
            // offset.
            if (auto it = j.find("_angleOffset"); it != j.end() && it->is_array() && it->size() == 2)
                c._angleOffset = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        });
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraAnimationComponent, "TQ.Gameplay.CameraSystem.CameraAnimationComponent", ICameraComponentInit);

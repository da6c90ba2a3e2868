#pragma once
// Camera flights: eases the orbit angles until the camera looks at a point, eases the
// zoom to a value, and calls back when done. A pointer press, a zoom button or the next
// ShowPoint stops every running flight; a stopped flight never calls back.
#include <glm/glm.hpp>

#include <functional>

#include "engine/core/TypeRegistry.h"
#include "engine/sequences/Sequence.h"
#include "presentation/CameraSystem/ICameraComponent.h"

class ObjectCoroutine;

namespace TQ::Gameplay::CameraSystem {

class CameraMovementComponent;

class CameraAnimationComponent : public Engine::Object, public ICameraComponentInit {
public:
    using Action = std::function<void()>;

    glm::vec2 AngleOffset() const { return _angleOffset; }
    // The (pitch, yaw) that puts the camera on the ray from the target's centre through the
    // world point, before any offset.
    glm::vec2 AnglesFor(const glm::vec3& worldPoint) const;

    void Init(CameraController& cameraSystem) override;
    // The point is in the planet's (the movement target's) local space. A zoom below 0
    // leaves the zoom alone.
    void ShowPoint(const glm::vec3& planetPoint, float zoom = -1.0f, Action onDone = nullptr);
    void ShowPointWithOffset(const glm::vec3& planetPoint, float zoom, const glm::vec2& angleOffset);
    // Starts a zoom flight beside whatever runs; customSpeed 0 means the default speed.
    void Zoom(float zoom, Action onDone = nullptr, float customSpeed = 0.0f);
    void SetOffset(const glm::vec2& offset) { _angleOffset = offset; }
    void ResetOffset() { _angleOffset = _startAngleOffset; }
    void SetSpeeds(float movement, float zooming) { _speedMovement = movement; _speedZooming = zooming; }
    // Stops every running flight.
    void Zoomed();
    bool IsFlying() const;

    static void Reflect(Engine::TypeBuilder<CameraAnimationComponent>& t);

private:
    void StartPointFlight(const glm::vec3& planetPoint, const glm::vec2& offset, Action onDone);
    Engine::Sequence PointFlight(glm::vec2 target, glm::vec2 current, Action onDone);
    Engine::Sequence ZoomFlight(float goal, float speed, Action onDone);

    glm::vec2 _angleOffset{0.0f};
    float _speedMovement = 5.0f;
    float _speedZooming = 5.0f;
    CameraController* _cameraSystem = nullptr;
    CameraMovementComponent* _cameraMovement = nullptr;
    glm::vec2 _startAngleOffset{0.0f};
    ObjectCoroutine* _animationCoroutine = nullptr;
    int _running = 0;
};

}  // namespace TQ::Gameplay::CameraSystem

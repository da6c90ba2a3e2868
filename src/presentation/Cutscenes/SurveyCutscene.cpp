/*
 * Moves a plane by turning it about the world origin on each update until it is close to the end
 * point. InitializeCutscene reads the arguments, creates the line and the plane, and works out the
 * whole trail in advance by sweeping the guide along the arc. UpdateCutscene then steps the plane
 * through Fly and raises OnCutsceneEnd on arrival; StopCutscene leaves the effect behind and
 * destroys the plane, the line and the cut-scene's object. The created objects are held weakly, so
 * a plane destroyed elsewhere simply ends the flight.
 */
#include "presentation/Cutscenes/SurveyCutscene.h"
#include "presentation/Cutscenes/CutsceneArguments.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/TypeReflection.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/GlobalUtils/EulerAngles.h"
#include "presentation/Cutscenes/EffectLifetime.h"

namespace TQ::Gameplay::Cutscenes {

ENGINE_TYPE(InspectionCutscene, "TQ.Gameplay.Cutscenes.InspectionCutscene", Cutscene);

void InspectionCutscene::Reflect(Engine::TypeBuilder<InspectionCutscene>& t) {
    t.Field("_time", &InspectionCutscene::_time)
        .Field("_targetZoom", &InspectionCutscene::_targetZoom)
        .Field("_spyPlane", &InspectionCutscene::_spyPlane)
        .Field("_exploreAnimationPrefab", &InspectionCutscene::_exploreAnimationPrefab)
        .Field("_inspectionCurve", &InspectionCutscene::_inspectionCurve)
        .Field("_inspectionLine", &InspectionCutscene::_inspectionLine);
}

namespace {
// Turns the object about the world origin around the axis.
void RotateAroundOrigin(Engine::Transform& t, const glm::vec3& axis, float degrees) {
    // Position and rotation take the same turn, so the object keeps its distance from the origin
    // and its heading along the circle. The axis must not be zero, since it is normalized.
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    t.SetPosition(q * t.Position());
    t.SetRotation(q * t.Rotation());
}

float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    // A point at the origin has no direction; the angle 0 returned for it makes the caller skip
    // the trail.
    if (la < 1e-5f || lb < 1e-5f) return 0.0f;
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos gives NaN,
    // hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

glm::vec3 InspectionCutscene::InitializeCutscene(const CutsceneObjects& arguments) {
    const glm::vec3 s = Argument<glm::vec3>(arguments, 0);
    const glm::vec3 e = Argument<glm::vec3>(arguments, 1);
    Engine::Transform* parent = Argument<Engine::Transform*>(arguments, 2);
    _cameraAnimation = Argument<Services::ICameraAnimationComponent*>(arguments, 3);
    _speed = Argument<float>(arguments, 4);
    Engine::Transform* guide = Argument<Engine::Transform*>(arguments, 5);
    Engine::GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    _parent = parentObject;

    if (auto source = _inspectionLine.Get()) {
        Engine::GameObject* line = runtime().Instantiate(*source);
        // The trail is collected in world positions, so the line must not apply its own transform
        // to them.
        if (auto* renderer = line->GetComponent<Engine::LineRenderer>()) renderer->SetUseWorldSpace(true);
        _line = line;
    }
    // The normal of the plane through both points and the origin, signed so that a positive turn
    // about it leads from s to e: (1,0,0) and (0,1,0) give (0,0,1). Points in the same or opposite
    // directions have no such normal, and the y axis stands in.
    glm::vec3 up = glm::cross(s, e);
    if (glm::length(up) < 1e-6f) up = glm::vec3(0, 1, 0);
    const glm::quat look = EulerAngles::LookRotation(s, glm::normalize(up));
    if (auto source = _spyPlane.Get()) {
        Engine::GameObject* plane = runtime().Instantiate(*source, parentObject);
        plane->transform().SetLocalRotation(look);
        _currentPlane = plane;
    }
    if (guide) guide->SetLocalRotation(look);
    // Converted to world space once, because the arrival test compares world positions. A parent
    // that moves later does not carry this point along.
    _endPoint = parent ? parent->TransformPoint(e) : e;
    _animating = true;

    const float a = AngleDegrees(s, e);
    std::vector<glm::vec3> trail;
    if (guide && a > 0.0f) {
        Engine::GameObject& g = guide->gameObject();
        Engine::GameObject* tip = g.ChildCount() > 0 ? g.Child(0) : nullptr;
        // Twenty steps across the arc: 40 degrees gives steps of 2, with r running 40, 38 and so
        // on down to 2. The curve is therefore read backwards, from 1 towards 0. Scaling the guide
        // moves its first child nearer or farther, and that child's positions become the trail's
        // profile.
        const float stepDegrees = a / 20.0f;
        for (float r = a; r > 0.0f; r -= stepDegrees) {
            guide->SetLocalScale(glm::vec3(_inspectionCurve.Evaluate(r / a)));
            RotateAroundOrigin(*guide, guide->Up(), stepDegrees);
            if (tip) trail.push_back(tip->transform().Position());
        }
    }
    // Without a guide or an angle the trail is empty, and the line is given no points.
    if (auto* line = _line.Get())
        if (auto* renderer = line->GetComponent<Engine::LineRenderer>()) renderer->SetPositions(std::move(trail));

    return parent ? parent->TransformPoint(s) : s;
}

void InspectionCutscene::StartCutscene() {
    StartEvent.Invoke();
    _animating = true;
}

// Distance and camera follow the first child, while Fly turns the plane itself; a plane without
// children stands for both. Null means the plane is gone.
Engine::Transform* InspectionCutscene::PlaneChild() const {
    Engine::GameObject* plane = _currentPlane.Get();
    if (!plane) return nullptr;
    return plane->ChildCount() > 0 ? &plane->Child(0)->transform() : &plane->transform();
}

void InspectionCutscene::Fly(float degrees) {
    if (auto* plane = _currentPlane.Get()) RotateAroundOrigin(plane->transform(), plane->transform().Up(), degrees);
}

void InspectionCutscene::UpdateCutscene(float delta, CustomCameraOffset&) {
    if (!_animating) return;
    Engine::Transform* child = PlaneChild();
    if (!child) {
        _animating = false;
        OnCutsceneEnd.Invoke(this);
        return;
    }
    Engine::GameObject* parent = _parent.Get();
    auto toParent = [parent](const glm::vec3& world) {
        return parent ? parent->transform().InverseTransformPoint(world) : world;
    };
    // The test looks at the present position alone, so one update's turn has to stay short against
    // the 0.4 radius. At 10 units from the origin, 0.4 is about 2.3 degrees.
    const float d = glm::distance(child->Position(), _endPoint);
    if (Type == CutsceneType::CAMERA_LOCK) {
        if (d > 0.4f) {
            Fly(_speed * delta);
            // The position is read again after Fly, so the camera gets the place just reached,
            // converted to the parent's space.
            if (_cameraAnimation) _cameraAnimation->ShowPoint(toParent(PlaneChild()->Position()), _targetZoom, nullptr);
        } else {
            // The last call aims at the end point itself, not at the spot up to 0.4 away where the
            // plane stopped.
            if (_cameraAnimation) _cameraAnimation->ShowPoint(toParent(_endPoint), -1.0f, nullptr);
            // Cleared before the event, so a handler that calls back into the update finds the
            // flight already over.
            _animating = false;
            OnCutsceneEnd.Invoke(this);
        }
    } else if (d >= 0.4f) {
        Fly(_speed * delta);
    } else {
        _animating = false;
        OnCutsceneEnd.Invoke(this);
    }
}

void InspectionCutscene::StopCutscene() {
    // Raised first, while the plane and the line have not yet been destroyed.
    EndEvent.Invoke();
    Engine::GameObject* plane = _currentPlane.Get();
    if (plane) {
        if (auto source = _exploreAnimationPrefab.Get()) {
            // Placed under the plane's parent, not the plane, so destroying the plane below does
            // not take the effect with it. EffectLifetime is added when the prefab lacks one.
            Engine::GameObject* effect = runtime().Instantiate(*source, plane->Parent());
            effect->transform().SetLocalEulerAngles(plane->transform().LocalEulerAngles());
            auto* lifetime = effect->GetComponent<EffectLifetime>();
            if (!lifetime) lifetime = effect->AddComponent<EffectLifetime>();
            lifetime->SetLifetime(3.0f);
        }
        runtime().Destroy(plane);
    }
    if (auto* line = _line.Get()) runtime().Destroy(line);
    runtime().Destroy(gameObject());
}

CutsceneObjects InspectionCutscene::GetObjects() {
    Engine::Transform* child = PlaneChild();
    return {child, _time};
}

}  // namespace TQ::Gameplay::Cutscenes

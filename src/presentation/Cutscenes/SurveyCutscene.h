#pragma once
// The spy plane: it flies from the player's capital to the inspected region along a great
// circle, over a trail line drawn at the start, and leaves an arrival effect when it gets
// there (within 0.4 of the region's middle). In CAMERA_LOCK the camera follows the plane.
#include "engine/core/AnimationCurve.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "presentation/Cutscenes/Cutscene.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace TQ::Gameplay::Cutscenes {

class InspectionCutscene : public Cutscene {
public:
    float Time() const override { return _time; }
    float TargetZoom() const override { return _targetZoom; }
    // Arguments: start and end point (in the parent's space), the parent transform, the
    // camera's flights (ICameraAnimationComponent*), the speed in degrees a second and the
    // guide pivot transform.
    glm::vec3 InitializeCutscene(const CutsceneObjects& arguments) override;
    void StartCutscene() override;
    void StopCutscene() override;
    void UpdateCutscene(float delta, CustomCameraOffset& offset) override;
    // The plane's child transform and the time.
    CutsceneObjects GetObjects() override;

    Engine::GameObject* Plane() const { return _currentPlane.Get(); }
    Engine::GameObject* Line() const { return _line.Get(); }

    static void Reflect(Engine::TypeBuilder<InspectionCutscene>& t);

private:
    Engine::Transform* PlaneChild() const;
    void Fly(float degrees);

    float _time = 0.0f;
    float _targetZoom = 0.0f;
    Engine::TemplateRef _spyPlane;
    Engine::TemplateRef _exploreAnimationPrefab;
    Engine::AnimationCurve _inspectionCurve;
    Engine::TemplateRef _inspectionLine;

    Engine::WeakRef<Engine::GameObject> _line;
    bool _animating = false;
    float _speed = 0.0f;
    glm::vec3 _endPoint{0.0f};
    Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    Engine::WeakRef<Engine::GameObject> _currentPlane;
    Engine::WeakRef<Engine::GameObject> _parent;
};

}  // namespace TQ::Gameplay::Cutscenes

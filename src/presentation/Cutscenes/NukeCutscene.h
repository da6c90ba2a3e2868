#pragma once
// The nuclear strike: the camera tilts and zooms along two offset curves, and the strike
// effect, placed just above the target orbling, shows from _startDelay seconds on. It ends
// when its time runs out; the effect ends by itself.
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "presentation/Cutscenes/Cutscene.h"

namespace Engine {
class GameObject;
}

namespace TQ::Gameplay::Cutscenes {

class NukeCutscene : public Cutscene {
public:
    float Time() const override { return _time; }
    float TargetZoom() const override { return _targetZoom; }
    // Argument 0: the target orbling (a transform or its object).
    glm::vec3 InitializeCutscene(const CutsceneObjects& arguments) override;
    void StartCutscene() override {}
    void StopCutscene() override;
    void UpdateCutscene(float delta, CustomCameraOffset& offset) override;

    Engine::GameObject* Effect() const { return _nuke.Get(); }

    static void Reflect(Engine::TypeBuilder<NukeCutscene>& t);

private:
    Engine::TemplateRef _nukeEffect;
    float _startDelay = 2.0f;
    float _time = 0.0f;
    float _targetZoom = 0.0f;
    CutsceneCameraOffset _pivotOffsetRotation;
    CutsceneCameraOffset _zoomOffset;
    Engine::WeakRef<Engine::GameObject> _nuke;
    float _currentTime = 0.0f;
};

}  // namespace TQ::Gameplay::Cutscenes

/*
 * Runs a timed camera move over a target and switches on a strike effect partway through.
 * InitializeCutscene resets the clock, creates the effect hidden and returns the point to look at.
 * UpdateCutscene then advances that one clock, which drives both the camera curves and the
 * effect's delayed start.
 */
#include "presentation/Cutscenes/NukeCutscene.h"
#include "presentation/Cutscenes/CutsceneArguments.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace TQ::Gameplay::Cutscenes {

ENGINE_TYPE(NukeCutscene, "TQ.Gameplay.Cutscenes.NukeCutscene", Cutscene);

void NukeCutscene::Reflect(Engine::TypeBuilder<NukeCutscene>& t) {
    t.Field("_nukeEffect", &NukeCutscene::_nukeEffect)
        .Field("_startDelay", &NukeCutscene::_startDelay)
        .Field("_time", &NukeCutscene::_time)
        .Field("_targetZoom", &NukeCutscene::_targetZoom)
        .Field("_pivotOffsetRotation", &NukeCutscene::_pivotOffsetRotation)
        .Field("_zoomOffset", &NukeCutscene::_zoomOffset);
}

glm::vec3 NukeCutscene::InitializeCutscene(const CutsceneObjects& arguments) {
    _currentTime = 0.0f;
    Engine::GameObject* targetObject = ObjectArgument(arguments, 0);
    Engine::Transform* target = targetObject ? &targetObject->transform() : nullptr;
    // Raised 0.2 along the target's up; without a target the cut-scene's own position serves.
    glm::vec3 position = target ? target->Position() + target->Up() * 0.2f : transform().Position();
    if (auto source = _nukeEffect.Get()) {
        Engine::GameObject* effect = runtime().Instantiate(*source);
        effect->SetActive(false);
        effect->transform().SetPosition(position);
        if (target) effect->transform().SetRotation(target->Rotation());
        // Held weakly, so once the effect has destroyed itself the update finds null and leaves it
        // alone.
        _nuke = effect;
    }
    // Lifted along the target's own up: a lift along the world's y would aim the camera
    // well north of a target on a planet this small.
    return position + (target ? target->Up() : glm::vec3(0.0f, 1.0f, 0.0f));
}

void NukeCutscene::UpdateCutscene(float delta, CustomCameraOffset& offset) {
    _currentTime += delta;
    // Share of the running time: 1 second of 4 gives 0.25. A time of zero goes straight to 1, the
    // end of the curves, instead of dividing by zero.
    const float t = _time > 0.0f ? _currentTime / _time : 1.0f;
    offset.PivotRotationOffset = _pivotOffsetRotation.Evaluate(t);
    // The curve set yields a vector; zoom uses its x alone.
    offset.ZoomOffset = _zoomOffset.Evaluate(t).x;
    if (_currentTime >= _startDelay) {
        // Activated just when found inactive, so later updates change nothing. With a delay of 2
        // and steps of 0.5 seconds it appears on the fourth update.
        if (auto* effect = _nuke.Get(); effect && !effect->ActiveSelf()) effect->SetActive(true);
    }
}

// The effect is not destroyed here and can outlast the cut-scene.
void NukeCutscene::StopCutscene() { runtime().Destroy(gameObject()); }

}  // namespace TQ::Gameplay::Cutscenes

#pragma once
// A short staged scene over the planet, made from a template and run by the CutsceneSystem.
// The system counts CurrentTime down from Time at every physics step; the scene may end
// itself earlier by raising OnCutsceneEnd.
#include <glm/vec3.hpp>

#include <any>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/CameraSystem/CustomCameraOffset.h"

namespace TQ::Gameplay::Cutscenes {

using CutsceneType = Services::CutsceneType;
using CutsceneObjects = std::vector<std::any>;
using CameraSystem::CustomCameraOffset;

// Vectors scaled by a curve over the scene's normalised time.
struct CutsceneCameraOffset {
    Engine::AnimationCurve Curve;
    glm::vec3 Vectors{0.0f};

    glm::vec3 Evaluate(float t) const { return Vectors * Curve.Evaluate(t); }
};
void from_json(const Engine::Json& j, CutsceneCameraOffset& offset);
void to_json(Engine::Json& j, const CutsceneCameraOffset& offset);

class Cutscene : public Engine::Component {
public:
    // Prefix of the scene's transition keys ("fight" -> "fight_start").
    std::string Name;
    // Seconds left; the system sets and counts it.
    float CurrentTime = 0.0f;
    CutsceneType Type = CutsceneType::CAMERA_LOCK;
    Engine::Event<> StartEvent;
    Engine::Event<> EndEvent;
    // Raised by the scene when it is done before its time runs out.
    Engine::Event<Cutscene*> OnCutsceneEnd;

    virtual float Time() const = 0;
    virtual float TargetZoom() const = 0;
    // Takes the caller's arguments; returns the world point the camera should look at.
    virtual glm::vec3 InitializeCutscene(const CutsceneObjects& arguments) = 0;
    virtual void StartCutscene() = 0;
    virtual void StopCutscene() = 0;
    virtual void UpdateCutscene(float delta, CustomCameraOffset& offset) = 0;
    // Handed to the finish action at the stop.
    virtual CutsceneObjects GetObjects() { return {}; }

    static void Reflect(Engine::TypeBuilder<Cutscene>& t);
};

}  // namespace TQ::Gameplay::Cutscenes

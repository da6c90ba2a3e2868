#pragma once
// Runs the cut-scenes: a camera component stepped at every physics step, and a source of
// game-state keys built from each scene's name ("fight_start", "fight_stop_animation",
// "empty" when asked for no scene). A CAMERA_LOCK scene first flies the camera to its point
// and holds the CUTSCENE curves until its stop; an ANIMATION scene starts at once. The start key always comes before the stop
// key. Running scenes write a pivot tilt and extra zoom that the movement applies.
// Each scene keeps its own finish action, called once at its own stop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/CameraSystem/ICameraComponent.h"
#include "presentation/Cutscenes/Cutscene.h"

namespace TQ::Gameplay::CameraSystem {
class CameraMovementComponent;
}

namespace TQ::Gameplay::Cutscenes {

class CutsceneSystem : public Engine::Object,
                       public CameraSystem::ICameraComponentInit,
                       public CameraSystem::ICameraComponentUpdate,
                       public GameStates::IGameStateTransition,
                       public Services::ICutsceneSystem {
public:
    using FinishAction = std::function<void(const CutsceneObjects&)>;

    CutsceneSystem() = default;
    ~CutsceneSystem() override { *_alive = false; }

    void Init(CameraSystem::CameraController& cameraSystem) override;
    // Steps the running scenes in start order; a scene whose time runs out is stopped and
    // the scenes after it wait for the next step.
    void Step(float delta, CameraSystem::CameraController& cameraSystem) override;

    // Returns the new scene's objects; none (and the key "empty") without a template.
    CutsceneObjects StartCutscene(const std::shared_ptr<const Engine::Template>& cutscene, CutsceneType type,
                                  FinishAction onFinish, CutsceneObjects arguments);
    void StartCutscene(const Engine::TemplateRef& cutscene, CutsceneType type, std::function<void()> callback,
                       std::vector<std::any> arguments) override;
    // Nothing for a scene that is not running (any more).
    void StopCurrentCutscene(Cutscene* cutscene);

    // The running scenes, in start order.
    std::vector<Cutscene*> Cutscenes() const;
    // Whether a running scene has begun (a camera-lock one once its flight landed).
    bool HasBegun(const Cutscene* cutscene) const;
    const CustomCameraOffset& CameraOffset() const { return _customCameraOffset; }
    void SetCutsceneParent(Engine::GameObject* parent) { _cutsceneParent = parent; }

    TransitionEvent& OnTransition() override { return _onTransition; }
    std::vector<std::string> TransitionKeys() const override { return {"empty"}; }
    Engine::Event<> OnCutsceneEnd;
    Engine::Event<>& CutsceneEnded() override { return OnCutsceneEnd; }
    bool CutsceneRunning() const override { return !Cutscenes().empty(); }
    long LastCutsceneEndFrame() const override { return _lastEndFrame; }

    static void Reflect(Engine::TypeBuilder<CutsceneSystem>& t);

private:
    struct Running {
        std::uint64_t id = 0;
        Cutscene* cutscene = nullptr;
        Engine::WeakRef<Cutscene> alive;
        CutsceneType type = CutsceneType::CAMERA_LOCK;
        std::string name;
        FinishAction onFinish;
        Engine::ListenerId endListener = 0;
        // A camera-lock scene's flight target, in the planet's space.
        glm::vec3 point{0.0f};
        float zoom = -1.0f;
        bool waitsForFlight = false;
        bool started = false;
    };

    Running* Find(std::uint64_t id);
    Running* Find(const Cutscene* cutscene);
    void Stop(std::uint64_t id);
    void FlyTo(std::uint64_t id);
    // Starts the scene once, after its flight (or at once for an animation).
    void Begin(std::uint64_t id);
    void Raise(const std::string& key);

    Engine::Ref<Engine::GameObject> _cutsceneParent;
    std::vector<Running> _cutscenes;
    std::uint64_t _nextId = 0;
    CustomCameraOffset _customCameraOffset;
    CameraSystem::CameraController* _cameraController = nullptr;
    CameraSystem::CameraMovementComponent* _cameraMovement = nullptr;
    TransitionEvent _onTransition;
    long _lastEndFrame = -1;
    // Camera flights may complete after the system is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::Gameplay::Cutscenes

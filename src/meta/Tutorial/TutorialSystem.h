#pragma once
// Runs one tutorial: when the host's trigger fires it shows the overlay, locks the orbit
// camera and runs the host's steps one after the other, showing each step's messages,
// putting the hand and the circle where the step points and paying its coins. Nothing
// of it is saved; whether a tutorial runs again is its trigger's business.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "meta/Tutorial/TutorialTypes.h"

namespace Engine {
class Button;
class GameObject;
class Label;
}  // namespace Engine
namespace TQ::Gameplay::Services {
class ICameraMovementComponent;
}

namespace TQ::Gameplay::Tutorial {

class TutorialSystem : public Engine::Object,
                       public Engine::Tracked,
                       public IEntityComponentInit,
                       public IEntityComponentUpdate,
                       public TQ::GameStates::IGameStateTransition {
public:
    static constexpr const char* FinishKey = "tutorial_finish";
    static constexpr const char* StartKey = "tutorial_start";
    static constexpr const char* StepCode = "tutorial_step";

    struct TutorialPanelData {
        Engine::Ref<Engine::Label> Text;
        Engine::Ref<Engine::GameObject> Panel;
        TextPositionOption PositionOption = TextPositionOption::UPPER;
    };


    // Queries
    const std::string& TutorialName() const { return _tutorialName; }
    const std::vector<TutorialPanelData>& Panels() const { return _tutorialPanels; }
    bool TutorialStarted() const { return _tutorialStarted; }
    // A step of this tutorial is running.
    bool Running() const { return CurrentStep() != nullptr; }
    // Triggered while another tutorial ran; starts once that one has finished.
    bool Waiting() const { return _waiting; }
    int CurrentTutorial() const { return _currentTutorial; }
    int StepCount() const { return static_cast<int>(_tutorials.size()); }
    // The running step, or null.
    ITutorialComponent* CurrentStep() const;
    std::vector<std::string> TransitionKeys() const override { return {FinishKey, StartKey}; }
    // A step of any tutorial booted in these systems is running.
    static bool AnyRunning(SystemHandler* systems);

    // Overlay (scene data)
    void SetTutorialName(std::string name) { _tutorialName = std::move(name); }
    void SetOverlay(Engine::GameObject* panel, Engine::Button* nextButton, Engine::GameObject* hand, Engine::GameObject* circle);
    void SetPanels(std::vector<TutorialPanelData> panels) { _tutorialPanels = std::move(panels); }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    // The trigger's handler.
    void InitializeTutorial();
    // The finish callback of every step and the next button's click.
    void NextTutorial();

    // Events
    // (code, {finished step count, tutorial name})
    Engine::Event<const std::string&, const std::vector<std::any>&> OnTutorialCompleted;
    TransitionEvent& OnTransition() override { return _onTransition; }

    static void Reflect(Engine::TypeBuilder<TutorialSystem>& t);

private:
    void StartTutorial();
    bool OtherRunning() const;
    void ShowMessages(const TutorialData& data);
    void HidePanels();
    void SetLocaliztion(const std::string& key, Engine::Label* label);
    void SetCameraLock(bool on);
    TutorialTransforms Transforms() const;

    std::string _tutorialName;
    std::vector<TutorialPanelData> _tutorialPanels;
    Engine::Ref<Engine::GameObject> _tutorialPanel;
    Engine::Ref<Engine::Button> _nextButton;
    Engine::Ref<Engine::GameObject> _handTransform;
    Engine::Ref<Engine::GameObject> _circleTransform;
    bool _tutorialStarted = false;
    bool _waiting = false;
    int _currentTutorial = 0;
    TQ::Gameplay::Services::ICameraMovementComponent* _cameraMovement = nullptr;
    SystemHandler* _systems = nullptr;
    std::vector<ITutorialComponent*> _tutorials;
    ITutorialTrigger* _trigger = nullptr;
    Engine::ListenerId _triggerListener = 0;
    Engine::ListenerId _nextListener = 0;
    TransitionEvent _onTransition;
};

}  // namespace TQ::Gameplay::Tutorial

/*
 * Walks a list of step components by index. Initialize gathers the trigger and the steps; the
 * trigger's event leads to InitializeTutorial, which sets the index to 0 and enters StartTutorial.
 * A step ends through NextTutorial, which raises the index and either enters StartTutorial again
 * or closes the overlay. Whether a tutorial runs is derived from the started flag and the index,
 * and a start that would overlap another tutorial is parked and retried from Update.
 */
#include "meta/Tutorial/TutorialSystem.h"

#include "meta/Tutorial/TutorialSteps.h"

#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Tutorial {

using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;


// Call this before the tutorial starts: the click listener is attached in InitializeTutorial, so a
// button swapped in later gets none during that run.
void TutorialSystem::SetOverlay(Engine::GameObject* panel, Engine::Button* nextButton, Engine::GameObject* hand,
                                Engine::GameObject* circle) {
    _tutorialPanel = panel;
    _nextButton = nextButton;
    _handTransform = hand;
    _circleTransform = circle;
}

// With 3 steps, indices 0 to 2 give a step; 3, left behind by the last NextTutorial, gives null.
// That is why finishing does not have to reset _tutorialStarted.
ITutorialComponent* TutorialSystem::CurrentStep() const {
    if (!_tutorialStarted || _currentTutorial < 0 || _currentTutorial >= StepCount()) return nullptr;
    return _tutorials[size_t(_currentTutorial)];
}

void TutorialSystem::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    auto triggers = system.GetEntitiesOfType<ITutorialTrigger>();
    _tutorials = system.GetEntitiesOfType<ITutorialComponent>();
    // Starting would index an empty list: a host without steps never starts.
    if (!triggers.empty() && !_tutorials.empty()) {
        // Only the first trigger found is listened to.
        _trigger = triggers.front();
        _triggerListener = _trigger->OnTriggered().Add([this, alive = LifeToken()] { if (!*alive) return; InitializeTutorial(); });
    }
    _cameraMovement = TQ::Gameplay::Services::FindNeighbour<TQ::Gameplay::Services::ICameraMovementComponent>(_systems);
}

void TutorialSystem::Update(float, EntitySystem&) {
    // If two tutorials wait, the one updated first starts, and the other then finds it running and
    // keeps waiting.
    if (_waiting && !OtherRunning()) {
        _waiting = false;
        InitializeTutorial();
    }
    if (auto* step = CurrentStep()) step->Update(Transforms());
}

bool TutorialSystem::AnyRunning(SystemHandler* systems) {
    if (!systems) return false;
    for (auto* tutorial : SystemHandlerExtension::GetEntitiesOfType<TutorialSystem>(*systems))
        if (tutorial->Running()) return true;
    return false;
}

// The tutorials share one overlay: only one runs at a time.
bool TutorialSystem::OtherRunning() const {
    if (!_systems) return false;
    for (auto* other : SystemHandlerExtension::GetEntitiesOfType<TutorialSystem>(*_systems))
        if (other != this && other->Running()) return true;
    return false;
}

// References are resolved anew for each Update. One that resolves to nothing reaches the step as
// null.
TutorialTransforms TutorialSystem::Transforms() const {
    auto* hand = _handTransform.Get();
    auto* circle = _circleTransform.Get();
    return {hand ? &hand->transform() : nullptr, circle ? &circle->transform() : nullptr};
}

void TutorialSystem::InitializeTutorial() {
    // The test is skipped while this tutorial itself runs, so a repeated trigger sends it back to
    // step 0 instead of parking it.
    if (!Running() && OtherRunning()) {
        _waiting = true;
        return;
    }
    if (auto* next = _nextButton.Get()) {
        // Removing first keeps a single listener on the button after a restart; with two, one
        // click would advance two steps.
        next->onClick.Remove(_nextListener);
        _nextListener = next->onClick.Add([this, alive = LifeToken()] { if (!*alive) return; NextTutorial(); });
    }
    // Both fields must be set before StartTutorial, which asks CurrentStep and returns at once on
    // null.
    _currentTutorial = 0;
    _tutorialStarted = true;
    StartTutorial();
}

void TutorialSystem::SetCameraLock(bool on) {
    if (_cameraMovement) _cameraMovement->SetLock(on);
}

void TutorialSystem::HidePanels() {
    for (auto& panel : _tutorialPanels)
        if (auto* object = panel.Panel.Get()) object->SetActive(false);
}

// Runs once per step, so StartKey is announced for each step, while FinishKey is announced once,
// after the last.
void TutorialSystem::StartTutorial() {
    ITutorialComponent* step = CurrentStep();
    if (!step) return;
    _onTransition.Invoke(StartKey, nullptr);
    SetCameraLock(true);
    if (auto* panel = _tutorialPanel.Get()) panel->SetActive(true);
    // The step may call back before Initialize returns. NextTutorial has then already raised the
    // index and perhaps started the following step deeper in the stack, so this outer call must
    // stop before it overwrites that step's overlay; the step that ended early shows no messages
    // and pays no coins.
    if (_systems) step->Initialize(*_systems, [this, alive = LifeToken()] { if (!*alive) return; NextTutorial(); });
    // The step may have finished inside its own start.
    if (CurrentStep() != step) return;
    HidePanels();
    if (const TutorialData* data = step->Data()) {
        ShowMessages(*data);
        // Coins are paid on entering the step, not on finishing it.
        if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Soft, TQ::Gameplay::Base::BigNumber(data->TutorialCoins));
    }
    if (auto* next = _nextButton.Get()) next->gameObject()->SetActive(step->NextButtonActive());
    if (auto* circle = _circleTransform.Get()) {
        PlaceAtScreenPoint(circle->transform(), step->CirclePosition());
        circle->transform().SetLocalScale(step->CircleScale());
    }
    if (auto* hand = _handTransform.Get()) {
        PlaceAtScreenPoint(hand->transform(), step->HandPosition());
        hand->transform().SetLocalScale(step->HandScale());
    }
}

// A message whose position has no panel hides the panels shown so far, but later messages can
// still show theirs. With panels for UPPER and DOWN, the messages UPPER, HIDE, DOWN leave only
// DOWN visible.
void TutorialSystem::ShowMessages(const TutorialData& data) {
    for (const auto& message : data.Messages) {
        TutorialPanelData* found = nullptr;
        for (auto& panel : _tutorialPanels)
            if (panel.PositionOption == message.PositionOption) {
                found = &panel;
                break;
            }
        if (!found) {
            HidePanels();
            continue;
        }
        // The plain text goes in first and stays if the key is empty; otherwise the localized
        // string replaces it once loaded.
        if (auto* text = found->Text.Get()) text->SetText(message.Text);
        if (auto* panel = found->Panel.Get()) panel->SetActive(true);
        SetLocaliztion(message.LocalizationKey, found->Text.Get());
    }
}

void TutorialSystem::SetLocaliztion(const std::string& key, Engine::Label* label) {
    if (!label || key.empty()) return;
    // The lookup is asynchronous, so the callback holds the label weakly and drops the text if the
    // label has gone.
    Engine::WeakRef<Engine::Label> target(label);
    label->StartSequence(Engine::Localization::WhenDone(
        Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, key),
        [target](const std::string& text) {
            if (auto* l = target.Get()) l->SetText(text);
        }));
}

// A call that arrives after the last step finds no current step and does nothing.
void TutorialSystem::NextTutorial() {
    ITutorialComponent* step = CurrentStep();
    if (!step) return;
    if (auto* stoppable = dynamic_cast<ITutorialComponentStoppable*>(step)) stoppable->Stop();
    ++_currentTutorial;
    // Sent after the increment: leaving step 0 of 3 sends 1, leaving step 2 sends 3, and by then
    // Running is already false.
    OnTutorialCompleted.Invoke(StepCode, {std::any(_currentTutorial), std::any(_tutorialName)});
    if (_currentTutorial < StepCount()) {
        StartTutorial();
        return;
    }
    if (auto* panel = _tutorialPanel.Get()) panel->SetActive(false);
    SetCameraLock(false);
    _onTransition.Invoke(FinishKey, nullptr);
    if (auto* next = _nextButton.Get()) next->onClick.Remove(_nextListener);
    _nextListener = 0;
}

void TutorialSystem::Reflect(Engine::TypeBuilder<TutorialSystem>& t) {
    // "_tutorialPanels": [{"Text": {"$ref"}, "Panel": {"$ref"}, "PositionOption": 0 | "UPPER" ...}]
    t.Custom([](TutorialSystem& s, const Engine::Json& fields) {
         auto it = fields.find("_tutorialPanels");
         // A missing or non-array value keeps the present panels; an array replaces them all, even
         // when it is empty.
         if (it == fields.end() || !it->is_array()) return;
         s._tutorialPanels.clear();
         // The index in this list is cast to TextPositionOption, so the order must follow the
         // enum: "DOWN" and the number 2 give the same option. An unknown name or a number such as
         // 4 leaves the default, UPPER.
         static const char* names[] = {"UPPER", "MIDDLE", "DOWN", "HIDE"};
         for (const auto& row : *it) {
             if (!row.is_object()) continue;
             TutorialPanelData panel;
             if (auto text = row.find("Text"); text != row.end()) panel.Text.Read(*text);
             if (auto object = row.find("Panel"); object != row.end()) panel.Panel.Read(*object);
             if (auto pos = row.find("PositionOption"); pos != row.end()) {
                 if (pos->is_number_integer() && pos->get<int>() >= 0 && pos->get<int>() <= 3)
                     panel.PositionOption = TextPositionOption(pos->get<int>());
                 else if (pos->is_string())
                     for (int i = 0; i < 4; ++i)
                         if (pos->get<std::string>() == names[i]) panel.PositionOption = TextPositionOption(i);
             }
             s._tutorialPanels.push_back(std::move(panel));
         }
     })
        .Field("_tutorialName", &TutorialSystem::_tutorialName)
        .Field("_tutorialPanel", &TutorialSystem::_tutorialPanel)
        .Field("_nextButton", &TutorialSystem::_nextButton)
        .Field("_handTransform", &TutorialSystem::_handTransform)
        .Field("_circleTransform", &TutorialSystem::_circleTransform);
}

}  // namespace TQ::Gameplay::Tutorial

ENGINE_TYPE(TQ::Gameplay::Tutorial::TutorialSystem, "TQ.Gameplay.Tutorial.TutorialSystem", IEntityComponentInit,
            IEntityComponentUpdate, TQ::GameStates::IGameStateTransition);

/*
 * Raises a state transition for each of the panel's two buttons and then brings the panel in line
 * with the state machine. The panel follows the state actually reached, not the button pressed.
 */
#include "gameplay/Controllers/GameModeController.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Services/ScreensServices.h"

namespace TQ::Gameplay::Controllers {

void GameModeController::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _gameModePanel = ui->GetElementByType<Services::IGameModePanel>();
    if (_gameModePanel) _gameModePanel->RegisterCallbacks([this] { SetPlanMode(); }, [this] { SetIdleMode(); });
    // The panel and the state handler are looked up independently; UpdatePanel does nothing until
    // both are present.
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _gameStateHandler);
}

// The transition is raised first because UpdatePanel reads the current state afterwards; in the
// other order the panel would show the mode being left.
void GameModeController::SetPlanMode() {
    _onTransition.Invoke("plan_mode_on", nullptr);
    UpdatePanel();
}

void GameModeController::SetIdleMode() {
    _onTransition.Invoke("plan_mode_off", nullptr);
    UpdatePanel();
}

void GameModeController::UpdatePanel() {
    if (!_gameModePanel || !_gameStateHandler) return;
    const std::string& state = _gameStateHandler->CurrentState();
    // In a state that matches neither name the panel keeps its last look.
    if (state == _idleState) _gameModePanel->SetIdleMode();
    else if (state == _planState) _gameModePanel->SetPlanMode();
}

void GameModeController::Reflect(Engine::TypeBuilder<GameModeController>& t) {
    t.Field("_idleState", &GameModeController::_idleState).Field("_planState", &GameModeController::_planState);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::GameModeController, "TQ.Gameplay.Controllers.GameModeController", IEntityComponentInit,
            TQ::GameStates::IGameStateTransition);

#pragma once
// Turns the game-mode panel's two buttons into the transitions "plan_mode_on" and
// "plan_mode_off", then shows the look of the state the machine is in.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/GameStateSystem/IGameStateTransition.h"

namespace TQ::GameStates {
class GameStateHandler;
}
namespace TQ::Gameplay::Services {
class IGameModePanel;
}

namespace TQ::Gameplay::Controllers {

class GameModeController : public Engine::Object, public IEntityComponentInit, public TQ::GameStates::IGameStateTransition {
public:
    std::vector<std::string> TransitionKeys() const override { return {"plan_mode_on", "plan_mode_off"}; }

    void Initialize(EntitySystem& system) override;
    void SetPlanMode();
    void SetIdleMode();

    TransitionEvent& OnTransition() override { return _onTransition; }

    static void Reflect(Engine::TypeBuilder<GameModeController>& t);

private:
    void UpdatePanel();

    std::string _idleState = "Idle";
    std::string _planState = "PlanMode";
    TQ::GameStates::GameStateHandler* _gameStateHandler = nullptr;
    TQ::Gameplay::Services::IGameModePanel* _gameModePanel = nullptr;
    TransitionEvent _onTransition;
};

}  // namespace TQ::Gameplay::Controllers

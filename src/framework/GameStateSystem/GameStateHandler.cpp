/*
 * Connects the state graph to the entity system: it loads the asset, runs a private copy and
 * passes node changes on as state names. The copy exists only after a successful Initialize, so
 * the getters fall back to empty values until then.
 */
#include "framework/GameStateSystem/GameStateHandler.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"

namespace TQ::GameStates {

ENGINE_TYPE(TQ::GameStates::IGameStateTransition, "TQ.GameStates.IGameStateTransition");
ENGINE_TYPE(TQ::GameStates::GameStateHandler, "TQ.GameStates.GameStateHandler", IEntityComponentInit);

void GameStateHandler::Reflect(Engine::TypeBuilder<GameStateHandler>& t) {
    // "_stateGraph" names the graph asset by resource path.
    t.Custom([](GameStateHandler& handler, const Engine::Json& fields) {
        // Without the field, a graph given through SetStateGraph stays in place.
        auto it = fields.find("_stateGraph");
        if (it == fields.end()) return;
        if (!it->is_string()) {
            Engine::Log::Error("GameStateHandler: _stateGraph must be a resource path");
            return;
        }
        handler._stateGraph = Engine::Assets::Load<GameStateGraph>(it->get<std::string>());
        if (!handler._stateGraph) Engine::Log::Error("GameStateHandler: no state graph at {}", it->get<std::string>());
    });
}

const std::string& GameStateHandler::CurrentState() const {
    // The getter returns a reference, so the empty result must outlive the call.
    static const std::string none;
    return _currentGraph && _currentGraph->Current() ? _currentGraph->Current()->Name() : none;
}

const StateData& GameStateHandler::CurrentStateData() const {
    static const StateData none;
    return _currentGraph && _currentGraph->Current() ? _currentGraph->Current()->StateData() : none;
}

// Searches all EntitySystem hosts, starting with the first in the list. The listener is not called
// here; a caller that needs the present state reads CurrentState.
bool GameStateHandler::Subscribe(SystemHandler* systems, std::function<void(const std::string&)> listener) {
    GameStateHandler* states = nullptr;
    if (!systems || !SystemHandlerExtension::TryGetEntitySystemComponent(*systems, states) || !states) return false;
    states->OnGameStateChanged += std::move(listener);
    return true;
}

void GameStateHandler::Initialize(EntitySystem& system) {
    // Leaving early keeps _currentGraph null, so no source is bound and CurrentState stays empty.
    if (!_stateGraph || !_stateGraph->Current()) {
        Engine::Log::Error("GameStateHandler: the state graph has no start state; game states stay off");
        return;
    }
    _currentGraph = _stateGraph->Copy();
    // Must follow Copy, which brings no subscribers along. Capturing this is fine because the
    // handler owns the graph that holds the callback.
    _currentGraph->OnStateChanged.Add([this](GameStateNode* node) { OnGameStateChanged(node->Name()); });
    // Every host of the boot list, initialised or not; a host started on its own has only itself.
    std::vector<IGameStateTransition*> sources =
        system.Systems() ? SystemHandlerExtension::GetEntitiesOfType<IGameStateTransition>(*system.Systems())
                         : system.GetEntitiesOfType<IGameStateTransition>();
    _currentGraph->InitializeTransitions(sources);
    // Copy sets the start state without an event, so it is announced by hand, once the sources are
    // bound.
    OnGameStateChanged(CurrentState());
}

}  // namespace TQ::GameStates

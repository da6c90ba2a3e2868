#pragma once
// Runs a deep copy of the authored state graph: starts in its start state, binds the
// transition sources of every entity host to the nodes that name their class, and then
// follows the keys they raise. Consumers read CurrentState/CurrentStateData and listen
// to OnGameStateChanged, which is raised with the start state at the end of Initialize.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/GameStateSystem/GameStateGraph.h"

class SystemHandler;

namespace TQ::GameStates {

class GameStateHandler : public Engine::Object, public IEntityComponentInit {
public:
    GameStateHandler() = default;

    // Empty before Initialize or without a graph.
    const std::string& CurrentState() const;
    // The data that entered the current state; null for the start state.
    const StateData& CurrentStateData() const;
    const std::shared_ptr<GameStateGraph>& StateGraph() const { return _stateGraph; }

    void SetStateGraph(std::shared_ptr<GameStateGraph> graph) { _stateGraph = std::move(graph); }
    void Initialize(EntitySystem& system) override;

    Engine::Event<const std::string&> OnGameStateChanged;
    // Adds the listener to the state handler among the systems' entity hosts; false when
    // there is none.
    static bool Subscribe(SystemHandler* systems, std::function<void(const std::string&)> listener);

    static void Reflect(Engine::TypeBuilder<GameStateHandler>& t);

private:
    std::shared_ptr<GameStateGraph> _stateGraph;
    std::unique_ptr<GameStateGraph> _currentGraph;
};

}  // namespace TQ::GameStates

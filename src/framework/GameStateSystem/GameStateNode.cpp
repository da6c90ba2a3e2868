/*
 * Handles one node's share of a state change: a source's raise is matched by key against the
 * transitions, the match's index picks an output point, and the node linked there stores the data
 * and becomes the graph's current one. A raise is ignored unless this node is current, so several
 * nodes can listen to the same source. Each link is recorded at both ends, and connecting or
 * disconnecting updates the two together.
 */
#include "framework/GameStateSystem/GameStateNode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/GameStateSystem/GameStateGraph.h"

namespace TQ::GameStates {

GameStateNode::GameStateNode(GameStateGraph& graph, std::string name) : _graph(graph), _name(std::move(name)) {}

GameStateNode::~GameStateNode() { *_alive = false; }

void GameStateNode::InitializeTransition(IGameStateTransition& source) {
    std::weak_ptr<bool> alive = _alive;
    source.OnTransition().Add([this, alive](const std::string& key, const GameStates::StateData& data) {
        auto token = alive.lock();
        if (token && *token) ExecuteTransition(key, data);
    });
}

void GameStateNode::ExecuteTransition(const std::string& key, const GameStates::StateData& data) {
    if (_graph.Current() != this) return;
    auto it = std::find_if(_transitions.begin(), _transitions.end(),
                           [&](const Transition& t) { return t.TransitionKey == key; });
    // The first match counts: with keys a, b, a, raising a picks index 0. Removing an output point
    // leaves its transition in place, hence the size check as well.
    size_t index = static_cast<size_t>(it - _transitions.begin());
    if (it == _transitions.end() || index >= _outputs.size()) {
        Engine::Log::Warning("Doesn't have port!");
        return;
    }
    const NodePort& port = _outputs[index];
    if (port.connections.empty()) {
        Engine::Log::Warning("Node isn't connected");
        return;
    }
    port.connections.front()->OnEnter(data);
}

void GameStateNode::OnEnter(const GameStates::StateData& data) {
    // Stored before the switch, so that code reacting to SetCurrent already reads the new data.
    _stateData = data;
    _graph.SetCurrent(this);
}

void GameStateNode::AddTransition(Transition transition) {
    _transitions.push_back(std::move(transition));
    AddOutputPort();
}

void GameStateNode::AddOutputPort() { _outputs.emplace_back(); }

void GameStateNode::RemoveLastOutputPort() {
    if (_outputs.empty()) return;
    Disconnect(_outputs.back());
    _outputs.pop_back();
}

bool GameStateNode::Connect(size_t output, GameStateNode& target) {
    // OnEnter switches the target's own graph, so a link between graphs is refused.
    if (output >= _outputs.size() || &target._graph != &_graph) return false;
    _outputs[output].connections.push_back(&target);
    target._input.connections.push_back(this);
    return true;
}

void GameStateNode::Disconnect(NodePort& port) {
    for (GameStateNode* target : port.connections) {
        auto& in = target->_input.connections;
        // Two nodes may be linked more than once; erasing one entry per connection keeps both ends
        // in step.
        auto it = std::find(in.begin(), in.end(), this);
        if (it != in.end()) in.erase(it);
    }
    port.connections.clear();
}

}  // namespace TQ::GameStates

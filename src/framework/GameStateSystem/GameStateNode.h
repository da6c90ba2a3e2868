#pragma once
// One state of the game-state graph. Its transition table and its output connection
// points are parallel: transition i leaves the node through output point i, and the
// first connection of that point names the state it leads to.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameStateSystem/IGameStateTransition.h"

namespace TQ::GameStates {

class GameStateGraph;

class GameStateNode {
public:
    struct Transition {
        bool CustomKey = false;  // typed in by hand, not one of the source's TransitionKeys
        int TypeID = 0;          // editor selection of the source class
        int AssemblyID = 0;
        std::string TransitionKey;
        std::string TypeName;    // full dotted class name of the source
    };
    // Value type of the connection points.
    struct Empty {};
    // Declared for the editor; unused at run time.
    struct ExecutionData {
        std::string Type;
        std::string StartState;
        StateDataMap Objects;
    };
    // A connection point with any number of connections.
    struct NodePort {
        std::vector<GameStateNode*> connections;
    };

    GameStateNode(GameStateGraph& graph, std::string name);
    ~GameStateNode();
    GameStateNode(const GameStateNode&) = delete;
    GameStateNode& operator=(const GameStateNode&) = delete;

    const std::string& Name() const { return _name; }
    GameStateGraph& Graph() const { return _graph; }
    const std::vector<Transition>& Transitions() const { return _transitions; }
    const NodePort& Input() const { return _input; }
    const std::vector<NodePort>& Outputs() const { return _outputs; }
    // Data of the transition that last entered this node; null until then.
    const GameStates::StateData& StateData() const { return _stateData; }

    // Subscribes ExecuteTransition to the source's raises.
    void InitializeTransition(IGameStateTransition& source);
    // Follows the first transition with this key when this node is current.
    void ExecuteTransition(const std::string& key, const GameStates::StateData& data);
    // Stores the data and makes this node current (no change event when it already is).
    void OnEnter(const GameStates::StateData& data);

    // Authoring: a transition together with its output point.
    void AddTransition(Transition transition);
    void AddOutputPort();
    void RemoveLastOutputPort();
    // Connects output point `output` to the target's input.
    bool Connect(size_t output, GameStateNode& target);

private:
    void Disconnect(NodePort& port);

    GameStateGraph& _graph;
    std::string _name;
    NodePort _input;  // nodes whose outputs lead here
    std::vector<Transition> _transitions;
    GameStates::StateData _stateData;
    std::vector<NodePort> _outputs;
    // Raises reaching a destroyed node are ignored; sources may outlive the graph copy.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::GameStates

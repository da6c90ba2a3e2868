#pragma once
// The authored game-state graph: states in node order, the start state (`_current`) and
// the state-change event. The handler runs a deep copy; the asset itself never changes.
//
// Asset file ("$type": "TQ.GameStates.GameStateGraph"):
//   { "_current": "Idle",
//     "nodes": [ { "name": "Idle",
//                  "transitions": [ { "TransitionKey": "open_menu",
//                                     "TypeName": "TQ.GameStates.MenuStateTransition",
//                                     "CustomKey": false, "port": ["Menu"] } ] } ] }
// "port" lists the states output point i is connected to (empty or absent: unconnected);
// "CustomKey", "TypeID" and "AssemblyID" may be left out.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameStateSystem/GameStateNode.h"

namespace TQ::GameStates {

class GameStateGraph : public Engine::Object {
public:
    GameStateGraph() = default;
    ~GameStateGraph() override;
    GameStateGraph(const GameStateGraph&) = delete;
    GameStateGraph& operator=(const GameStateGraph&) = delete;

    const std::vector<std::unique_ptr<GameStateNode>>& Nodes() const { return _nodes; }
    std::vector<std::string> StateNames() const;
    GameStateNode* Current() const { return _current; }
    GameStateNode* Find(std::string_view name) const;
    int IndexOf(const GameStateNode* node) const;

    GameStateNode& AddNode(std::string name);
    // Makes the node current and raises OnStateChanged; nothing when it already is.
    void SetCurrent(GameStateNode* node);
    // Subscribes, in node order and table order, each node to every source whose full
    // class name a transition names.
    void InitializeTransitions(const std::vector<IGameStateTransition*>& sources);
    // The same with the class names given (sources[i] is named typeNames[i]).
    void InitializeTransitions(const std::vector<IGameStateTransition*>& sources,
                               const std::vector<std::string>& typeNames);
    // Nodes, tables and connections copied; the copy's current node sits at the same index.
    std::unique_ptr<GameStateGraph> Copy() const;

    // Replaces the contents from the asset form; errors are logged, bad entries skipped.
    void Read(const Engine::Json& json);
    Engine::Json Write() const;

    // The full dotted class name of a source, as transitions name it.
    static std::string SourceTypeName(const IGameStateTransition& source);

    Engine::Event<GameStateNode*> OnStateChanged;

    static void Reflect(Engine::TypeBuilder<GameStateGraph>& t);

private:
    GameStateNode* _current = nullptr;
    std::vector<std::unique_ptr<GameStateNode>> _nodes;
};

}  // namespace TQ::GameStates

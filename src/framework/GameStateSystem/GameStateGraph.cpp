/*
 * Builds, copies and saves a graph of named states and reports changes of the current one. The
 * nodes are owned by _nodes, while _current and the connections are plain pointers to them, so
 * Read clears _current along with the nodes and Copy translates pointers through indices. Read and
 * Copy both create all nodes before linking any, because a link may lead to a state later in the
 * list. Of the methods here only SetCurrent raises OnStateChanged; Read and Copy set _current
 * silently.
 */
#include "framework/GameStateSystem/GameStateGraph.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace TQ::GameStates {

ENGINE_TYPE(TQ::GameStates::GameStateGraph, "TQ.GameStates.GameStateGraph");

void GameStateGraph::Reflect(Engine::TypeBuilder<GameStateGraph>& t) {
    t.Custom([](GameStateGraph& graph, const Engine::Json& json) { graph.Read(json); });
}

GameStateGraph::~GameStateGraph() = default;

std::vector<std::string> GameStateGraph::StateNames() const {
    std::vector<std::string> names;
    names.reserve(_nodes.size());
    for (auto& n : _nodes) names.push_back(n->Name());
    return names;
}

// Returns the first match, or null. Read keeps names unique, but AddNode does not check, so a
// second node of the same name could not be found here.
GameStateNode* GameStateGraph::Find(std::string_view name) const {
    for (auto& n : _nodes)
        if (n->Name() == name) return n.get();
    return nullptr;
}

// Compares addresses, not names, so a null pointer or a node of another graph gives -1.
int GameStateGraph::IndexOf(const GameStateNode* node) const {
    for (size_t i = 0; i < _nodes.size(); ++i)
        if (_nodes[i].get() == node) return static_cast<int>(i);
    return -1;
}

// The returned reference survives later additions: when the vector grows it moves the owning
// pointers, not the nodes.
GameStateNode& GameStateGraph::AddNode(std::string name) {
    _nodes.push_back(std::make_unique<GameStateNode>(*this, std::move(name)));
    return *_nodes.back();
}

void GameStateGraph::SetCurrent(GameStateNode* node) {
    if (node == _current) return;
    // Stored before the event is raised, so a handler that reads Current() already sees the new
    // node.
    _current = node;
    OnStateChanged(node);
}

// The transition interface need not be an Engine::Object, hence the cast. A source that is none
// falls back to the typeid name, whose form depends on the compiler and need not match the dotted
// name in an asset.
std::string GameStateGraph::SourceTypeName(const IGameStateTransition& source) {
    if (auto* object = dynamic_cast<const Engine::Object*>(&source))
        return Engine::TypeRegistry::Instance().NameOf(*object);
    return typeid(source).name();
}

void GameStateGraph::InitializeTransitions(const std::vector<IGameStateTransition*>& sources) {
    std::vector<std::string> names;
    names.reserve(sources.size());
    // A null source still gets an empty name, which keeps names[i] in step with sources[i].
    for (auto* s : sources) names.push_back(s ? SourceTypeName(*s) : std::string());
    InitializeTransitions(sources, names);
}

void GameStateGraph::InitializeTransitions(const std::vector<IGameStateTransition*>& sources,
                                           const std::vector<std::string>& names) {
    // Several sources of one class all match the same transition. Null sources are passed over,
    // and so are those beyond the end of a shorter name list.
    for (auto& node : _nodes)
        for (const auto& transition : node->Transitions())
            for (size_t i = 0; i < sources.size(); ++i)
                if (sources[i] && i < names.size() && names[i] == transition.TypeName) node->InitializeTransition(*sources[i]);
}

// Subscribers of OnStateChanged are not carried over; whoever runs the copy must add its own.
std::unique_ptr<GameStateGraph> GameStateGraph::Copy() const {
    auto copy = std::make_unique<GameStateGraph>();
    for (auto& n : _nodes) {
        GameStateNode& c = copy->AddNode(n->Name());
        for (const auto& t : n->Transitions()) c.AddTransition(t);
        // Points added by the editor beyond the table are kept too.
        while (c.Outputs().size() < n->Outputs().size()) c.AddOutputPort();
    }
    // A connection from node 0 to node 1 must end at the copy's own node 1, so each target is
    // turned into its index and looked up again. Targets outside this graph have index -1 and are
    // dropped.
    for (size_t i = 0; i < _nodes.size(); ++i) {
        const auto& outputs = _nodes[i]->Outputs();
        for (size_t p = 0; p < outputs.size(); ++p)
            for (GameStateNode* target : outputs[p].connections) {
                int index = IndexOf(target);
                if (index >= 0) copy->_nodes[i]->Connect(p, *copy->_nodes[static_cast<size_t>(index)]);
            }
    }
    int current = IndexOf(_current);
    copy->_current = current >= 0 ? copy->_nodes[static_cast<size_t>(current)].get() : nullptr;
    return copy;
}

// The old contents go first, so input that is not an object, or has a bad node list, leaves an
// empty graph with no current state.
void GameStateGraph::Read(const Engine::Json& json) {
    _nodes.clear();
    _current = nullptr;
    if (!json.is_object()) {
        Engine::Log::Error("Game-state graph: expected an object");
        return;
    }
    // The conditional yields a temporary that this reference keeps alive until Read returns, so
    // the entry pointers collected below stay valid.
    const Engine::Json& nodes = json.contains("nodes") ? json["nodes"] : Engine::Json::array();
    if (!nodes.is_array()) {
        Engine::Log::Error("Game-state graph: \"nodes\" must be a list");
        return;
    }
    std::set<std::string> seen;
    std::vector<const Engine::Json*> sources;  // the node entries kept, by node index
    for (const auto& entry : nodes) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Engine::Log::Error("Game-state graph: a node without a name is skipped");
            continue;
        }
        std::string name = entry["name"].get<std::string>();
        // The first entry of a name wins: "Idle", "Menu", "Idle" gives two nodes.
        if (!seen.insert(name).second) {
            Engine::Log::Error("Game-state graph: duplicate state {} is skipped", name);
            continue;
        }
        // The node and its entry are added together, after all skips, so that both lists share
        // their indices in the second pass.
        AddNode(name);
        sources.push_back(&entry);
    }
    for (size_t i = 0; i < _nodes.size(); ++i) {
        GameStateNode& node = *_nodes[i];
        const Engine::Json& entry = *sources[i];
        if (!entry.contains("transitions")) continue;
        const Engine::Json& transitions = entry["transitions"];
        if (!transitions.is_array()) {
            Engine::Log::Error("Game-state graph: transitions of {} must be a list", node.Name());
            continue;
        }
        for (const auto& t : transitions) {
            // The null default makes a missing field fail the string test just like one of the
            // wrong type. The object test must come first, as value() throws on anything else.
            if (!t.is_object() || !t.value("TransitionKey", Engine::Json()).is_string() ||
                !t.value("TypeName", Engine::Json()).is_string()) {
                Engine::Log::Error("Game-state graph: a transition of {} lacks its key or source", node.Name());
                continue;
            }
            GameStateNode::Transition tr;
            tr.TransitionKey = t["TransitionKey"].get<std::string>();
            tr.TypeName = t["TypeName"].get<std::string>();
            // The optional fields keep their defaults when absent or of the wrong type, without a
            // log entry.
            if (t.contains("CustomKey") && t["CustomKey"].is_boolean()) tr.CustomKey = t["CustomKey"].get<bool>();
            if (t.contains("TypeID") && t["TypeID"].is_number_integer()) tr.TypeID = t["TypeID"].get<int>();
            if (t.contains("AssemblyID") && t["AssemblyID"].is_number_integer()) tr.AssemblyID = t["AssemblyID"].get<int>();
            node.AddTransition(std::move(tr));
            // AddTransition also appends an output point, so the last one belongs to this
            // transition.
            size_t port = node.Outputs().size() - 1;
            if (!t.contains("port")) continue;
            if (!t["port"].is_array()) {
                Engine::Log::Error("Game-state graph: port of {} on {} must be a list", tr.TransitionKey, node.Name());
                continue;
            }
            for (const auto& target : t["port"]) {
                // A target that is not a string is treated like an unknown name; the remaining
                // targets are still connected.
                GameStateNode* to = target.is_string() ? Find(target.get<std::string>()) : nullptr;
                if (!to) {
                    Engine::Log::Error("Game-state graph: {} on {} leads to an unknown state {}", node.Name(),
                                       node.Transitions().back().TransitionKey, target.dump());
                    continue;
                }
                node.Connect(port, *to);
            }
        }
    }
    // A missing or unknown start state leaves the nodes loaded but _current null, and
    // GameStateHandler then refuses to run the graph.
    if (json.contains("_current") && json["_current"].is_string()) {
        _current = Find(json["_current"].get<std::string>());
        if (!_current) Engine::Log::Error("Game-state graph: unknown start state {}", json["_current"].get<std::string>());
    } else {
        Engine::Log::Error("Game-state graph: no start state");
    }
}

// Produces the form Read accepts, with links stored as state names. Output points beyond the
// transition table are not written.
Engine::Json GameStateGraph::Write() const {
    Engine::Json nodes = Engine::Json::array();
    for (auto& n : _nodes) {
        Engine::Json transitions = Engine::Json::array();
        for (size_t i = 0; i < n->Transitions().size(); ++i) {
            const auto& t = n->Transitions()[i];
            Engine::Json entry = {{"TransitionKey", t.TransitionKey}, {"TypeName", t.TypeName}};
            // False and zero values are left out to keep the asset short.
            if (t.CustomKey) entry["CustomKey"] = true;
            if (t.TypeID) entry["TypeID"] = t.TypeID;
            if (t.AssemblyID) entry["AssemblyID"] = t.AssemblyID;
            Engine::Json port = Engine::Json::array();
            if (i < n->Outputs().size())
                for (auto* target : n->Outputs()[i].connections) port.push_back(target->Name());
            entry["port"] = std::move(port);
            transitions.push_back(std::move(entry));
        }
        nodes.push_back({{"name", n->Name()}, {"transitions", std::move(transitions)}});
    }
    Engine::Json out = {{"$type", "TQ.GameStates.GameStateGraph"}, {"nodes", std::move(nodes)}};
    if (_current) out["_current"] = _current->Name();
    return out;
}

}  // namespace TQ::GameStates

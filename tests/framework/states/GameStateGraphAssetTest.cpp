// Walks the shipped game-state graph: every reachable state must answer every key of
// every transition source, one raise must move the state by exactly one edge (the graph
// must not lean on a raise travelling on through a second node), and the main routes of
// play must lead where the game expects.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "FakeSource.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "framework/GameStateSystem/GameStateGraph.h"

using namespace TQ::GameStates;
using StatesTest::FakeSource;

namespace {

// Who may raise which key: the transition sources of the game and their keys.
const std::map<std::string, std::vector<std::string>>& KeysBySource() {
    // Built on the first call and kept for the whole run, so references and iterators into it stay
    // valid between calls. A key alone does not identify its source: plan_mode_on and
    // plan_mode_off belong to three of them.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"TQ.GameStates.MenuStateTransition", {"open_menu", "close_menu"}},
        {"TQ.Gameplay.Planet.CountryHandler", {"battle_applying"}},
        {"TQ.Gameplay.Controllers.BattleHandler", {"start"}},
        {"TQ.Gameplay.Controllers.OrblingDragCollector", {"plan_mode_on", "plan_mode_off"}},
        {"TQ.Gameplay.Controllers.PlayerBattleHandler", {"plan_mode_on", "plan_mode_off"}},
        {"TQ.Gameplay.Controllers.GameModeController", {"plan_mode_on", "plan_mode_off"}},
        {"TQ.Gameplay.Controllers.NukeController", {"nuke_selection_on", "nuke_selection_off"}},
        {"TQ.Gameplay.Controllers.PlayerCountryHandler", {"first_approve", "load"}},
        {"TQ.Gameplay.Cutscenes.CutsceneSystem",
         {"empty", "fight_start", "fight_stop", "fight_start_animation", "fight_stop_animation", "inspection_start",
          "inspection_stop", "inspection_start_animation", "inspection_stop_animation", "nuke_start", "nuke_stop",
          "nuke_start_animation", "nuke_stop_animation"}},
        {"TQ.Offers.OfferSystem", {"offer_request", "offer_closed"}},
        {"TQ.Gameplay.Tutorial.TutorialSystem", {"tutorial_start", "tutorial_finish"}},
    };
    return table;
}

class ShippedGraph : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        // The graph is read once per test and stays in its start state; tests that raise keys work
        // on copies made by Start.
        auto json = Engine::Assets::LoadJson("GameStates/GameStateGraph");
        ASSERT_TRUE(json.has_value());
        Engine::LogCapture log;
        _asset.Read(*json);
        // The message is put together only when the check fails, so front() is not called on an
        // empty log.
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Lines().front().text;
        ASSERT_NE(_asset.Current(), nullptr);
    }

    // A fresh copy sitting in `state`, bound to one fake source per class.
    struct Run {
        std::unique_ptr<GameStateGraph> graph;
        std::map<std::string, std::unique_ptr<FakeSource>> sources;
        std::vector<std::string> changes;
    };
    Run Start(const std::string& state) const {
        Run run;
        // A copy keeps moves made in one run from showing in the asset or in another run.
        run.graph = _asset.Copy();
        std::vector<IGameStateTransition*> list;
        std::vector<std::string> names;
        for (auto& [name, keys] : KeysBySource()) {
            // The run owns the sources, while the graph is handed plain pointers to them. Both
            // lists are filled in the same step, so the source at an index goes with the class
            // name at that index.
            auto& s = run.sources[name] = std::make_unique<FakeSource>(keys);
            list.push_back(s.get());
            names.push_back(name);
        }
        run.graph->InitializeTransitions(list, names);
        run.graph->SetCurrent(run.graph->Find(state));
        auto* changes = &run.changes;
        // Added after SetCurrent, so placing the graph in its first state is not counted as a
        // change.
        run.graph->OnStateChanged.Add([changes](GameStateNode* n) { changes->push_back(n->Name()); });
        return run;
    }

    // The state the first transition with this key leads to, or "" when none.
    static std::string EdgeTarget(const GameStateNode& node, const std::string& key) {
        // Transitions and outputs are matched by position: transition 2 leads to the first
        // connection of output 2. Only the key is compared, not the source. A transition without a
        // connected output gives "" just like a missing one.
        for (size_t i = 0; i < node.Transitions().size(); ++i)
            if (node.Transitions()[i].TransitionKey == key)
                return i < node.Outputs().size() && !node.Outputs()[i].connections.empty()
                           ? node.Outputs()[i].connections.front()->Name()
                           : "";
        return "";
    }

    GameStateGraph _asset;
};

}  // namespace

TEST_F(ShippedGraph, EveryReachableStateAnswersEveryKeyByOneEdge) {
    // A state is entered in this set at the moment it is queued, so it is walked once, however
    // many edges lead to it.
    std::set<std::string> reached{_asset.Current()->Name()};
    std::deque<std::string> open{_asset.Current()->Name()};
    while (!open.empty()) {
        // Taken as a copy, because pop_front destroys the element.
        std::string state = open.front();
        open.pop_front();
        for (auto& [source, keys] : KeysBySource()) {
            for (const auto& key : keys) {
                // Every key gets a fresh run from the same state; otherwise the second key would
                // be tried from wherever the first had led.
                Run run = Start(state);
                std::string edge = EdgeTarget(*run.graph->Find(state), key);
                // Begins after Start, so only warnings caused by the raise are counted.
                Engine::LogCapture log;
                run.sources[source]->Raise(key, StatesTest::SubState("store"));
                EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0)
                    << state << " cannot answer " << key << " from " << source;
                std::string now = run.graph->Current()->Name();
                // If the edge leads from A to B and B passed the same raise on to C, the graph
                // would stand in C while the edge says B. A missing edge gives "" and fails as
                // well, as no state stands for it.
                EXPECT_EQ(now, edge) << state << " + " << key << " from " << source << " travelled on";
                // No change is fine too, for a key the state answers by staying where it is.
                EXPECT_LE(run.changes.size(), 1u) << state << " + " << key;
                // The state reached answers the same key by staying, so node order never matters.
                run.changes.clear();
                run.sources[source]->Raise(key);
                EXPECT_EQ(run.graph->Current()->Name(), now) << now << " does not hold on a repeated " << key;
                // insert reports true just for a name not seen before, so the queue runs dry once
                // no new state turns up.
                if (reached.insert(now).second) open.push_back(now);
            }
        }
    }
    // The walk found each name once, so equal counts mean that every node of the graph was
    // reached.
    EXPECT_EQ(reached.size(), _asset.Nodes().size()) << "some states cannot be reached from the start";
}

TEST_F(ShippedGraph, EveryTransitionNamesASourceThatDeclaresItsKey) {
    for (auto& node : _asset.Nodes()) {
        // EdgeTarget matches the two lists by position, which works only while they are equally
        // long.
        ASSERT_EQ(node->Transitions().size(), node->Outputs().size()) << node->Name();
        for (auto& t : node->Transitions()) {
            auto it = KeysBySource().find(t.TypeName);
            // Fatal, because the next check reads through the iterator.
            ASSERT_NE(it, KeysBySource().end()) << node->Name() << ": unknown source " << t.TypeName;
            EXPECT_NE(std::find(it->second.begin(), it->second.end(), t.TransitionKey), it->second.end())
                << node->Name() << ": " << t.TypeName << " does not raise " << t.TransitionKey;
        }
    }
}

TEST_F(ShippedGraph, SourceNamesMatchTheRegisteredClasses) {
    // A source registered under another namespace would never be bound.
    for (auto& [name, keys] : KeysBySource()) {
        // Keeps what follows the last dot: "TQ.Offers.OfferSystem" becomes "OfferSystem". The
        // registry is then searched by short name, so a class that moved to another namespace is
        // still found and its full name compared. A name with no registered class is passed over.
        std::string shortName = name.substr(name.rfind('.') + 1);
        for (const auto* type : Engine::TypeRegistry::Instance().All()) {
            if (type->shortName != shortName) continue;
            EXPECT_EQ(type->fullName, name) << "the graph names " << name;
        }
    }
}

TEST_F(ShippedGraph, RoutesOfPlay) {
    struct Step {
        const char* source;
        const char* key;
    };
    const char* menu = "TQ.GameStates.MenuStateTransition";
    const char* player = "TQ.Gameplay.Controllers.PlayerCountryHandler";
    const char* country = "TQ.Gameplay.Planet.CountryHandler";
    const char* cut = "TQ.Gameplay.Cutscenes.CutsceneSystem";
    const char* mode = "TQ.Gameplay.Controllers.GameModeController";
    const char* drag = "TQ.Gameplay.Controllers.OrblingDragCollector";
    const char* nuke = "TQ.Gameplay.Controllers.NukeController";
    const char* offer = "TQ.Offers.OfferSystem";
    const char* tutorial = "TQ.Gameplay.Tutorial.TutorialSystem";
    // Step i must lead to state i. The state carries over from step to step, so a route also
    // checks what a key means after the ones before it.
    struct Route {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> states;  // the state after each step
    };
    // Some answers depend on what is still open. In the offer route, offer_closed leads from
    // OfferMenu to Menu, because the dialog is still there, and close_menu then leads to Idle. In
    // the tutorial route, plan_mode_off leads to Idle and not back to Tutorial, so tutorial_start
    // is raised a second time.
    const std::vector<Route> routes = {
        {"saved game", {{player, "load"}}, {"Idle"}},
        {"first start with the start tutorial",
         {{menu, "open_menu"}, {tutorial, "tutorial_start"}, {player, "first_approve"}, {menu, "close_menu"},
          {tutorial, "tutorial_finish"}},
         {"CountryChoiceMenu", "TutorialMenu", "TutorialMenu", "Tutorial", "Idle"}},
        {"dialog over idle play", {{player, "load"}, {menu, "open_menu"}, {menu, "open_menu"}, {menu, "close_menu"}},
         {"Idle", "Menu", "Menu", "Idle"}},
        {"conquest with a fight", {{player, "load"}, {country, "battle_applying"}, {cut, "fight_start"}, {cut, "fight_stop"}},
         {"Idle", "BattleApplying", "FightCutscene", "Idle"}},
        {"conquest without a cut-scene", {{player, "load"}, {country, "battle_applying"}, {cut, "empty"}},
         {"Idle", "BattleApplying", "Idle"}},
        {"win panel shown before the fight stops",
         {{player, "load"}, {country, "battle_applying"}, {cut, "fight_start"}, {cut, "fight_stop"}, {menu, "open_menu"},
          {menu, "close_menu"}},
         {"Idle", "BattleApplying", "FightCutscene", "Idle", "Menu", "Idle"}},
        {"plan mode with a dialog",
         {{player, "load"}, {mode, "plan_mode_on"}, {menu, "open_menu"}, {menu, "close_menu"}, {drag, "plan_mode_off"}},
         {"Idle", "PlanMode", "PlanModeMenu", "PlanMode", "Idle"}},
        {"side fight during plan mode",
         {{player, "load"}, {drag, "plan_mode_on"}, {country, "battle_applying"}, {cut, "fight_start_animation"},
          {cut, "fight_stop_animation"}, {drag, "plan_mode_off"}},
         {"Idle", "PlanMode", "PlanMode", "PlanMode", "PlanMode", "Idle"}},
        {"nuke bought with an ad, then struck",
         {{player, "load"}, {menu, "open_menu"}, {nuke, "nuke_selection_on"}, {menu, "close_menu"},
          {country, "battle_applying"}, {cut, "nuke_start"}, {cut, "empty"}, {cut, "nuke_stop"}},
         {"Idle", "Menu", "NukeSelectionMenu", "NukeSelection", "NukeSelection", "NukeCutscene", "NukeCutscene", "Idle"}},
        {"nuke selection cancelled", {{player, "load"}, {nuke, "nuke_selection_on"}, {nuke, "nuke_selection_off"}},
         {"Idle", "NukeSelection", "Idle"}},
        {"offer with its reward list",
         {{player, "load"}, {offer, "offer_request"}, {menu, "open_menu"}, {offer, "offer_closed"}, {menu, "close_menu"}},
         {"Idle", "Offer", "OfferMenu", "Menu", "Idle"}},
        {"inspection flight", {{player, "load"}, {cut, "inspection_start"}, {cut, "inspection_stop"}},
         {"Idle", "InspectionCutscene", "Idle"}},
        {"tutorial that plans an attack",
         {{player, "load"}, {tutorial, "tutorial_start"}, {mode, "plan_mode_on"}, {mode, "plan_mode_off"},
          {tutorial, "tutorial_start"}, {tutorial, "tutorial_finish"}},
         {"Idle", "Tutorial", "PlanMode", "Idle", "Tutorial", "Idle"}},
    };
    for (const auto& route : routes) {
        // Every route begins in the graph's own start state with a fresh copy, so their order in
        // the table does not matter.
        Run run = Start(_asset.Current()->Name());
        // Checked first because the loop reads both lists with the same index.
        ASSERT_EQ(route.steps.size(), route.states.size()) << route.name;
        for (size_t i = 0; i < route.steps.size(); ++i) {
            run.sources[route.steps[i].source]->Raise(route.steps[i].key);
            EXPECT_EQ(run.graph->Current()->Name(), route.states[i]) << route.name << ", step " << i;
        }
    }
}

// Rules of the state graph itself: which transition a raise follows, what it reports
// when it cannot follow one, and what a deep copy shares with its asset.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "FakeSource.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "framework/GameStateSystem/GameStateGraph.h"

using namespace TQ::GameStates;
using StatesTest::FakeSource;

namespace {

// A transition's TypeName must match one of these for its node to hear the source registered under
// it. InitializeTransitions takes the sources and their names as two lists in the same order.
const char* kSource = "Test.Source";
const char* kOther = "Test.Other";

// Only the key, type name and defaults are filled in; the transition says nothing about its
// target, which Wire adds through the output point.
GameStateNode::Transition T(const char* key, const char* source = kSource) {
    GameStateNode::Transition t;
    t.TransitionKey = key;
    t.TypeName = source;
    return t;
}

// Adds a transition on `from` and, when `to` is given, connects it.
void Wire(GameStateNode& from, const char* key, GameStateNode* to, const char* source = kSource) {
    // Adding a transition also adds its output point, so the new point is the last one and Connect
    // can address it by size minus one. Connecting first would hit the previous point. With a null
    // target the point stays loose.
    from.AddTransition(T(key, source));
    if (to) from.Connect(from.Outputs().size() - 1, *to);
}

// Keeps the names of entered states in order. The callback holds this object's address, so the
// object must stay alive and in place while the graph can still report changes.
struct Changes {
    std::vector<std::string> names;
    void Watch(GameStateGraph& g) {
        g.OnStateChanged.Add([this](GameStateNode* n) { names.push_back(n->Name()); });
    }
};

}  // namespace

TEST(GameStateGraph, FollowsTheFirstTransitionWithTheKeyAndCarriesItsData) {
    GameStateGraph g;
    auto& a = g.AddNode("A");
    auto& b = g.AddNode("B");
    auto& c = g.AddNode("C");
    Wire(a, "go", &b);
    // Both transitions answer "go"; B was wired first, so C must not be reached.
    Wire(a, "go", &c);
    g.SetCurrent(&a);
    FakeSource src;
    g.InitializeTransitions({&src}, {kSource});
    // Watching begins after SetCurrent, so the list holds only what the raise causes.
    Changes ch;
    ch.Watch(g);

    src.Raise("go", StatesTest::SubState("store"));
    EXPECT_EQ(g.Current(), &b);
    ASSERT_TRUE(b.StateData());
    EXPECT_EQ(b.StateData()->at("sub_state"), "store");
    EXPECT_EQ(ch.names, std::vector<std::string>{"B"});
}

TEST(GameStateGraph, UnknownKeyAndUnconnectedPointWarnAndStay) {
    struct Case {
        const char* key;
        const char* warning;
    };
    // "nope" has no entry in A's table at all, while "loose" has an entry whose point leads
    // nowhere. Each case builds its own graph, so neither can inherit a state or a subscription
    // from the other.
    for (Case c : {Case{"nope", "Doesn't have port!"}, Case{"loose", "Node isn't connected"}}) {
        GameStateGraph g;
        auto& a = g.AddNode("A");
        auto& b = g.AddNode("B");
        Wire(a, "go", &b);
        Wire(a, "loose", nullptr);
        g.SetCurrent(&a);
        FakeSource src;
        g.InitializeTransitions({&src}, {kSource});
        Engine::LogCapture log;
        src.Raise(c.key);
        EXPECT_EQ(g.Current(), &a) << c.key;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning)) << c.key;
    }
}

TEST(GameStateGraph, SourcesSubscribeNodesButDoNotChooseTheTransition) {
    GameStateGraph g;
    auto& a = g.AddNode("A");
    auto& b = g.AddNode("B");
    auto& c = g.AddNode("C");
    Wire(a, "go", &b);          // named for the first source
    Wire(a, "hop", &c, kOther);  // subscribes A to the other source as well
    Wire(b, "back", &a);
    g.SetCurrent(&b);
    FakeSource src, other;
    g.InitializeTransitions({&src, &other}, {kSource, kOther});
    Engine::LogCapture log;

    // B's only transition names the first source, so B was never subscribed to this one. That is
    // why no warning appears, unlike the unknown key further down, which B does hear.
    other.Raise("back");  // B does not listen to the other source: ignored without a word
    EXPECT_EQ(g.Current(), &b);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

    src.Raise("back");
    // "back" has moved the graph from B to A. A's "go" names the first source, yet A also hears
    // the second one through its "hop" entry, so "go" from there leads to B.
    other.Raise("go");  // A listens to both; the key alone picks the transition
    EXPECT_EQ(g.Current(), &b);

    src.Raise("hop");  // B listens to the first source but has no such key
    EXPECT_EQ(g.Current(), &b);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Doesn't have port!"));
}

// Raising a key that leads back to the same node still counts as a transition for the data, but
// not for OnStateChanged: the listener list stays empty while the data goes from "store" to
// "skins".
TEST(GameStateGraph, SelfConnectionReplacesDataWithoutAChangeEvent) {
    GameStateGraph g;
    auto& menu = g.AddNode("Menu");
    Wire(menu, "open_menu", &menu);
    g.SetCurrent(&menu);
    FakeSource src;
    g.InitializeTransitions({&src}, {kSource});
    Changes ch;
    ch.Watch(g);
    src.Raise("open_menu", StatesTest::SubState("store"));
    src.Raise("open_menu", StatesTest::SubState("skins"));
    EXPECT_TRUE(ch.names.empty());
    EXPECT_EQ(menu.StateData()->at("sub_state"), "skins");
    // A raise without data clears what the previous one left; old data is not kept.
    src.Raise("open_menu");
    EXPECT_EQ(menu.StateData(), nullptr);
}

TEST(GameStateGraph, OneRaiseMovesTwiceWhenTheTargetComesLaterAndAnswersTheSameKey) {
    GameStateGraph g;
    auto& a = g.AddNode("A");
    auto& b = g.AddNode("B");
    auto& c = g.AddNode("C");
    // Node order matters here. A is added before B, so while one raise is being delivered A moves
    // the graph to B, then B's turn comes, it finds itself current and moves on to C. Both moves
    // are reported.
    Wire(a, "go", &b);
    Wire(b, "go", &c);
    g.SetCurrent(&a);
    FakeSource src;
    g.InitializeTransitions({&src}, {kSource});
    Changes ch;
    ch.Watch(g);
    src.Raise("go");
    EXPECT_EQ(g.Current(), &c);
    EXPECT_EQ(ch.names, (std::vector<std::string>{"B", "C"}));
}

TEST(GameStateGraph, ListenerRaisingDuringAChangeIsProcessedAtOnce) {
    GameStateGraph g;
    auto& a = g.AddNode("A");
    auto& b = g.AddNode("B");
    auto& c = g.AddNode("C");
    Wire(a, "go", &b);
    Wire(b, "next", &c);
    g.SetCurrent(&a);
    FakeSource src;
    g.InitializeTransitions({&src}, {kSource});
    std::vector<std::string> seenByLater;
    // This listener must be added before the recording one. It raises "next" from inside the
    // report of B, so the move to C is complete before the recorder hears of B.
    g.OnStateChanged.Add([&](GameStateNode* n) {
        if (n->Name() == "B") src.Raise("next");
    });
    // Records the reported node and the graph's current node side by side, because the two differ
    // once a nested change has happened.
    g.OnStateChanged.Add([&](GameStateNode* n) { seenByLater.push_back(n->Name() + "@" + g.Current()->Name()); });
    src.Raise("go");
    EXPECT_EQ(g.Current(), &c);
    // The later listener hears the inner change first and then the outer one, both at C.
    EXPECT_EQ(seenByLater, (std::vector<std::string>{"C@C", "B@C"}));
}

TEST(GameStateGraph, CopyIsDeepAndKeepsTheCurrentIndex) {
    GameStateGraph g;
    auto& a = g.AddNode("A");
    auto& b = g.AddNode("B");
    Wire(a, "go", &b);
    Wire(b, "back", &a);
    b.AddOutputPort();  // an editor point beyond the table
    g.SetCurrent(&b);

    auto copy = g.Copy();
    ASSERT_EQ(copy->StateNames(), (std::vector<std::string>{"A", "B"}));
    GameStateNode* ca = copy->Find("A");
    GameStateNode* cb = copy->Find("B");
    // The current node must be the copy's own B, not the original's address. The same holds for
    // the connections checked below, in both directions.
    EXPECT_EQ(copy->Current(), cb);
    EXPECT_EQ(ca->Outputs()[0].connections.front(), cb);
    EXPECT_EQ(cb->Outputs()[0].connections.front(), ca);
    // One point belongs to "back" and one was added by hand, so a copy that rebuilt points from
    // the transitions alone would give 1.
    EXPECT_EQ(cb->Outputs().size(), 2u);
    EXPECT_EQ(cb->Input().connections, std::vector<GameStateNode*>{ca});

    FakeSource src;
    copy->InitializeTransitions({&src}, {kSource});
    // Only the copy is subscribed, so the raise moves it from B to A and leaves the original at B
    // with no data on its A.
    src.Raise("back", StatesTest::SubState("x"));
    EXPECT_EQ(copy->Current(), ca);
    EXPECT_EQ(g.Current(), &b);
    EXPECT_EQ(a.StateData(), nullptr);
}

TEST(GameStateGraph, DestroyedCopyIgnoresLaterRaises) {
    // The source is declared outside the block so that it outlives the graph and still has
    // something to raise afterwards.
    FakeSource src;
    {
        GameStateGraph g;
        auto& a = g.AddNode("A");
        Wire(a, "go", &a);
        g.SetCurrent(&a);
        g.InitializeTransitions({&src}, {kSource});
    }
    src.Raise("go");  // must not touch the freed graph
    SUCCEED();
}

TEST(GameStateGraph, RemoveLastOutputPortDropsItsConnections) {
    GameStateGraph g;
    auto& a = g.AddNode("A");
    auto& b = g.AddNode("B");
    Wire(a, "go", &b);
    // Removes the point and the matching entry in B's input, but leaves "go" in A's transitions.
    // The later raise therefore reports a missing port, the same message as for an unknown key.
    a.RemoveLastOutputPort();
    EXPECT_TRUE(a.Outputs().empty());
    EXPECT_TRUE(b.Input().connections.empty());
    g.SetCurrent(&a);
    FakeSource src;
    g.InitializeTransitions({&src}, {kSource});
    Engine::LogCapture log;
    src.Raise("go");  // the transition is left without its point
    EXPECT_TRUE(log.Contains("Doesn't have port!"));
}

TEST(GameStateGraph, ReadsAndWritesTheAssetForm) {
    // The text holds one sound link, one empty port list, one target that does not exist and a
    // second state named A. Reading keeps going past the last two and logs each.
    Engine::Json json = Engine::Json::parse(R"({
        "_current": "B",
        "nodes": [
          {"name": "A", "transitions": [{"TransitionKey": "go", "TypeName": "Test.Source", "port": ["B"]}]},
          {"name": "B", "transitions": [{"TransitionKey": "x_start", "TypeName": "Test.Source", "CustomKey": true, "port": []},
                                        {"TransitionKey": "bad", "TypeName": "Test.Source", "port": ["Nowhere"]}]},
          {"name": "A"}
        ]})");
    Engine::LogCapture log;
    GameStateGraph g;
    g.Read(json);
    EXPECT_EQ(g.StateNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(log.Contains("duplicate state A"));
    EXPECT_TRUE(log.Contains("unknown state \"Nowhere\""));
    ASSERT_EQ(g.Current(), g.Find("B"));
    const auto& tb = g.Find("B")->Transitions();
    // The transition with the unknown target stays in the table; only its connection is dropped.
    ASSERT_EQ(tb.size(), 2u);
    EXPECT_TRUE(tb[0].CustomKey);
    EXPECT_TRUE(g.Find("B")->Outputs()[0].connections.empty());

    GameStateGraph again;
    // Written forms are compared with each other, not with the text above, since the duplicate
    // state and the bad target do not survive the first read.
    again.Read(g.Write());
    EXPECT_EQ(again.Write(), g.Write());
}

TEST(GameStateGraph, GraphWithoutStartStateIsReported) {
    Engine::LogCapture log;
    GameStateGraph g;
    // Without "_current" no node is picked as a fallback, not even when there is just one.
    g.Read(Engine::Json::parse(R"({"nodes": [{"name": "A"}]})"));
    EXPECT_EQ(g.Current(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no start state"));
}

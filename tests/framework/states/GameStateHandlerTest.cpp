// The state handler and the menu source inside a booted scene: binding across hosts, the
// start announcement, the menu keys one frame after panels change, and the debug label.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Label.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/GameStateSystem/GameStateHandlerDebug.h"
#include "framework/GameStateSystem/MenuStateTransition.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"
#include "framework/UI/ConfirmationPanel/InformationPanel.h"

using namespace TQ::GameStates;
using Engine::Json;

namespace StatesTest {

// Records the state names it hears from the handler, subscribing at its own turn.
class Listener : public Engine::Object, public IEntityComponentInit {
public:
    // Subscribing happens only here, so the component's place in the host's list decides what it
    // hears: ahead of the handler it gets the start announcement, behind it only later changes.
    void Initialize(EntitySystem& host) override {
        host.GetEntityComponent<GameStateHandler>(true)->OnGameStateChanged.Add(
            [this](const std::string& s) { heard.push_back(s); });
    }
    std::vector<std::string> heard;
};
// Two distinct types with the same behaviour, so that one host can hold both and
// GetEntityComponent can tell them apart.
class EarlyListener : public Listener {};
class LateListener : public Listener {};

// A source whose raises the test controls. TransitionKeys lists only "go", but Raise passes on
// whatever key it is given, which lets a test send one that no state knows.
class Raiser : public Engine::Object, public IEntityComponent, public IGameStateTransition {
public:
    TransitionEvent& OnTransition() override { return _event; }
    std::vector<std::string> TransitionKeys() const override { return {"go"}; }
    void Raise(const std::string& key, StateData data = nullptr) { _event(key, data); }

private:
    TransitionEvent _event;
};

}  // namespace StatesTest

// The quoted names are what the scene data puts in "$type", and a transition's TypeName uses the
// same name to pick its source, as TestGraph does with StatesTest.Raiser. Renaming one side breaks
// the other.
ENGINE_TYPE(StatesTest::EarlyListener, "StatesTest.EarlyListener", IEntityComponentInit);
ENGINE_TYPE(StatesTest::LateListener, "StatesTest.LateListener", IEntityComponentInit);
ENGINE_TYPE(StatesTest::Raiser, "StatesTest.Raiser", IEntityComponent, TQ::GameStates::IGameStateTransition);

namespace {

struct Raise {
    std::string key;
    StateData data;
};

// The order of calls is Load, then any adjustment of the handler, then Boot, then WatchMenu if
// raises are to be recorded, then Frame for each step. Load leaves the boot object inactive, so
// nothing is announced until Boot switches it on.
class BootedScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    }

    // UI (container with both dialogs and the debug element), the UI service, the hosts
    // given, and the boot object (left switched off so a test can adjust things first).
    void Load(Json hostComponents, Json secondHostComponents = Json::array(), bool debugElement = true) {
        // The second confirmation dialog sits under an inactive parent and has its own name, so
        // its path differs from the visible one. With the two visible dialogs that makes three
        // panels for the menu source to watch.
        Json uiChildren = Json::array({{{"$template", "UI/Panels/ConfirmationPanel"}},
                                       {{"$template", "UI/Panels/InformationPanel"}},
                                       {{"name", "Hidden"}, {"active", false},
                                        {"components", Json::array({{{"$type", "Engine.RectTransform"}}})},
                                        {"children", Json::array({{{"$template", "UI/Panels/ConfirmationPanel"},
                                                                   {"name", "HiddenConfirmation"}}})}}});
        // Built separately so that a test can leave it out and see how the debug component copes
        // without it.
        if (debugElement)
            uiChildren.push_back(Json::parse(R"({"name": "DebugGameState",
                "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"},
                               {"$type": "TQ.UI.ButtonWidget", "_elementName": "DebugGameState"}],
                "children": [{"name": "Text", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]}]})"));
        // The boot object lists UI first, then States, then More. The binding test depends on More
        // coming after States, because its source must be found although the handler's host is
        // initialised earlier.
        Json scene = {
            {"name", "StatesTest"},
            {"objects",
             Json::array({
                 {{"name", "UI"},
                  {"components", Json::array({{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Canvas"}},
                                              {{"$type", "TQ.UI.UIContainer"}}})},
                  {"children", uiChildren}},
                 {{"name", "Systems"},
                  {"components", Json::array({{{"$type", "TQ.UI.UIService"}, {"_basicContainers", Json::array({{{"$ref", "UI"}}})}}})}},
                 {{"name", "States"},
                  {"components", Json::array({{{"$type", "EntitySystem"}, {"_componentsList", hostComponents}}})}},
                 {{"name", "More"},
                  {"components", Json::array({{{"$type", "EntitySystem"}, {"_componentsList", secondHostComponents}}})}},
                 {{"name", "Boot"},
                  {"active", false},
                  {"components",
                   Json::array({{{"$type", "SystemHandler"},
                                 {"_systems", Json::array({{{"_name", "UI"}, {"_objectHandler", {{"$ref", "Systems"}}}},
                                                           {{"_name", "States"}, {"_objectHandler", {{"$ref", "States"}}}},
                                                           {{"_name", "More"}, {"_objectHandler", {{"$ref", "More"}}}}})}}})}},
             })}};
        ASSERT_TRUE(rt.LoadSceneNow(scene, "StatesTest"));
    }
    // The second argument lets Find return an inactive object, which Boot still is at this point.
    void Boot() { rt.Find("Boot", true)->SetActive(true); }
    // Dereferences without a check, so the named object must exist and carry an EntitySystem. The
    // same goes for Handler, which needs a handler in the States list.
    EntitySystem& Host(const char* name = "States") { return *rt.Find(name, true)->GetComponent<EntitySystem>(); }
    GameStateHandler& Handler() { return *Host().GetEntityComponent<GameStateHandler>(); }
    // Looks among inactive objects too, since dialogs are closed for much of a test. Returns null
    // when the path leads nowhere.
    template <class T>
    T* Panel(const char* path) {
        auto* o = rt.Find(path, true);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Records what the menu source raises.
    void WatchMenu() {
        // Listens on the same event the handler is bound to, so it sees the raw keys, including
        // those that do not change the state. Raises from before this call are not recorded.
        Host().GetEntityComponent<MenuStateTransition>()->OnTransition().Add(
            [this](const std::string& k, const StateData& d) { raises.push_back({k, d}); });
    }
    void Frame() { rt.Step(1.0 / 60); }

    Engine::Runtime rt;
    std::vector<Raise> raises;
};

// "Next" answers "go" with a link to itself. If the one raise reaches Next after the move from
// Start, it stays there and no second change is reported, so a later listener hears Next just
// once.
std::shared_ptr<GameStateGraph> TestGraph() {
    auto g = std::make_shared<GameStateGraph>();
    g->Read(Json::parse(R"({"_current": "Start", "nodes": [
        {"name": "Start", "transitions": [{"TransitionKey": "go", "TypeName": "StatesTest.Raiser", "port": ["Next"]}]},
        {"name": "Next", "transitions": [{"TransitionKey": "go", "TypeName": "StatesTest.Raiser", "port": ["Next"]}]}]})"));
    return g;
}

// Keeps the order of the names, which is the order the host gets them in. The handler also
// receives the path of the real graph asset, and the debug component has its switch turned on.
Json Components(std::initializer_list<const char*> types) {
    Json list = Json::array();
    for (const char* t : types) {
        Json c = {{"$type", t}};
        if (std::string(t) == "TQ.GameStates.GameStateHandler") c["_stateGraph"] = "GameStates/GameStateGraph";
        if (std::string(t) == "TQ.GameStates.GameStateHandlerDebug") c["_debug"] = true;
        list.push_back(c);
    }
    return list;
}

}  // namespace

TEST_F(BootedScene, BindsSourcesOfEveryHostAndAnnouncesTheStartOnlyToEarlierListeners) {
    Load(Components({"StatesTest.EarlyListener", "TQ.GameStates.GameStateHandler", "StatesTest.LateListener"}),
         Components({"StatesTest.Raiser"}));
    // Must happen between Load and Boot: it replaces the graph named in the scene before the start
    // state is taken from it and announced.
    Handler().SetStateGraph(TestGraph());
    Boot();
    auto* early = Host().GetEntityComponent<StatesTest::EarlyListener>();
    auto* late = Host().GetEntityComponent<StatesTest::LateListener>();
    EXPECT_EQ(Handler().CurrentState(), "Start");
    EXPECT_EQ(Handler().CurrentStateData(), nullptr);
    // The early listener was initialised ahead of the handler and was already subscribed when the
    // start was announced. The late one subscribed afterwards and has heard nothing so far.
    EXPECT_EQ(early->heard, std::vector<std::string>{"Start"});
    EXPECT_TRUE(late->heard.empty());

    // The source sits on a host initialised after the handler; it is bound all the same.
    auto* raiser = Host("More").GetEntityComponent<StatesTest::Raiser>();
    raiser->Raise("go", std::make_shared<StateDataMap>(StateDataMap{{"sub_state", "store"}}));
    EXPECT_EQ(Handler().CurrentState(), "Next");
    ASSERT_TRUE(Handler().CurrentStateData());
    EXPECT_EQ(Handler().CurrentStateData()->at("sub_state"), "store");
    EXPECT_EQ(late->heard, std::vector<std::string>{"Next"});

    Engine::LogCapture log;
    raiser->Raise("unknown");
    EXPECT_EQ(Handler().CurrentState(), "Next");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Doesn't have port!"));
    // The asset itself never moves.
    EXPECT_EQ(Handler().StateGraph()->Current()->Name(), "Start");
}

TEST_F(BootedScene, DialogOpensTheMenuStateOneFrameLaterAndClosingItLeavesIt) {
    Load(Components({"TQ.GameStates.GameStateHandler", "TQ.GameStates.MenuStateTransition"}));
    Boot();
    WatchMenu();
    // This test runs on the real graph asset, so the state names here must match it.
    ASSERT_EQ(Handler().CurrentState(), "CountryChoice");
    auto* dialog = Panel<TQ::UI::ConfirmationPanel>("UI/ConfirmationPanel");
    ASSERT_TRUE(dialog);

    dialog->Show("Choose this country?", "YES", nullptr, nullptr);
    // Showing the dialog only marks a change; the menu source decides on the next step. Until then
    // there is neither a raise nor a state change.
    EXPECT_TRUE(raises.empty());
    EXPECT_EQ(Handler().CurrentState(), "CountryChoice");
    Frame();
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(raises[0].key, "open_menu");
    ASSERT_TRUE(raises[0].data);
    EXPECT_EQ(*raises[0].data, (StateDataMap{{"sub_state", "confirmation_panel"}}));
    EXPECT_EQ(Handler().CurrentState(), "CountryChoiceMenu");
    EXPECT_EQ(Handler().CurrentStateData()->at("sub_state"), "confirmation_panel");

    // Confirming closes the dialog as well, which is the change that the following frame turns
    // into "close_menu".
    dialog->Confirm();
    Frame();
    ASSERT_EQ(raises.size(), 2u);
    EXPECT_EQ(raises[1].key, "close_menu");
    EXPECT_EQ(raises[1].data, nullptr);
    EXPECT_EQ(Handler().CurrentState(), "CountryChoice");
    Frame();
    EXPECT_EQ(raises.size(), 2u);  // no change, no raise
}

TEST_F(BootedScene, ClosingOnePanelWhileAnotherStaysNamesThePanelStillOpen) {
    Load(Components({"TQ.GameStates.GameStateHandler", "TQ.GameStates.MenuStateTransition"}));
    Boot();
    WatchMenu();
    auto* confirmation = Panel<TQ::UI::ConfirmationPanel>("UI/ConfirmationPanel");
    auto* information = Panel<TQ::UI::InformationPanel>("UI/InformationPanel");
    confirmation->Show("a", "YES", nullptr, nullptr);
    Frame();
    information->Show(std::string("b"), "c", nullptr, nullptr);
    Frame();
    // Both panels are open now, and the raise names the one shown last.
    EXPECT_EQ(raises.back().data->at("sub_state"), "information");
    information->Close();
    Frame();
    // The three raises are: confirmation opened, information opened, information closed. The third
    // is again "open_menu" because one panel is still active, and it names that panel.
    ASSERT_EQ(raises.size(), 3u);
    EXPECT_EQ(raises[2].key, "open_menu");
    EXPECT_EQ(raises[2].data->at("sub_state"), "confirmation_panel");
    EXPECT_EQ(Host().GetEntityComponent<MenuStateTransition>()->ActiveMenus(), std::vector<std::string>{"confirmation_panel"});
}

TEST_F(BootedScene, ChangesWithinOneFrameGiveOneRaise) {
    Load(Components({"TQ.GameStates.GameStateHandler", "TQ.GameStates.MenuStateTransition"}));
    Boot();
    WatchMenu();
    auto* confirmation = Panel<TQ::UI::ConfirmationPanel>("UI/ConfirmationPanel");
    auto* information = Panel<TQ::UI::InformationPanel>("UI/InformationPanel");
    information->Show(std::string("b"), "c", nullptr, nullptr);
    Frame();
    // Drops the raise from the setup above, so the count below covers only the two changes that
    // follow.
    raises.clear();
    confirmation->Show("a", "YES", nullptr, nullptr);
    information->Close();
    Frame();
    // The source looks at the panels as they stand when the frame runs. Confirmation is open and
    // information closed by then, so the two changes give one raise naming confirmation.
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(raises[0].key, "open_menu");
    EXPECT_EQ(raises[0].data->at("sub_state"), "confirmation_panel");
    // Open and closed again before the check: one "close_menu".
    raises.clear();
    // Closes the panel left over from the first half; otherwise one would still be open at the
    // check and the key would be "open_menu".
    confirmation->Hide();
    information->Show(std::string("b"), "c", nullptr, nullptr);
    information->Close();
    Frame();
    // A second frame shows that the three changes do not leave another raise waiting.
    Frame();
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(raises[0].key, "close_menu");
}

TEST_F(BootedScene, PanelShownOutsideTheActiveHierarchyIsNotCountedButStillChecks) {
    Load(Components({"TQ.GameStates.GameStateHandler", "TQ.GameStates.MenuStateTransition"}));
    Boot();
    WatchMenu();
    auto* hidden = Panel<TQ::UI::ConfirmationPanel>("UI/Hidden/HiddenConfirmation");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(Host().GetEntityComponent<MenuStateTransition>()->WatchedPanels(), 3u);
    // Showing the panel triggers a check, but its parent is inactive, so it does not count as
    // active. The check finds no open panel and raises "close_menu", although no menu had been
    // opened.
    hidden->Show("x", "YES", nullptr, nullptr);
    Frame();
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(raises[0].key, "close_menu");
    EXPECT_TRUE(Host().GetEntityComponent<MenuStateTransition>()->ActiveMenus().empty());
}

TEST_F(BootedScene, DebugLabelFollowsTheState) {
    Load(Components({"TQ.GameStates.GameStateHandler", "TQ.GameStates.MenuStateTransition",
                     "TQ.GameStates.GameStateHandlerDebug"}));
    Boot();
    auto* element = rt.Find("UI/DebugGameState", true);
    auto* label = element->FindChild("Text")->GetComponent<Engine::Label>();
    // The element is on because Components sets "_debug" for this type.
    EXPECT_TRUE(element->ActiveSelf());
    // The label already holds the start state right after booting, before any change, although the
    // debug component is listed behind the handler.
    EXPECT_EQ(label->Text(), "CountryChoice");
    Panel<TQ::UI::ConfirmationPanel>("UI/ConfirmationPanel")->Show("a", "YES", nullptr, nullptr);
    Frame();
    EXPECT_EQ(label->Text(), "CountryChoiceMenu");
}

TEST_F(BootedScene, DebugLabelWithoutItsElementFailsItsInitialisation) {
    // The last argument leaves the debug element out of the scene; the empty second host is passed
    // only to reach it.
    Load(Components({"TQ.GameStates.GameStateHandler", "TQ.GameStates.GameStateHandlerDebug"}), Json::array(), false);
    // Capturing has to start before Boot, since the error is logged during initialisation.
    Engine::LogCapture log;
    Boot();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "UIElement is missing!"));
}

// The tick switch and the state-bound objects in a host of their own, with the state
// handler announcing its start state before them.
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/GameStateSystem/GameStateGraph.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/GlobalStateObjectHandler.h"
#include "gameplay/Controllers/GlobalTickSystem.h"
#include "gameplay/Services/ScreensServices.h"
#include "engine/core/TypeReflection.h"

using TQ::Gameplay::Controllers::GlobalStateObjectHandler;
using TQ::Gameplay::Controllers::GlobalTickSystem;

namespace {

// The tests ask tickers only for IsTicking() and no test here advances a frame, so Tick() has
// nothing to record and the period of one second plays no part in a result.
class Ticker : public TickableEntity {
public:
    float TickTime() override { return 1.0f; }
    void Tick() override {}
};
// The switch tells tickers apart by their short class name.
class PlaneCreator : public Ticker {};
class IncomeHandler : public Ticker {};

// A component that also implements the panel interface, so it can sit on a scene object listed in
// the state table. Its whole state is the flag open: SetOpenMenu writes it, OpenMenu and
// HasActiveMenus read it back.
class MainPanel : public Engine::Component, public TQ::Gameplay::Services::IMainPanel {
public:
    Engine::Button* NukeButton() const override { return nullptr; }
    Engine::GameObject* NukeAttentionMark() const override { return nullptr; }
    bool OpenMenu() const override { return open; }
    void SetOpenMenu(bool on) override { open = on; }
    bool HasActiveMenus() const override { return open; }
    bool HasAtLeastOne() const override { return false; }
    bool HasAtLeastOneUpgradePanel() const override { return false; }
    void SetNukeTimer(Engine::TimeSpan, bool, float) override {}
    bool open = false;
};

class TickSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        auto* object = runtime.CreateObject("Systems");
        systems = object->AddComponent<SystemHandler>();
        host = object->AddComponent<EntitySystem>();
        host->SetAllowInheritance(false);
        auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
        graph->Read(Engine::Json::parse(R"({"_current": "Idle", "nodes": [{"name": "Idle"}, {"name": "Menu"}]})"));
        auto handler = std::make_shared<TQ::GameStates::GameStateHandler>();
        handler->SetStateGraph(graph);
        // The fixture stores raw pointers. The shared_ptr held by the host is what keeps each
        // component alive once the local one goes out of scope.
        states = handler.get();
        host->AddEntityComponent(handler);
        plane = Add<PlaneCreator>();
        income = Add<IncomeHandler>();
        tick = Add<GlobalTickSystem>();
        objects = Add<GlobalStateObjectHandler>();
        systems->AddSystem(object);
    }

    template <class T>
    T* Add() {
        auto c = std::make_shared<T>();
        host->AddEntityComponent(c);
        return c.get();
    }

    using Row = GlobalTickSystem::TickStateData;
    // The table has to be in place before Initialize, because the row of the start state is
    // applied during the boot: the first test finds both tickers running as soon as this returns.
    // A row holds its states, the exceptions by class name and the value for every other ticker.
    void Boot(std::vector<Row> table) {
        tick->SetTable(std::move(table));
        host->Initialize(*systems);
    }
    std::pair<bool, bool> Ticking() const { return {plane->IsTicking(), income->IsTicking()}; }
    // Raises the event directly, so the graph above needs no transition between Idle and Menu.
    void Announce(const std::string& state) { states->OnGameStateChanged.Invoke(state); }

    Engine::Runtime runtime;
    SystemHandler* systems = nullptr;
    EntitySystem* host = nullptr;
    TQ::GameStates::GameStateHandler* states = nullptr;
    PlaneCreator* plane = nullptr;
    IncomeHandler* income = nullptr;
    GlobalTickSystem* tick = nullptr;
    GlobalStateObjectHandler* objects = nullptr;
};

}  // namespace

TEST_F(TickSwitch, TheStartStateAppliesAtBootAndAnUnlistedStateStopsEveryTicker) {
    Boot({Row{{"Idle"}, {}, true}});
    EXPECT_EQ(tick->TickableEntities().size(), 2u);
    EXPECT_EQ(Ticking(), std::make_pair(true, true));
    Announce("Menu");
    EXPECT_EQ(Ticking(), std::make_pair(false, false));
    Announce("Idle");
    EXPECT_EQ(Ticking(), std::make_pair(true, true));
}

TEST_F(TickSwitch, AnExceptionLetsOnlyItsClassTick) {
    // In Menu the row's value is false and PlaneCreator is the one exception, hence true for the
    // plane and false for the income handler.
    Boot({Row{{"Idle"}, {}, true}, Row{{"Menu"}, {{"PlaneCreator", true}}, false}});
    Announce("Menu");
    EXPECT_EQ(Ticking(), std::make_pair(true, false));
}

TEST_F(TickSwitch, AStateInTwoRowsTakesTheFirst) {
    // Menu stands in both rows. The first gives true with IncomeHandler excepted, so (true,
    // false); had the second won, both tickers would stand still.
    Boot({Row{{"Menu", "Idle"}, {{"IncomeHandler", false}}, true}, Row{{"Menu"}, {}, false}});
    Announce("Menu");
    EXPECT_EQ(Ticking(), std::make_pair(true, false));
}

TEST_F(TickSwitch, LeavingAStateSwitchesItsObjectsOffAndTheMainPanelFollowsItsFlag) {
    auto* shown = runtime.CreateObject("Shown in Idle");
    auto* hidden = runtime.CreateObject("Hidden in Idle");
    auto* hud = runtime.CreateObject("HUD");
    auto* panel = hud->AddComponent<MainPanel>();
    // Starts switched off, so that finding it active after the boot proves the Idle row was
    // applied.
    shown->SetActive(false);
    GlobalStateObjectHandler::ObjectStateData idle;
    idle.State = "Idle";
    // Both objects are in the same list, but hud carries a main panel: for it the row drives the
    // panel's open flag, while shown is switched as an object.
    idle.ObjectToActivate = {shown, hud};
    idle.ObjectToDeactivate = {hidden};
    objects->SetTable({idle});
    Boot({});
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(panel->open);
    EXPECT_TRUE(hud->ActiveSelf());

    Announce("Menu");  // no row of its own
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());  // nothing switches it back on
    EXPECT_FALSE(panel->open);
    EXPECT_TRUE(hud->ActiveSelf());  // the panel's object itself stays on
    // Menu has no row, so the last applied data is still that of Idle. The assertion stops the
    // test before a null pointer is read.
    ASSERT_NE(objects->LastData(), nullptr);
    EXPECT_EQ(objects->LastData()->State, "Idle");
}

// The analytics mapper in a small gameplay host: bus codes, the tutorial, skin, mission and
// offer sources, each read back from the analytics file.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/core/TypeReflection.h"
#include "engine/io/DataDirectory.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"
#include "meta/Missions/DailyMissionsControll.h"
#include "screens/Missions/MissionsDisplayer.h"
#include "meta/Tutorial/TutorialSystem.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/Analytics/Mapping/AnalyticEvents.h"
#include "services/Analytics/Mapping/BaseAnalyticEntity.h"
#include "support/TempDir.h"
#include "world/Countries/Country.h"
#include "world/Countries/Region.h"

using namespace TQ::SDK;
using TQ::Gameplay::GlobalEventStatistics;
using TQ::Gameplay::Base::MakeEventArgs;
using TQ::Gameplay::Controllers::GameplayEventTracker;

namespace {

// An offer-like source off the bus.
class FakeOffer : public Engine::Object, public virtual IEntityComponent, public TQ::Analytics::IAnalyticEventsTracker {
public:
    // The reference leads to the member itself, so a handler added through this call is reached
    // when a test invokes `_event` directly.
    AnalyticEvent& OnAnaliticsEventSendingRequested() override { return _event; }
    AnalyticEvent _event;
};

// The bus and a tutorial without the controllers they would bind to; their events are raised by hand.
class TestBus : public GameplayEventTracker {
public:
    void Initialize(EntitySystem&) override {}
};
class TestTutorial : public TQ::Gameplay::Tutorial::TutorialSystem {
public:
    void Initialize(EntitySystem&) override {}
};

// Tests call Build() first, raise events by hand, then read the analytics file back through
// Lines() or Only(). The raw pointers below are null until Build() has run.
class AnalyticMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend member took its path from `dir` at construction, before SetUp; this call
        // points code that asks the global data directory at the same folder.
        Engine::DataDirectory::Set(dir.Path());
        Engine::LogOutput::SetConsole(false);
        backend.SetCollection(true);
    }
    // The console switch is static and outlives the fixture, so it is turned back on for tests
    // that run later in the same process.
    void TearDown() override { Engine::LogOutput::SetConsole(true); }

    // The host in list order: statistics, bus, then the mapper and its events (or `events`).
    void Build(std::vector<std::shared_ptr<IAnalyticEventComponent>> events = {}) {
        auto* handlerObject = runtime.CreateObject("Systems");
        systems = handlerObject->AddComponent<SystemHandler>();
        auto* hostObject = runtime.CreateObject("Controllers");
        host = hostObject->AddComponent<EntitySystem>();
        host->SetAllowInheritance(true);  // as the scene host
        // The statistics go in ahead of the mapper so that a fight is counted before its analytics
        // line is built. Listed after it, level_finish would be built from the count before the
        // fight.
        statistics = host->AddEntityComponent(std::make_shared<GlobalEventStatistics>());
        bus = host->AddEntityComponent(std::make_shared<TestBus>());
        offer = host->AddEntityComponent(std::make_shared<FakeOffer>());
        tutorial = host->AddEntityComponent(std::make_shared<TestTutorial>());
        mapper = host->AddEntityComponent(std::make_shared<EventMeterAnalyticManager>());
        // An empty list means the full set, so a host without event components cannot be built by
        // passing `{}`.
        if (events.empty()) events = AllEvents();
        for (auto& e : events) host->AddEntityComponent(e);
        // The missions live on an object of their own, outside the host's component list. The
        // mapper can reach them only through the system handler.
        auto* missionsObject = runtime.CreateObject("DailyMissions");
        missions = missionsObject->AddComponent<DailyMissionsControll>();
        systems->AddSystem(hostObject);
        systems->AddSystem(missionsObject);
        // Initialize comes last because it receives the handler: by now both objects are
        // registered and the components the mapper listens to are in place.
        host->Initialize(*systems);
    }
    // Makes new instances on each call, so no event state passes from one test to the next. The 24
    // entries match the number of codes the scene test at the end expects; a new event belongs in
    // both places.
    static std::vector<std::shared_ptr<IAnalyticEventComponent>> AllEvents() {
        return {std::make_shared<ArmyUpgradeEvent>(),        std::make_shared<BuildingUpgradeEvent>(),
                std::make_shared<BuildingMaxUpgradeEvent>(), std::make_shared<CapitalArmyUpgradeEvent>(),
                std::make_shared<CurrencyConvertEvent>(),    std::make_shared<LevelStartEvent>(),
                std::make_shared<LevelFinishEvent>(),        std::make_shared<MissionClaimEvent>(),
                std::make_shared<NukeUseEvent>(),            std::make_shared<PlayerCountryApproveEvent>(),
                std::make_shared<RebellionStartEvent>(),     std::make_shared<ShootDownPlane>(),
                std::make_shared<SkinPurchaseEvent>(),       std::make_shared<TutorialStepEvent>(),
                std::make_shared<ChainOfferOpenedEvent>(),   std::make_shared<ChainOfferClaimedEvent>(),
                std::make_shared<OfflineIncomeOfferOpenedEvent>(), std::make_shared<OfflineIncomeOfferClaimedEvent>(),
                std::make_shared<RewardsChainOfferOpenedEvent>(),  std::make_shared<RewardsChainOfferClaimedEvent>(),
                std::make_shared<SpinOfferRewardEvent>(),    std::make_shared<ResetSaveEvent>(),
                std::make_shared<ResetSaveFromOfferEvent>(), std::make_shared<RejectSaveResetEvent>()};
    }
    // Raises the code on the bus just as its own triggers would. `bus` is set by Build(), so that
    // has to come first; events without arguments pass null.
    void Bus(const std::string& code, TQ::Gameplay::Base::EventArgs args = nullptr) { bus->OnEventTriggered.Invoke(code, args); }

    // Flushes first so that events still held by the backend are in the file. With no file yet the
    // stream fails to open and the result is empty. ordered_json keeps parameters in written
    // order, where plain json would sort them by key and defeat the Keys() comparisons.
    std::vector<nlohmann::ordered_json> Lines() {
        backend.Flush();
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(backend.FilePath());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    // The one line named `name`; fails the test when there are none or several.
    nlohmann::ordered_json Only(const std::string& name) {
        std::vector<nlohmann::ordered_json> found;
        for (auto& l : Lines())
            if (l["name"] == name) found.push_back(l);
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function returning void.
        // With no match the caller gets an empty object, where looking up a parameter yields null
        // and fails its own comparison too.
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? nlohmann::ordered_json::object() : found[0]["parameters"];
    }
    // Lists the names in the order they were written, so the tests pin the parameter order as well
    // as the set.
    static std::vector<std::string> Keys(const nlohmann::ordered_json& params) {
        std::vector<std::string> keys;
        for (auto& [k, v] : params.items()) keys.push_back(k);
        return keys;
    }

    // Members are destroyed in reverse order: the runtime and its components go first, then the
    // services, then the backend they refer to, and the folder holding the file last.
    TestSupport::TempDir dir{"orb-mapping"};
    Engine::LogCapture log;
    Engine::AnalyticsBackend backend{dir.Path()};
    EventMeterComp eventMeter{backend};
    AttributorComp attributor{backend};
    AnalyticsManager manager{backend, &eventMeter, &attributor};
    Engine::Runtime runtime;
    SystemHandler* systems = nullptr;
    EntitySystem* host = nullptr;
    GlobalEventStatistics* statistics = nullptr;
    TestBus* bus = nullptr;
    FakeOffer* offer = nullptr;
    TestTutorial* tutorial = nullptr;
    EventMeterAnalyticManager* mapper = nullptr;
    DailyMissionsControll* missions = nullptr;
};

}  // namespace

// Registered, so the host indexes them under the classes they stand in for.
ENGINE_TYPE(TestBus, "AnalyticMappingTest.TestBus", TQ::Gameplay::Controllers::GameplayEventTracker);
ENGINE_TYPE(TestTutorial, "AnalyticMappingTest.TestTutorial", TQ::Gameplay::Tutorial::TutorialSystem);

TEST_F(AnalyticMappingTest, AFirstAttackStartsAndFinishesLevelOne) {
    Build();
    auto player = std::make_shared<Country>("Aland", "AA", nullptr);
    auto enemy = std::make_shared<Country>("Bland", "BB", nullptr);
    Bus("player_fight_start");
    // The explicit shared_ptr<ICountry> makes the deduced argument type the interface pointer;
    // passing `player` as it is would send a shared_ptr<Country> instead.
    Bus("conquer", MakeEventArgs(std::shared_ptr<ICountry>(player), std::shared_ptr<ICountry>(enemy)));
    Bus("player_fight", MakeEventArgs(std::shared_ptr<ICountry>(player), std::shared_ptr<ICountry>(enemy), true));
    Bus("player_fight_win");

    auto start = Only("level_start");
    EXPECT_EQ(Keys(start), (std::vector<std::string>{"level_number", "level_name", "level_count", "level_diff", "level_random",
                                                     "level_type", "game_mode"}));
    EXPECT_EQ(start["level_count"], 1);
    // The number runs one ahead of the fights won: 0 won gives 1 here, and after the win below the
    // next fight reports 2.
    EXPECT_EQ(start["level_number"], 1);
    EXPECT_EQ(start["level_name"], "1_level");
    auto finish = Only("level_finish");
    // The statistics are listed first, so they have counted this fight already.
    EXPECT_EQ(finish["level_count"], 1);
    EXPECT_EQ(finish["result"], "win");
    EXPECT_EQ(finish["time"], 7);
    EXPECT_EQ(finish["progress"], 100);
    EXPECT_EQ(finish["continue"], 0);
    EXPECT_EQ(Keys(finish).back(), "continue");
    EXPECT_EQ(Lines().size(), 2u) << "\"conquer\" and \"player_fight_win\" have no analytics event";

    // The third argument decides the result: true gave "win" above, false gives "lose". The file
    // now holds two level_finish lines, so Only() would fail and the last line is read instead.
    Bus("player_fight", MakeEventArgs(std::shared_ptr<ICountry>(player), std::shared_ptr<ICountry>(enemy), false));
    auto lines = Lines();
    EXPECT_EQ(lines.back()["parameters"]["result"], "lose");
    EXPECT_EQ(lines.back()["parameters"]["level_count"], 2);
    EXPECT_EQ(lines.back()["parameters"]["level_number"], 2) << "one fight won so far";
}

TEST_F(AnalyticMappingTest, RegionsArgumentsAndEmptyParameterSets) {
    Build();
    auto region = std::make_shared<Region>("BB-3");
    region->SetName("Harbour");
    Bus("army_capital_upgrade", MakeEventArgs(std::string("TANK")));
    auto capital = Only("army_capital_upgrade");
    EXPECT_EQ(Keys(capital), (std::vector<std::string>{"region", "type", "level_number", "level_count", "income"}));
    // The event was raised with a type and no region; the parameter is still written, with the
    // text "empty", so the set of keys stays the same.
    EXPECT_EQ(capital["region"], "empty");
    EXPECT_EQ(capital["type"], "TANK");
    // A null country is passed on purpose: the line needs the region alone, written as id,
    // underscore and name, so "BB-3" and "Harbour" give "BB-3_Harbour".
    Bus("nuke", MakeEventArgs(std::shared_ptr<ICountry>(), std::shared_ptr<IRegion>(region)));
    EXPECT_EQ(Only("nuke_use")["region"], "BB-3_Harbour");

    offer->_event.Invoke("chain_offer_opened", {});
    auto opened = Only("chain_offer_opened");
    // An event without values must still write an empty object. A missing "parameters" entry would
    // come back as null and fail is_object().
    EXPECT_TRUE(opened.is_object() && opened.empty()) << opened.dump();
    // Values carry no names and are matched by position: "iap" becomes offer_type, 2 becomes
    // offer_index and 5 becomes player_level. Swapping two of them would mislabel both.
    offer->_event.Invoke("chain_offer_claimed", {Engine::Json("iap"), Engine::Json(2), Engine::Json(5)});
    auto claimed = Only("chain_offer_claimed");
    EXPECT_EQ(Keys(claimed), (std::vector<std::string>{"offer_type", "offer_index", "player_level"}));
    EXPECT_EQ(claimed["offer_type"], "iap");
    EXPECT_EQ(claimed["player_level"], 5);
}

TEST_F(AnalyticMappingTest, TutorialSkinAndMissionSources) {
    Build();
    // The tutorial has its own event with a list of std::any. The second value comes first in the
    // text, so 1 and "Start" become "Start_1_tutorial".
    tutorial->OnTutorialCompleted.Invoke("tutorial_step", {std::any(1), std::any(std::string("Start"))});
    EXPECT_EQ(Only("tutorial")["step_name"], "Start_1_tutorial");
    missions->OnMissionCollected.Invoke("Conquer3");
    auto mission = Only("mission_complete");
    // This is the "name" parameter inside the mission's line, not the event name that Only()
    // searched for.
    EXPECT_EQ(mission["name"], "Conquer3");
    EXPECT_EQ(mission["level_count"], 1);
    Bus("reset_save", MakeEventArgs(4));
    EXPECT_EQ(Only("reset_save")["level"], 4);
    // Raised twice to show a running count: the second line carries 2. Two lines share the name,
    // so the last one is read rather than Only().
    Bus("shoot_down_plane");
    Bus("shoot_down_plane");
    auto lines = Lines();
    EXPECT_EQ(lines.back()["name"], "shoot_down_plane");
    EXPECT_EQ(lines.back()["parameters"]["count"], 2);
}

TEST_F(AnalyticMappingTest, AnUnlistedEventIsSilencedAlone) {
    auto events = AllEvents();
    // Picks the event by its gameplay code, not its place in the list. The 23 left are not empty,
    // so Build() uses them instead of falling back to the full set.
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](auto& e) { return e->GamePlayEventCode() == "army_upgrade"; }),
                 events.end());
    Build(events);
    Bus("army_upgrade", MakeEventArgs(std::string("INFANTRY"), nullptr, nullptr));
    Bus("building_upgrade", MakeEventArgs(std::string("FARM"), nullptr, nullptr));
    auto lines = Lines();
    // ASSERT ends the test here when nothing was written, before lines[0] is read from an empty
    // vector.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "building_upgrade");
    EXPECT_EQ(lines[0]["parameters"]["type"], "FARM");
}

TEST_F(AnalyticMappingTest, DebugLogsTheEventAndItsParameters) {
    Build();
    TQ::SDK::BaseAnalyticEntity* base = mapper;
    Engine::Json data = {{"_debug", true}};
    // Sets the flag through reflection, by its field name, the way stored component data would.
    // This happens after Build(), so the mapper has to look at the flag when an event arrives, not
    // just at start-up.
    Engine::TypeRegistry::Instance().ReadFields(*base, data);
    Bus("currency_convert", MakeEventArgs(0.25f));
    EXPECT_TRUE(log.Contains("currency_convert : currency_convert"));
    // 0.25 has an exact float form, so neither the logged text nor the double read back shows
    // rounding, as 0.1f would. The newline in the search also rejects trailing digits such as
    // 0.250000.
    EXPECT_TRUE(log.Contains("percent : 0.25\n"));
    EXPECT_DOUBLE_EQ(Only("currency_convert")["percent"].get<double>(), 0.25);
}

// Checks the shipped scene instead of a host built by hand, so it catches a list in Game.json that
// has drifted from the registered event classes.
TEST(AnalyticMappingScene, TheGameplayHostListsTheMapperAfterTheStatisticsAndEveryEvent) {
    std::ifstream in(std::string(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS) + "/Scenes/Game.json");
    ASSERT_TRUE(in.good());
    auto scene = nlohmann::json::parse(in);
    const nlohmann::json* list = nullptr;
    for (auto& object : scene["objects"])
        if (object.value("name", "") == "Controllers") list = &object["components"][0]["_componentsList"];
    ASSERT_NE(list, nullptr);
    int statisticsAt = -1, mapperAt = -1;
    std::set<std::string> codes;
    for (int i = 0; i < static_cast<int>(list->size()); ++i) {
        std::string type = (*list)[i]["$type"];
        if (type == "TQ.Gameplay.GlobalEventStatistics") statisticsAt = i;
        if (type == "TQ.SDK.EventMeterAnalyticManager") mapperAt = i;
        auto& registry = Engine::TypeRegistry::Instance();
        const auto* info = registry.Find(type);
        // A type name in the scene that is not registered ends the test here, since `info` is
        // dereferenced just below.
        ASSERT_NE(info, nullptr) << type;
        if (!registry.IsA(*info, "TQ.SDK.IAnalyticEventComponent")) continue;
        // Built from its own scene entry, because the gameplay code is asked of an instance rather
        // than of the type.
        auto object = registry.Create(type, (*list)[i]);
        if (auto* event = dynamic_cast<IAnalyticEventComponent*>(object.get())) {
            // insert() reports false for a code already present, so two components answering to
            // the same gameplay code fail here with the type of the second.
            EXPECT_TRUE(codes.insert(event->GamePlayEventCode()).second) << type;
        } else {
            ADD_FAILURE() << type << " is no analytics event";
        }
    }
    EXPECT_GE(statisticsAt, 0);
    // With statisticsAt at least 0, this also proves the mapper was found: a missing one would
    // leave mapperAt at -1.
    EXPECT_GT(mapperAt, statisticsAt);
    EXPECT_EQ(codes.size(), 24u);
}

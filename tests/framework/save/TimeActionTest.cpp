/*
 * Runs timed actions in a small entity scene, one hand-stepped frame at a time, and checks
 * countdown, callbacks and the stored table. An ActionSystem offers an action through its request
 * event; the handler takes it over, counts it down, reports the running ones through UpdateData
 * and calls the action's callback when its time is below zero. Every five seconds of stepped time
 * the handler announces a change, and the observer queues the table. After a restart, Boot brings
 * the stored actions back through Load.
 */
#include <vector>

#include "SaveFixture.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/EntitySaveObserver.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/TimeAction/TimeActionHandler.h"

using Engine::LogLevel;
using Game::SaveSystem::Core::SaveManager;
using TQ::Gameplay::SaveLoad::EntitySaveObserver;
using TQ::Gameplay::TimeActions::ITimeActionSystem;
using TQ::Gameplay::TimeActions::TimeAction;
using TQ::Gameplay::TimeActions::TimeActionHandler;
using TQ::Gameplay::TimeActions::TimeActionList;

namespace {

// Starts actions of its type and records what the handler tells it.
class ActionSystem : public Engine::Object, public ITimeActionSystem {
public:
    explicit ActionSystem(std::string type = "inspection") : type(std::move(type)) {}
    // The stored form holds type, times and data but no callback, so each restored action gets a
    // new one here. It captures this, so the system has to outlive the actions.
    void Load(const TimeActionList& actions) override {
        loaded = actions;
        for (const auto& a : actions) a->SetCallback([this](TimeAction& done) { finished.push_back(done.Data()); });
    }
    void UpdateData(const TimeActionList& actions) override {
        running = actions;
        ++updates;
    }
    Engine::Event<std::shared_ptr<TimeAction>>& OnTimeActionRequest() override { return request; }
    std::string Type() const override { return type; }

    // The action runs only once the handler has taken it from the event. The pointer returned is
    // the same object the handler counts down, so a test can read its time directly.
    std::shared_ptr<TimeAction> Start(float seconds, Engine::Json data) {
        auto action = std::make_shared<TimeAction>(
            type, seconds, [this](TimeAction& done) { finished.push_back(done.Data()); }, std::move(data));
        request.Invoke(action);
        return action;
    }

    std::string type;
    Engine::Event<std::shared_ptr<TimeAction>> request;
    // Each call from the handler replaces the list as a whole. The entries are shared, so their
    // times go on changing after the call.
    TimeActionList loaded, running;
    std::vector<Engine::Json> finished;
    int updates = 0;
};

}  // namespace

// One scene run: a host with the handler and the systems, then the save observer.
class TimeActionTest : public SaveFixture {
protected:
    void TearDown() override {
        runtime.reset();
        SaveFixture::TearDown();
    }
    // Order matters: the components are on the host before it is initialized, and the observer
    // comes last. Stored actions are thus back in their systems when Boot returns, before any
    // frame. Extra systems are added after the standard one, which makes that one the first of its
    // type.
    void Boot(std::vector<std::shared_ptr<ActionSystem>> extraSystems = {}) {
        runtime = std::make_unique<Engine::Runtime>();
        handler = runtime->CreateObject("SystemHandler")->AddComponent<SystemHandler>();
        auto* hostObject = runtime->CreateObject("Host");
        host = hostObject->AddComponent<EntitySystem>();
        handler->AddSystem(hostObject);
        auto* observerObject = runtime->CreateObject("EntitySaveObserver");
        auto* observer = observerObject->AddComponent<EntitySaveObserver>();
        handler->AddSystem(observerObject);
        actions = std::make_shared<TimeActionHandler>();
        system = std::make_shared<ActionSystem>();
        host->AddEntityComponent(actions);
        host->AddEntityComponent(system);
        for (auto& s : extraSystems) host->AddEntityComponent(s);
        host->Initialize(*handler);
        observer->Initialize(*handler);
    }
    void Frame(double seconds) { runtime->Step(seconds); }

    std::unique_ptr<Engine::Runtime> runtime;
    // Both pointers belong to the runtime and are dead once it is reset, until the next Boot sets
    // them again.
    SystemHandler* handler = nullptr;
    EntitySystem* host = nullptr;
    std::shared_ptr<TimeActionHandler> actions;
    std::shared_ptr<ActionSystem> system;
};

// Value is the share of time left: 9 of 10 seconds after one frame is 0.9. Frame 10 reaches
// exactly 0 and does not expire; frame 11 goes to -1 and does. That frame also sends an update,
// with an empty list, hence 11 updates.
TEST_F(TimeActionTest, TenSecondsWithOneSecondFramesExpiresOnTheEleventhFrame) {
    Boot();
    auto action = system->Start(10.0f, "north");
    Frame(1.0);
    EXPECT_FLOAT_EQ(action->Value(), 0.9f);
    for (int frame = 2; frame <= 10; ++frame) Frame(1.0);
    EXPECT_FLOAT_EQ(action->CurrentTime(), 0.0f);
    EXPECT_TRUE(system->finished.empty()) << "time left 0 is not yet below zero";
    ASSERT_EQ(system->running.size(), 1u);
    Frame(1.0);
    ASSERT_EQ(system->finished.size(), 1u);
    EXPECT_EQ(system->finished[0], "north");
    EXPECT_TRUE(system->running.empty());
    EXPECT_EQ(system->updates, 11);
}

TEST_F(TimeActionTest, ActionSurvivesARestart) {
    Boot();
    system->Start(10.0f, {{"region", "north"}});
    for (int i = 0; i < 5; ++i) Frame(1.0);  // the fifth second queues the table
    Saves().SaveCacheToDisk();
    // The old scene goes before the manager is replaced.
    runtime.reset();
    Restart();

    Boot();
    ASSERT_EQ(system->loaded.size(), 1u) << "restored before the first frame";
    EXPECT_FLOAT_EQ(system->loaded[0]->CurrentTime(), 5.0f);
    // Five seconds were left, so these frames bring the action to 0 and the sixth ends it.
    for (int i = 0; i < 5; ++i) Frame(1.0);
    EXPECT_TRUE(system->finished.empty());
    Frame(1.0);
    ASSERT_EQ(system->finished.size(), 1u);
    EXPECT_EQ(system->finished[0]["region"], "north");
}

// The queue refers to the live table and not to a copy of it. Queued with 5 seconds left and
// flushed two frames later, it is written with 10 - 7 = 3.
TEST_F(TimeActionTest, TheFlushWritesTheTableAsItIsThen) {
    Boot();
    system->Start(10.0f, nullptr);
    for (int i = 0; i < 7; ++i) Frame(1.0);  // queued at 5 s, flushed at 7 s
    Saves().SaveCacheToDisk();
    auto stored = Saves().Load(TimeActionHandler::SaveKey, Engine::Json());
    EXPECT_FLOAT_EQ(stored[0]["actions"][0]["_currentTime"].get<float>(), 3.0f);
}

// Time decides and not the number of frames: 20 * 0.25 = 5 seconds. No action is running, so the
// change is announced for an empty table too.
TEST_F(TimeActionTest, QuarterSecondFramesQueueTheTableEveryTwentiethFrame) {
    Boot();
    std::vector<long> frames;
    actions->OnDataChanged.Add([&](auto&) { frames.push_back(Engine::Time::FrameCount()); });
    for (int i = 0; i < 60; ++i) Frame(0.25);
    EXPECT_EQ(frames, (std::vector<long>{20, 40, 60}));
}

// A frame of zero length leaves the instant action at 0, which is not below zero. The 2 second
// frame ends all three, and the callbacks follow the order of starting, not the time left: second,
// at -1.5, still comes after first, at -1.
TEST_F(TimeActionTest, SameFrameExpiriesRunInStartOrderAndZeroDurationNeedsPositiveTime) {
    Boot();
    system->Start(1.0f, "first");
    system->Start(0.5f, "second");
    system->Start(0.0f, "instant");
    Frame(0.0);
    EXPECT_TRUE(system->finished.empty());
    Frame(2.0);
    EXPECT_EQ(system->finished, (std::vector<Engine::Json>{"first", "second", "instant"}));
}

// Both systems have the type inspection. The handler hears the request of the second, but reports
// the action to the first one.
TEST_F(TimeActionTest, SecondSystemOfATypeRequestsButIsNeverCalled) {
    auto twin = std::make_shared<ActionSystem>("inspection");
    Boot({twin});
    twin->Start(5.0f, "twin");
    Frame(1.0);
    EXPECT_EQ(twin->updates, 0);
    ASSERT_EQ(system->running.size(), 1u);
    EXPECT_EQ(system->running[0]->Data(), "twin");
}

// The battle entry has no system, so it is not counted down and is written back with its 2
// seconds. The inspection action has 1 second left and ends in the second frame.
TEST_F(TimeActionTest, StoredTypeWithoutSystemIsKeptAndSkipped) {
    Saves().Save(TimeActionHandler::SaveKey,
                      Engine::Json::array({{{"type", "battle"},
                                            {"actions", {{{"_type", "battle"}, {"_startTime", 3.0}, {"_currentTime", 2.0}, {"_data", nullptr}}}}},
                                           {{"type", "inspection"},
                                            {"actions", {{{"_type", "inspection"}, {"_startTime", 4.0}, {"_currentTime", 1.0}, {"_data", "x"}}}}}}),
                      Cache());
    Restart();
    Boot();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Stored time actions of type \"battle\" have no system"));
    ASSERT_EQ(system->loaded.size(), 1u);
    // Five seconds are needed for the handler to queue the table again.
    for (int i = 0; i < 5; ++i) Frame(1.0);
    EXPECT_EQ(system->finished, std::vector<Engine::Json>{"x"});
    Saves().SaveCacheToDisk();
    auto stored = Saves().Load(TimeActionHandler::SaveKey, Engine::Json());
    // The inspection entry stays in the table although its only action has ended.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["type"], "battle");
    EXPECT_FLOAT_EQ(stored[0]["actions"][0]["_currentTime"].get<float>(), 2.0f);
}

// The callback adds a new type to the table while the handler is walking it. The new action keeps
// its full second in that frame and ends in the next, at 1 - 2 = -1.
TEST_F(TimeActionTest, CallbackStartingANewTypeDuringTheWalk) {
    auto battle = std::make_shared<ActionSystem>("battle");
    Boot({battle});
    auto first = std::make_shared<TimeAction>("inspection", 1.0f, [&](TimeAction&) { battle->Start(1.0f, "chained"); });
    system->request.Invoke(first);
    Frame(2.0);
    ASSERT_NE(actions->ActionsOf("battle"), nullptr);
    EXPECT_FLOAT_EQ((*actions->ActionsOf("battle"))[0]->CurrentTime(), 1.0f) << "walked from the next frame";
    Frame(2.0);
    EXPECT_EQ(battle->finished, std::vector<Engine::Json>{"chained"});
}

// A text where the table should be is logged and dropped. The handler starts with no actions and
// still takes new ones.
TEST_F(TimeActionTest, MalformedStoredTableKeepsTheEmptyOne) {
    Saves().Save(TimeActionHandler::SaveKey, std::string("not a table"),
                      Cache());
    Restart();
    Boot();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save record TimeActions could not be read"));
    EXPECT_TRUE(actions->Actions().empty());
    system->Start(1.0f, "ok");
    Frame(2.0);
    EXPECT_EQ(system->finished, std::vector<Engine::Json>{"ok"});
}

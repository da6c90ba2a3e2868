/*
 * Drives coroutine sequences through a hand-stepped runtime and checks in which frame, and at
 * which point of it, they resume or end. A started sequence runs at once up to its first wait; the
 * tests then step frames, so frame numbers and tick counts can be worked out exactly. The
 * coroutines report through references to counters, lists and flags, which have to outlive them.
 * Sequences are started either on the runtime or on a component, and in the second case the host's
 * life and active state can end them.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {
class Host : public Component {
public:
    // While this is null the hooks record nothing, so tests that need just an owner for a sequence
    // can leave it unset.
    std::vector<std::string>* log = nullptr;
    void Update() override {
        if (log) log->push_back("Update");
    }
    void LateUpdate() override {
        if (log) log->push_back("LateUpdate");
    }
};

// Notes the frame in which each step ran.
Sequence Steps(std::vector<long>& frames, WaitStep (*wait)()) {
    // Runs inside the StartSequence call, before the first wait, so the first number noted is the
    // frame current at the start.
    frames.push_back(Time::FrameCount());
    co_await wait();
    frames.push_back(Time::FrameCount());
    co_await wait();
    frames.push_back(Time::FrameCount());
}

Sequence Seconds(std::vector<long>& frames, double s, bool real) {
    co_await (real ? WaitRealSeconds(s) : WaitSeconds(s));
    frames.push_back(Time::FrameCount());
}

// Its destructor runs when the coroutine frame holding it is destroyed, which shows that a stopped
// sequence was unwound and not merely left suspended.
struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};
// Counts before it waits, so the start itself gives one tick: after n frames the count is n + 1.
Sequence Forever(int& ticks, bool& unwound) {
    Guard g{&unwound};
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}
}  // namespace

class SequenceTest : public ::testing::Test {
protected:
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }
    // Declared before the runtime: sequences still running at the end unwind into them.
    int ticks = 0, ticks2 = 0;
    bool unwound = false, unwound2 = false;
    Runtime rt;
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndNextFrameResumesOncePerFrame) {
    std::vector<long> frames;
    rt.Step(0.1);  // frame 1
    SequenceId id = rt.StartSequence(Steps(frames, NextFrame));
    EXPECT_EQ(frames, (std::vector<long>{1}));
    EXPECT_TRUE(rt.Sequences().IsRunning(id));
    Frames(3);
    // Frames 2 and 3 finish the two waits. The third step, frame 4, adds nothing because the
    // sequence has ended.
    EXPECT_EQ(frames, (std::vector<long>{1, 2, 3}));
    EXPECT_FALSE(rt.Sequences().IsRunning(id));
}

TEST_F(SequenceTest, GameSecondsStopWithTimeScaleZeroRealSecondsDoNot) {
    std::vector<long> game, real;
    rt.StartSequence(Seconds(game, 0.5, false));
    rt.StartSequence(Seconds(real, 0.5, true));
    // Set after both waits have begun: the scale is applied to the frames as they pass, not fixed
    // when the wait is made.
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_TRUE(game.empty());
    ASSERT_EQ(real.size(), 1u);
    EXPECT_EQ(real[0], 5);  // 5 x 0.1 s of real time
    Time::SetTimeScale(1.0f);
    Frames(5);
    ASSERT_EQ(game.size(), 1u);
    // Frames 1 to 10 add no game time at scale zero; frames 11 to 15 add 5 x 0.1 s, which
    // completes the 0.5 s.
    EXPECT_EQ(game[0], 15);
}

TEST_F(SequenceTest, GameSecondsFollowTheTimeScale) {
    std::vector<long> frames;
    Time::SetTimeScale(2.0f);
    rt.StartSequence(Seconds(frames, 1.0, false));
    // At scale 2 a 0.1 s frame gives 0.2 s of game time: 0.8 s after four frames, 1.0 s after
    // five.
    Frames(4);
    EXPECT_TRUE(frames.empty());
    Frames(1);
    EXPECT_EQ(frames, (std::vector<long>{5}));
}

TEST_F(SequenceTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    bool open = false;
    long resumed = -1;
    // The closure is kept in a local because the coroutine reads its captures through it after
    // resuming; a temporary closure would be gone by then.
    auto seq = [&]() -> Sequence {
        co_await WaitUntil([&] { return open; });
        resumed = Time::FrameCount();
    };
    rt.StartSequence(seq());
    Frames(3);
    EXPECT_EQ(resumed, -1);
    open = true;
    Frames(1);
    EXPECT_EQ(resumed, 4);
}

TEST_F(SequenceTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    std::vector<std::string> log;
    GameObject* o = rt.CreateObject("H");
    auto* host = o->AddComponent<Host>();
    host->log = &log;
    auto seq = [&]() -> Sequence {
        co_await NextFrame();
        log.push_back("step");
        co_await WaitEndOfFrame();
        log.push_back("end");
    };
    rt.Step(0.1);
    host->StartSequence(seq());  // between frames 1 and 2
    rt.Step(0.1);
    rt.Step(0.1);
    // Frame 1 gives the first pair. In frame 2 the step resumes between Update and LateUpdate and
    // the end-of-frame wait after LateUpdate; frame 3 shows that nothing is left to run.
    std::vector<std::string> expected = {"Update", "LateUpdate", "Update", "step", "LateUpdate", "end", "Update", "LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, StopsWhenItsHostIsDestroyed) {
    GameObject* o = rt.CreateObject("H");
    auto* host = o->AddComponent<Host>();
    SequenceId id = host->StartSequence(Forever(ticks, unwound));
    Frames(3);
    // One tick at the start plus one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    rt.Destroy(o);
    rt.Step(0.1);  // destroyed at the end of this frame; it still ran in it
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(rt.Sequences().IsRunning(id));
    Frames(3);
    EXPECT_EQ(ticks, 5);
}

TEST_F(SequenceTest, HostInactiveStopsOnlyWhenAsked) {
    GameObject* o = rt.CreateObject("H");
    auto* host = o->AddComponent<Host>();
    host->StartSequence(Forever(ticks, unwound), SequenceStop::WhenHostInactive);
    host->StartSequence(Forever(ticks2, unwound2));
    // Both sequences have ticked once by now. The one tied to the host's active state gets no
    // further tick, while the other goes on to 1 + 2 = 3.
    o->SetActive(false);
    Frames(2);
    EXPECT_TRUE(unwound);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(unwound2);
    EXPECT_EQ(ticks2, 3);
}

TEST_F(SequenceTest, OwnerlessSequenceContinuesAcrossSceneLoads) {
    rt.StartSequence(Forever(ticks, unwound));
    rt.LoadSceneNow(Json::parse(R"({"objects": [{"name": "A"}]})"), "A");
    Frames(2);
    rt.LoadSceneNow(Json::parse(R"({"objects": [{"name": "B"}]})"), "B");
    Frames(2);
    // One tick at the start and two after each load; the loads themselves add none.
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(unwound);
}

TEST_F(SequenceTest, AwaitingASequenceRunsItAsSteps) {
    std::vector<std::string> log;
    auto inner = [&]() -> Sequence {
        log.push_back("inner1");
        co_await NextFrame();
        log.push_back("inner2");
    };
    auto outer = [&]() -> Sequence {
        log.push_back("outer1");
        co_await inner();
        log.push_back("outer2");
    };
    rt.StartSequence(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner1"}));
    rt.Step(0.1);
    // The outer sequence goes on in the same frame in which the inner one ends, without waiting
    // for another.
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner1", "inner2", "outer2"}));
}

TEST_F(SequenceTest, StopSequenceFromInsideAndErrorsEndOnlyThatSequence) {
    LogOutput::SetConsole(false);
    LogCapture capture;
    GameObject* o = rt.CreateObject("H");
    auto* host = o->AddComponent<Host>();
    // The id is known only once StartSequence returns, so the coroutine captures it by reference
    // and reads it after its first wait.
    SequenceId self = 0;
    int after = 0;
    auto stopper = [&]() -> Sequence {
        co_await NextFrame();
        // The sequence stops itself while its body is running. The wait that follows is never
        // resumed, so the counter stays at zero.
        host->StopSequence(self);
        co_await NextFrame();
        ++after;
    };
    auto failing = [&]() -> Sequence {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    self = host->StartSequence(stopper());
    rt.StartSequence(failing());
    rt.StartSequence(Forever(ticks, unwound));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    // The endless sequence shares frames with the stopped and the failed one and misses none: 1 +
    // 3 ticks. It is also the one still counted below.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(rt.Sequences().Count(), 1u);
    LogOutput::SetConsole(true);
}

TEST_F(SequenceTest, AThrowingWaitConditionEndsOnlyItsSequence) {
    LogOutput::SetConsole(false);
    LogCapture capture;
    // Stays false for the first frame, so the wait is well under way before its condition throws.
    bool armed = false;
    auto seq = [&]() -> Sequence {
        co_await WaitUntil([&]() -> bool {
            if (armed) throw std::runtime_error("bad condition");
            return false;
        });
    };
    SequenceId id = rt.StartSequence(seq());
    rt.StartSequence(Forever(ticks, unwound));
    rt.Step(0.1);
    armed = true;
    rt.Step(0.1);
    EXPECT_FALSE(rt.Sequences().IsRunning(id));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad condition"));
    EXPECT_EQ(ticks, 3);
    // The console switch is set through a static call and not by the fixture, so it is turned back
    // on for the tests that follow.
    LogOutput::SetConsole(true);
}

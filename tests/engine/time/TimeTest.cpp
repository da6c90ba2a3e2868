/*
 * Checks how the runtime's frames become scaled time, level time and fixed steps. The tests feed
 * frame lengths to Step and read the results through static calls on Time, or through a component
 * that notes its fixed updates. They rely on a new Runtime to start the clock afresh: the first
 * test leaves the time scale at zero, yet the next one expects full-speed frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {
class FixedCounter : public Component {
public:
    int fixed = 0;
    std::vector<float> fixedDeltas;
    std::vector<double> levelTimes;
    void FixedUpdate() override {
        ++fixed;
        // During a fixed update DeltaTime gives the length of the fixed step, not that of the
        // frame.
        fixedDeltas.push_back(Time::DeltaTime());
    }
    void Update() override { levelTimes.push_back(Time::LevelTime()); }
};
}  // namespace

TEST(TimeTest, DeltasScaleAndFrameCount) {
    Runtime rt;
    EXPECT_EQ(Time::FrameCount(), 0);
    rt.Step(0.25);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
    Time::SetTimeScale(0.5f);
    rt.Step(0.25);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    // 0.25 s at full scale plus 0.125 s at half scale; real time counts both frames in full.
    EXPECT_DOUBLE_EQ(Time::GameTime(), 0.375);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 0.5);
    // A negative scale is held at zero, so time can't run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST(TimeTest, LevelTimeRestartsWithEachLoadAndCountsTheLoadFrame) {
    Runtime rt;
    rt.SetBuildScenes({"Scenes/Startup", "Scenes/Game"});
    rt.Step(0.25);
    rt.Step(0.25);
    // Only queues the load, unlike LoadSceneNow below, which has loaded by the time it returns.
    rt.LoadScene(1);
    rt.Step(0.25);  // the load happens at the start of this frame
    EXPECT_DOUBLE_EQ(Time::LevelTime(), 0.25);
    rt.Step(0.25);
    EXPECT_DOUBLE_EQ(Time::LevelTime(), 0.5);
    rt.LoadSceneNow(0);  // between frames: the next frame is the first of the level
    rt.Step(0.25);
    EXPECT_DOUBLE_EQ(Time::LevelTime(), 0.25);
}

struct FixedCase {
    double frame;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, StepsOf20MsFromScaledTimeCappedPerFrame) {
    Runtime rt;
    auto* c = rt.CreateObject("F")->AddComponent<FixedCounter>();
    for (int i = 0; i < GetParam().frames; ++i) rt.Step(GetParam().frame);
    EXPECT_EQ(c->fixed, GetParam().expectedSteps);
    for (float d : c->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
}

// Leftover time carries over between frames: two frames of 0.01 s make one step of 0.02 s. A 0.5 s
// frame would hold 25 steps, but the cap leaves 5, hence 10 for two frames.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(FixedCase{0.02, 10, 10},     // one per frame
                                           FixedCase{0.01, 10, 5},      // every other frame
                                           FixedCase{1.0 / 60, 60, 50}, // 1 s of frames
                                           FixedCase{0.5, 2, 10}));     // capped at 5 per frame

TEST(TimeTest, NoFixedStepsWhilePaused) {
    Runtime rt;
    auto* c = rt.CreateObject("F")->AddComponent<FixedCounter>();
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) rt.Step(0.05);
    EXPECT_EQ(c->fixed, 0);
    // Level time follows the scale too: half a second of real frames leaves it at zero.
    EXPECT_DOUBLE_EQ(Time::LevelTime(), 0.0);
}

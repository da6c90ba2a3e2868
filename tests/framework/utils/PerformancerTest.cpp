// The performance monitor on a headless runtime with fixed frames; the frame timings are
// reported by the test as the window backend would report them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/Economy/Base/Performancer.h"

using TQ::Gameplay::Base::Performancer;

namespace {

// Frames of 0.125 s keep the delays exact in binary.
constexpr double kFrame = 0.125;

class Monitor : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>();
        monitor = runtime->CreateObject("Performancer")->AddComponent<Performancer>();
    }
    Engine::ScalableBufferManager& Buffers() { return runtime->Platform().ScalableBuffers(); }
    // Reports two finished frames of that CPU + GPU time, then runs one frame.
    void Frame(double cpu, double gpu) {
        runtime->Platform().FrameTimings().Report({cpu, gpu});
        runtime->Platform().FrameTimings().Report({cpu, gpu});
        runtime->Step(kFrame);
        factors.push_back(Buffers().WidthScaleFactor());
    }

    std::unique_ptr<Engine::Runtime> runtime;
    Performancer* monitor = nullptr;
    std::vector<float> factors;  // after each frame
};

}  // namespace

TEST_F(Monitor, SlowFramesLowerTheResolutionToTheMinimumAndFastOnesRaiseItAgain) {
    monitor->SetScreenScaling(true);
    // Frames 1 and 2 capture nothing; frame 3 captures; frame 4 decides on those times.
    for (int i = 0; i < 3; ++i) Frame(20.0, 13.2);
    EXPECT_EQ(Buffers().Resizes(), 0);
    EXPECT_EQ(monitor->WidthScale(), 1.0f);
    Frame(20.0, 13.2);
    // 16.6 / 33.2 = 0.5, held at the minimum of 0.6.
    EXPECT_DOUBLE_EQ(Performancer::FrameTime(), 33.2);
    EXPECT_FLOAT_EQ(Buffers().WidthScaleFactor(), 0.6f);
    EXPECT_FLOAT_EQ(Buffers().HeightScaleFactor(), 0.6f);
    EXPECT_FLOAT_EQ(monitor->HeightScale(), 0.6f);
    EXPECT_EQ(Buffers().Resizes(), 1);
    EXPECT_EQ(monitor->Delay(), 0.25f);

    // Fast frames from now on: the rise waits out the 0.25 s after the drop (two frames).
    factors.clear();
    for (int i = 0; i < 3; ++i) Frame(5.0, 3.0);
    EXPECT_EQ(factors, (std::vector<float>{0.6f, 0.6f, 1.0f}));
    EXPECT_EQ(monitor->Delay(), 0.75f);
    EXPECT_EQ(Buffers().Resizes(), 2);

    // Slow again: the drop waits out the 0.75 s after the rise (six frames).
    factors.clear();
    for (int i = 0; i < 7; ++i) Frame(20.0, 13.2);
    EXPECT_EQ(factors, (std::vector<float>{1, 1, 1, 1, 1, 1, 0.6f}));
}

TEST_F(Monitor, EightMillisecondsKeepFullResolution) {
    monitor->SetScreenScaling(true);
    for (int i = 0; i < 10; ++i) Frame(5.0, 3.0);
    EXPECT_DOUBLE_EQ(Performancer::FrameTime(), 8.0);
    EXPECT_EQ(monitor->WidthScale(), 1.0f);
    EXPECT_EQ(Buffers().Resizes(), 0);
}

TEST_F(Monitor, InBetweenTimesGiveTheRatio) {
    monitor->SetScreenScaling(true);
    for (int i = 0; i < 4; ++i) Frame(12.0, 10.0);
    EXPECT_FLOAT_EQ(Buffers().WidthScaleFactor(), static_cast<float>(16.6 / 22.0));
}

TEST_F(Monitor, WithoutScreenScalingOnlyTheFrameRateChanges) {
    Engine::LogCapture log;
    for (int i = 0; i < 8; ++i) Frame(20.0, 13.2);
    EXPECT_DOUBLE_EQ(Performancer::FrameTime(), 16.6);
    EXPECT_EQ(Buffers().Resizes(), 0);
    EXPECT_EQ(monitor->FrameCount(), 0u);
    EXPECT_FLOAT_EQ(Performancer::FPS(), 8.0f);
    EXPECT_FALSE(log.Contains("Skipping frame"));
}

TEST_F(Monitor, TheFrameRateIsTheMeanOverHalfASecondOfGameTime) {
    EXPECT_FLOAT_EQ(Performancer::FPS(), 60.0f);
    runtime->Step(0.1);  // the first frame takes a value at once
    EXPECT_FLOAT_EQ(Performancer::FPS(), 10.0f);
    // 0.5 s of frames of 0.25 s and 0.125 s: (4 + 8 + 8) / 3.
    runtime->Step(0.25);
    runtime->Step(0.125);
    EXPECT_FLOAT_EQ(Performancer::FPS(), 10.0f);
    runtime->Step(0.125);
    EXPECT_FLOAT_EQ(Performancer::FPS(), 20.0f / 3.0f);
    // A paused game measures nothing.
    Engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 6; ++i) runtime->Step(0.125);
    EXPECT_FLOAT_EQ(Performancer::FPS(), 20.0f / 3.0f);
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(Monitor, TheFirstTwoFramesHaveNoTimesAndAHeadlessRunSkipsEveryCapture) {
    monitor->SetScreenScaling(true);
    Engine::LogCapture log;
    for (int i = 0; i < 4; ++i) runtime->Step(kFrame);
    EXPECT_DOUBLE_EQ(Performancer::FrameTime(), 0.0);
    EXPECT_EQ(monitor->WidthScale(), 1.0f);
    EXPECT_EQ(Buffers().Resizes(), 0);
    EXPECT_FALSE(log.Contains("Skipping frame 2,"));
    EXPECT_TRUE(log.Contains("Skipping frame 3, didn't get enough frame timings."));
    EXPECT_TRUE(log.Contains("Skipping frame 4, didn't get enough frame timings."));
}

TEST_F(Monitor, ASecondMonitorRemovesItselfAndTheFirstLivesOnAcrossScenes) {
    runtime->Step(kFrame);
    runtime->CreateObject("Second")->AddComponent<Performancer>();
    runtime->Step(kFrame);
    EXPECT_EQ(runtime->FindObjectsOfType<Performancer>(true), std::vector<Performancer*>{monitor});
    ASSERT_TRUE(runtime->LoadSceneNow(Engine::Json{{"name", "Next"}, {"objects", Engine::Json::array()}}, "Next"));
    runtime->Step(kFrame);
    EXPECT_EQ(Performancer::Instance(), monitor);
}

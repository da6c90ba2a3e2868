#include <gtest/gtest.h>

#include "EntityFixture.h"

namespace {
class Tickables : public EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        host = AddHost("Host");
    }
    void Boot() { host->Initialize(*handler); }
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) runtime->Step(dt);
    }
    EntitySystem* host = nullptr;
};
}  // namespace

TEST_F(Tickables, OneSecondPeriodAtQuarterSecondFramesTicksOnFrames1_6_11_16) {
    auto ticker = Add<Ticker>(host, 1.0f);
    Boot();
    Frames(18);
    // Strictly greater: at frame 5 level time 1.25 equals the next tick and does not tick.
    EXPECT_EQ(ticker->ticks, (std::vector<long>{1, 6, 11, 16}));
}

TEST_F(Tickables, ALongFrameTicksOnceAndSchedulesFromThatTick) {
    auto ticker = Add<Ticker>(host, 1.0f);
    Boot();
    Frames(1);          // frame 1, level time 0.25: tick, next at 1.25
    Frames(1, 5.0);     // frame 2, level time 5.25: one tick for all the missed periods, next at 6.25
    Frames(4);          // frames 3-6, level time up to 6.25: not past it
    Frames(1);          // frame 7, 6.5
    EXPECT_EQ(ticker->ticks, (std::vector<long>{1, 2, 7}));
}

TEST_F(Tickables, GlobalSwitchStopsAllAndOverdueOnesTickOnceWhenItComesBack) {
    auto a = Add<Ticker>(host, 1.0f);
    auto b = Add<Pulse>(host);
    Boot();
    Frames(1);
    handler->SetTickablesActive(false);
    Frames(12);
    EXPECT_EQ(a->ticks, (std::vector<long>{1}));
    EXPECT_EQ(b->ticks, 1);
    handler->SetTickablesActive(true);
    Frames(1);
    EXPECT_EQ(a->ticks, (std::vector<long>{1, 14}));
    EXPECT_EQ(b->ticks, 2);
}

TEST_F(Tickables, SwitchingTickingBackOnWithResetTickWaitsAFullPeriod) {
    auto reset = Add<Ticker>(host, 1.0f);
    auto plain = Add<Pulse>(host);
    reset->ResetTick = true;
    Boot();
    Frames(1);  // both tick at frame 1
    reset->SetIsTicking(false);
    plain->SetIsTicking(false);
    Frames(8);  // frame 9, level time 2.25: both overdue
    EXPECT_FALSE(reset->IsTicking());
    reset->SetIsTicking(true);  // next tick at 2.25 + 1
    plain->SetIsTicking(true);
    Frames(1);  // frame 10, 2.5
    EXPECT_EQ(reset->ticks, (std::vector<long>{1}));
    EXPECT_EQ(plain->ticks, 2) << "overdue without ResetTick: ticks at once";
    Frames(3);  // frame 13, 3.25: equal, no tick
    EXPECT_EQ(reset->ticks, (std::vector<long>{1}));
    Frames(1);  // frame 14, 3.5
    EXPECT_EQ(reset->ticks, (std::vector<long>{1, 14}));
}

TEST_F(Tickables, FollowsScaledLevelTime) {
    auto ticker = Add<Ticker>(host, 1.0f);
    Boot();
    Frames(1);
    Engine::Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(ticker->ticks, (std::vector<long>{1}));
    Engine::Time::SetTimeScale(1.0f);
    Frames(5);
    EXPECT_EQ(ticker->ticks, (std::vector<long>{1, 26}));
}

TEST_F(Tickables, AHostOffTheBootNeverTicksItsComponents) {
    auto ticker = Add<Ticker>(host, 1.0f);
    Frames(8);
    EXPECT_TRUE(ticker->ticks.empty());
}

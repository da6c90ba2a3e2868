#include <gtest/gtest.h>


#include "engine/app/AppOptions.h"

using namespace Engine;

struct ArgCase {
    std::vector<std::string> args;
    std::string errorFragment;  // empty: valid
};

class ArgErrorTest : public ::testing::TestWithParam<ArgCase> {};

TEST_P(ArgErrorTest, ReportsTheProblem) {
    auto o = AppOptions::Parse(GetParam().args);
    if (GetParam().errorFragment.empty()) {
        EXPECT_TRUE(o.Ok()) << o.error;
    } else {
        EXPECT_FALSE(o.Ok());
        EXPECT_NE(o.error.find(GetParam().errorFragment), std::string::npos) << o.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgErrorTest,
    ::testing::Values(ArgCase{{}, ""}, ArgCase{{"--headless", "--frames", "300"}, ""}, ArgCase{{"--frames=5"}, ""},
                      ArgCase{{"--frames"}, "--frames needs a value"}, ArgCase{{"--frames", "0"}, "at least 1"},
                      ArgCase{{"--frames", "12x"}, "whole number"}, ArgCase{{"--frames", "-3"}, "whole number"},
                      ArgCase{{"--dt", "0"}, "--dt"}, ArgCase{{"--dt", "abc"}, "--dt"}, ArgCase{{"--dt", "nan"}, "--dt"},
                      ArgCase{{"--seed", "-1"}, "--seed"}, ArgCase{{"--seed", "18446744073709551615"}, ""},
                      ArgCase{{"--locale", "../../etc"}, "--locale"}, ArgCase{{"--locale", "pt-BR"}, ""},
                      ArgCase{{"--headless=yes"}, "takes no value"}, ArgCase{{"--data-dir", ""}, "--data-dir"},
                      ArgCase{{"--fullscreen"}, "unknown argument \"--fullscreen\""}, ArgCase{{"extra"}, "unknown argument"}));

TEST(AppOptionsTest, ReadsEveryFlag) {
    auto o = AppOptions::Parse({"--headless", "--frames", "300", "--dt", "0.25", "--data-dir", "/tmp/x", "--seed", "42",
                                "--locale", "de", "--screenshot", "shot.png"});
    ASSERT_TRUE(o.Ok()) << o.error;
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.frames, 300);
    EXPECT_DOUBLE_EQ(o.dt, 0.25);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.locale, "de");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_TRUE(AppOptions::Parse({"-h"}).help);
    auto d = AppOptions::Parse({});
    EXPECT_DOUBLE_EQ(d.dt, 1.0 / 60.0);
    EXPECT_FALSE(d.frames.has_value());
}

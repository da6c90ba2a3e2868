/*
 * Checks how AppOptions::Parse turns an argument list into either option values or one error
 * message. A table of cases feeds the parameterized test, which looks for a fragment of the error,
 * so the rest of the wording may change. Separate tests then pin the parsed values with their
 * defaults, and the exact text of errors that quote what was typed. Parse gets its list directly,
 * with no program name in front, and no window or game is started.
 */
#include <gtest/gtest.h>


#include "engine/app/AppOptions.h"

using namespace Engine;

struct ArgCase {
    std::vector<std::string> args;
    std::string errorFragment;  // empty: valid
};

class ArgErrorTest : public ::testing::TestWithParam<ArgCase> {};

// An empty fragment cannot be searched for, since find would match it in any text, so it selects
// the branch that demands success instead.
TEST_P(ArgErrorTest, ReportsTheProblem) {
    auto o = AppOptions::Parse(GetParam().args);
    if (GetParam().errorFragment.empty()) {
        EXPECT_TRUE(o.Ok()) << o.error;
    } else {
        EXPECT_FALSE(o.Ok());
        EXPECT_NE(o.error.find(GetParam().errorFragment), std::string::npos) << o.error;
    }
}

// The cases sit on the edges of each rule: frames 0 is refused as too small and "12x" for its
// trailing letter, seed 18446744073709551615 is 2^64 - 1 and still accepted, and "10x540" has the
// right form but is refused for its size.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgErrorTest,
    ::testing::Values(ArgCase{{}, ""}, ArgCase{{"--headless", "--frames", "300"}, ""}, ArgCase{{"--frames=5"}, ""},
                      ArgCase{{"--frames"}, "--frames needs a value"}, ArgCase{{"--frames", "0"}, "at least 1"},
                      ArgCase{{"--frames", "12x"}, "whole number"}, ArgCase{{"--frames", "-3"}, "whole number"},
                      ArgCase{{"--dt", "0"}, "--dt"}, ArgCase{{"--dt", "abc"}, "--dt"}, ArgCase{{"--dt", "nan"}, "--dt"},
                      ArgCase{{"--seed", "-1"}, "--seed"}, ArgCase{{"--seed", "18446744073709551615"}, ""},
                      ArgCase{{"--locale", "../../etc"}, "--locale"}, ArgCase{{"--locale", "pt-BR"}, ""},
                      ArgCase{{"--headless=yes"}, "takes no value"}, ArgCase{{"--data-dir", ""}, "--data-dir"},
                      ArgCase{{"--fullscreen"}, "unknown argument \"--fullscreen\""}, ArgCase{{"extra"}, "unknown argument"},
                      ArgCase{{"--window-size", "960x540"}, ""}, ArgCase{{"--window-size", "960"}, "WIDTHxHEIGHT"},
                      ArgCase{{"--window-size", "10x540"}, "WIDTHxHEIGHT"}, ArgCase{{"--window-size", "960x-5"}, "WIDTHxHEIGHT"},
                      ArgCase{{"--screenshot-mode", "hud"}, ""}, ArgCase{{"--screenshot-mode", "../x"}, "--screenshot-mode"}));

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
    EXPECT_TRUE(o.fixedDt);
    EXPECT_FALSE(o.showFps);
    EXPECT_TRUE(AppOptions::Parse({"-h"}).help);
    // An empty list shows the defaults: a step of 1/60 s that is not marked fixed, no frame limit,
    // and a portrait window.
    auto d = AppOptions::Parse({});
    EXPECT_DOUBLE_EQ(d.dt, 1.0 / 60.0);
    EXPECT_FALSE(d.fixedDt);  // the window then runs on real frame times
    EXPECT_FALSE(d.frames.has_value());
    EXPECT_TRUE(AppOptions::Parse({"--show-fps"}).showFps);
    EXPECT_TRUE(d.screenshotMode.empty());
    EXPECT_EQ(d.windowSize, (std::array<int, 2>{540, 960}));
    auto shots = AppOptions::Parse({"--screenshot-mode", "hud", "--window-size=960x540"});
    EXPECT_EQ(shots.screenshotMode, "hud");
    EXPECT_EQ(shots.windowSize, (std::array<int, 2>{960, 540}));
}

// Whatever was typed is quoted at most EchoLimit characters long, never cut inside a
// character, with control characters made visible.
TEST(AppOptionsTest, AnOverLongArgumentIsEchoedCutShort) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::string a40(40, 'a');
    // Each umlaut takes two bytes, so this is 41 characters in 43 bytes. The limit counts
    // characters: 39 x and the whole "ä" make 40, and "ö" gives way to the dots.
    const std::string umlauts = std::string(39, 'x') + "\xc3\xa4\xc3\xb6";  // 39 + "äö"
    // The leading "--" counts towards the 40, which leaves room for 38 x. Exactly 40 characters
    // come back whole, the 41st brings the dots. The escape byte turns into "?" while the
    // printable "[2J" after it stays.
    for (const Case& c : {Case{{std::string("--") + std::string(100000, 'x')}, "unknown argument \"--" + std::string(38, 'x') + "...\""},
                          Case{{a40}, "unknown argument \"" + a40 + "\""},
                          Case{{a40 + "b"}, "unknown argument \"" + a40 + "...\""},
                          Case{{umlauts}, "unknown argument \"" + std::string(39, 'x') + "\xc3\xa4...\""},
                          Case{{"bad\x1b[2Jname"}, "unknown argument \"bad?[2Jname\""},
                          Case{{"--frames", std::string(500, '9')}, "--frames needs a whole number of at least 1, got \"" + std::string(40, '9') + "...\""},
                          Case{{"--locale", std::string(300, 'q')}, "--locale needs a code such as en or pt-BR, got \"" + std::string(40, 'q') + "...\""}}) {
        auto o = AppOptions::Parse(c.args);
        EXPECT_EQ(o.error, c.expected);
    }
}

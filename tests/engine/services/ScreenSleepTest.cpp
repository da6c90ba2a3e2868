// The screen's sleep switch reaches the backend's hook at once and on every change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/ScreenSleep.h"

TEST(ScreenSleep, TheBackendHookGetsTheValueWhenPluggedAndOnEveryChange) {
    // The list records what the hook receives, in order, so a missed or doubled call shows up in
    // the comparisons below.
    std::vector<bool> applied;
    Engine::ScreenSleep::SetNeverSleep(true);
    Engine::ScreenSleep::SetApplier([&](bool neverSleep) { applied.push_back(neverSleep); });
    EXPECT_EQ(applied, std::vector<bool>{true}) << "a backend opened later still gets the value";
    Engine::ScreenSleep::SetNeverSleep(false);
    Engine::ScreenSleep::SetNeverSleep(true);
    EXPECT_EQ(applied, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(Engine::ScreenSleep::NeverSleep());
    // An empty function unplugs the hook. The lambda refers to the local list, so it must not stay
    // plugged after this test returns.
    Engine::ScreenSleep::SetApplier({});
    Engine::ScreenSleep::SetNeverSleep(false);
    EXPECT_EQ(applied.size(), 3u) << "an unplugged hook is not called";
    EXPECT_FALSE(Engine::ScreenSleep::NeverSleep());
}

// The HUD ticker in the game scene, in an offscreen window at 540x960: after France is
// approved through the country choice the top bar shows, its calendar moves a day a
// second, and it shows France's regions, the forces in its capital and the income.
// Screenshot beside the test (hud_ticker_540x960.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/UIHandler.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

// Takes one path through the game scene: load it, choose a country by key, approve it with a
// click, step 5.5 seconds, then compare the top bar's texts with values asked from the
// controllers. The tutorial state, locale and data directory are set before the scene loads.
// Frames are stepped without drawing until a single drawn frame at the end makes the picture.
TEST(HudTickerWindow, AfterTheApprovalTheTopBarShowsTheDateAndTheCountrysStats) {
    if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto out = std::filesystem::current_path();
    TestSupport::TempDir temp("orb-hud-ticker");
    Engine::DataDirectory::Set(temp.Path());
    ASSERT_TRUE(Engine::Localization::SetLocale("en"));
    Engine::Runtime rt;
    Engine::SdlBackend backend(540, 960);
    backend.SetFixedFrameTime(1.0 / 60.0);
    ASSERT_TRUE(backend.Open(rt));
    ASSERT_TRUE(rt.LoadBuildScenes());
    ASSERT_TRUE(TestSupport::StoreTutorialsDone());
    TestSupport::CreateOrchestrator(rt);
    ASSERT_TRUE(rt.LoadScene(1));
    auto advance = [&](double seconds) {
        // Adding 0.5 rounds to the nearest whole frame before the cast cuts the fraction: 5.5
        // seconds give 330.5, so 330 steps.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) rt.Step(1.0 / 60.0);
    };
    advance(0.1);
    auto* systems = rt.FindObjectOfType<SystemHandler>();
    ASSERT_NE(systems, nullptr);
    using namespace TQ::Gameplay::Controllers;
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
    auto* ticker = SystemHandlerExtension::GetEntitySystemComponent<UIHandler>(*systems);
    auto* income = SystemHandlerExtension::GetEntitySystemComponent<IncomeHandler>(*systems);
    ASSERT_TRUE(player && ticker && income);
    int steps = 0;
    // Subscribed before the approval, so the count covers every date change from here on and can
    // prove that none came too early.
    ticker->OnDateChanged += [&](int, int, int) { ++steps; };
    Engine::UITestDriver driver(rt);
    EXPECT_FALSE(driver.Active("UI/Content/Top/TopPanel"));
    advance(2);
    // Two seconds would be about two days if the calendar ran, so zero shows that it waits for the
    // approval.
    EXPECT_EQ(steps, 0);

    player->SelectCountryByKey("FR");
    advance(0.1);
    ASSERT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    auto home = player->PlayerCountry();
    ASSERT_TRUE(home && home->Key() == "FR");
    EXPECT_TRUE(driver.Active("UI/Content/Top/TopPanel"));
    advance(5.5);
    // Only a lower bound, since the exact frame of a day change is left open. The checks below use
    // the counted steps instead of a fixed date.
    EXPECT_GE(steps, 5);
    int day = 0, month = 0, year = 0;
    ticker->GetCurrentDate(day, month, year);
    // The calendar starts on day 1, so five steps give day 6, which the bar shows as "06".
    EXPECT_EQ(day, 1 + steps);
    EXPECT_EQ(driver.Text("UI/Content/Top/TopPanel/Date/Day"), (day < 10 ? "0" : "") + std::to_string(day));
    EXPECT_EQ(driver.Text("UI/Content/Top/TopPanel/Date/Month"), "JAN");
    EXPECT_EQ(driver.Text("UI/Content/Top/TopPanel/Regions/Count"), std::to_string(home->Regions().size()));
    EXPECT_EQ(driver.Text("UI/Content/Top/TopPanel/Income/Text"), "+" + income->Income().ToString() + "/s");
    EXPECT_EQ(driver.Text("UI/Content/Top/TopPanel/Army"), ticker->ForcesText(*home));
    EXPECT_FALSE(driver.Text("UI/Content/Top/TopPanel/Army").empty());
    rt.Step(backend.BeginFrame(rt));
    ASSERT_TRUE(backend.EndFrame(rt, (out / "hud_ticker_540x960.png").string()));
}

// The ad adapters over the local mediation and the publisher ads manager.
#include "services/Vostrand/VostrandAdsFixture.h"

#include "engine/ui/Image.h"
#include "services/Vostrand/AdsWorkExistanceObserver.h"
#include "services/Vostrand/MediationDebuggerController.h"
#include "services/Vostrand/VostrandBanner.h"
#include "services/Vostrand/VostrandCustomSettings.h"
#include "services/Vostrand/VostrandInterstitialAd.h"
#include "services/Vostrand/VostrandRewardedAd.h"
#include "services/Vostrand/VostrandSDKAdapter.h"

using namespace VostrandTest;
using LumeGames::LumeAds::AdResult;

TEST_F(VostrandAdsFixture, TheSdkAdapterBuildsTheOtherFourAndGivesThemTheSettings) {
    ASSERT_NE(Open(), nullptr);
    // The adapter is looked up on the orchestrator's own object, and the next checks confirm that
    // the interstitial it hands out is the component attached there and that all three ad kinds
    // share one analytics sender.
    auto* adapter = root->GetComponent<Vostrand::VostrandSDKAdapter>();
    ASSERT_NE(adapter, nullptr);
    ASSERT_NE(adapter->Interstitial(), nullptr);
    EXPECT_EQ(root->GetComponent<Vostrand::VostrandInterstitialAd>(), adapter->Interstitial());
    EXPECT_EQ(adapter->Interstitial()->Analytic(), adapter->Sender());
    EXPECT_EQ(adapter->Rewarded()->Analytic(), adapter->Sender());
    EXPECT_EQ(adapter->Banner()->Analytic(), adapter->Sender());
    EXPECT_TRUE(adapter->Interstitial()->HasSettings());
    EXPECT_TRUE(adapter->Rewarded()->HasSettings());
    // With settings the loaded tests answer: nothing is loaded before the mediation's delay.
    EXPECT_FALSE(ads->IsInterstitialLoaded());
    EXPECT_FALSE(ads->IsRewardLoaded());
    // The scripted load takes 0.5 s. Open has run a single frame of 1/60 s, too little for it,
    // while these 60 further frames go well past it.
    Seconds(1);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    EXPECT_TRUE(ads->IsRewardLoaded());
}

// The display entry must be there straight after CallReward, with no frame run. The reward, the
// count and the close arrive later, as frames move the mediation's time.
TEST_F(VostrandAdsFixture, ARewardedAdWatchedToTheEndRewardsCountsThenCloses) {
    ASSERT_NE(Open(), nullptr);
    Seconds(1);
    auto request = Request("army_boost");
    ads->CallReward(request);
    EXPECT_EQ(log, Log{"display"}) << "OnDisplay runs when the show is accepted";
    Frames(2);
    ASSERT_TRUE(screen->IsShown());
    EXPECT_EQ(screen->Shown()->Placement(), "army_boost");
    // This is 132 frames, which with the 2 above makes 134, or about 2.23 s: just over the
    // scripted 2 s watch. The close entry therefore comes from the ad finishing, before anyone
    // presses the button.
    Seconds(2.2);
    EXPECT_EQ(log, (Log{"display", "reward", "counter:rewarded", "close"}));
    EXPECT_EQ(request->result, AdResult::watched);
    // The player closes the finished ad: the close report is not served a second time.
    EXPECT_TRUE(PressClose());
    Frames(2);
    EXPECT_FALSE(screen->IsShown());
    // Still the four entries from above, so pressing Close on the finished ad added no second
    // close.
    EXPECT_EQ(log.size(), 4u);
}

// Only about 1 s of the 2 s watch has passed when Close is pressed. The request then hears
// notwaited before close, and the exact log comparison also rules out a reward or a counter entry.
TEST_F(VostrandAdsFixture, ARewardedAdClosedEarlyGivesUpWithoutRewardOrCount) {
    ASSERT_NE(Open(), nullptr);
    Seconds(1);
    auto request = Request("army_boost");
    ads->CallReward(request);
    Seconds(1);
    ASSERT_TRUE(PressClose());
    Frames(2);
    EXPECT_EQ(log, (Log{"display", "notwaited", "close"}));
    EXPECT_EQ(request->result, AdResult::canceled);
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(VostrandAdsFixture, AnInterstitialDisplaysAtOnceAndClosesAtTheServicesClosedEvent) {
    ASSERT_NE(Open(), nullptr);
    Seconds(1);
    // The second round proves that closing leaves the adapter ready for another request. The log
    // is cleared each time so that both rounds compare against the same entries.
    for (int round = 0; round < 2; ++round) {
        log.clear();
        ads->CallInterstitial(Request("on_map_interstitial"));
        EXPECT_EQ(log, Log{"display"}) << round;
        // Three seconds outlast the 2 s watch time, yet no close may appear: unlike the rewarded
        // ad, an interstitial reports its close after the player has pressed the button.
        Seconds(3);
        // Counted once, when the mediation displayed it; no close while it is on screen.
        EXPECT_EQ(log, (Log{"display", "counter:interstitial"})) << round;
        ASSERT_TRUE(screen->IsShown()) << round;
        ASSERT_TRUE(PressClose()) << round;
        Frames(2);
        EXPECT_EQ(log, (Log{"display", "counter:interstitial", "close"})) << round;
        // The finished request must be let go here, before the next round hands over a new one.
        EXPECT_EQ(ads->CurrentRequest(), nullptr) << round;
        // The next ad needs its 0.5 s load delay again. Without this wait the second round would
        // ask too early and be refused.
        Seconds(1);  // loaded again
    }
}

// The long load switch is off by default, so a request made before the 0.5 s load is refused
// instead of kept. It still gets its close, without a display, so whoever asked is not left
// waiting.
TEST_F(VostrandAdsFixture, ARefusedInterstitialRunsNothingAndTheOrchestratorClosesIt) {
    ASSERT_NE(Open(), nullptr);
    // Nothing is loaded yet.
    ads->CallInterstitial(Request("on_map_interstitial"));
    EXPECT_EQ(log, Log{"close"});
    Seconds(1);
    // A later load failure does not reach the request that was never shown.
    EXPECT_EQ(log, Log{"close"});
}

// With the long load allowed, a request that comes too early is kept behind the waiting screen.
// The empty log shows that it was neither displayed nor closed before the load ended.
TEST_F(VostrandAdsFixture, AnInterstitialThatLoadsLaterIsShownThroughTheLongLoad) {
    ASSERT_NE(Open({.interstitialLongLoad = true}), nullptr);
    ads->CallInterstitial(Request("on_map_interstitial"));
    EXPECT_TRUE(ads->LoadingScreen()->ActiveSelf());
    EXPECT_TRUE(log.empty());
    Seconds(1);
    // The load raised OnAdLoad: the request was retried and the waiting screen hidden.
    EXPECT_FALSE(ads->LoadingScreen()->ActiveSelf());
    EXPECT_EQ(log, (Log{"display", "counter:interstitial"}));
    auto* interstitial = root->GetComponent<Vostrand::VostrandInterstitialAd>();
    // A callback left behind here would run again at the next load, for a request that has already
    // been shown.
    EXPECT_EQ(interstitial->OnAdLoad().Count(), 0u) << "the display cleared the load callbacks";
}

// Allowing cross ads must not change what the request hears: the log is the same as for a plain
// interstitial. Comparing the whole log makes a second close fail the test.
TEST_F(VostrandAdsFixture, ACrossAdInterstitialReportsItsFinishAndClosesOnce) {
    ASSERT_NE(Open({.crossAd = true}), nullptr);
    Seconds(1);
    ads->CallInterstitial(Request("on_map_interstitial"));
    Seconds(1);
    ASSERT_TRUE(PressClose());
    Frames(2);
    EXPECT_EQ(log, (Log{"display", "counter:interstitial", "close"}));
}

TEST_F(VostrandAdsFixture, TheBannerOpensAndClosesThroughTheAdsManager) {
    ASSERT_NE(Open(), nullptr);
    Seconds(1);
    EXPECT_FALSE(screen->BannerShown()) << "the banner is made hidden";
    // The status is set through the orchestrator, and one frame later both the banner adapter and
    // the screen are checked, so a change that reaches just one of them is noticed.
    ads->SetBannerStatus(true);
    Frames(1);
    EXPECT_TRUE(root->GetComponent<Vostrand::VostrandBanner>()->IsOpen());
    EXPECT_TRUE(screen->BannerShown());
    ads->SetBannerStatus(false);
    Frames(1);
    EXPECT_FALSE(root->GetComponent<Vostrand::VostrandBanner>()->IsOpen());
    EXPECT_FALSE(screen->BannerShown());
}

// The banner is asked for after a single frame, before its load delay is over. The wish has to be
// remembered, because the test does not ask again once the banner has loaded.
TEST_F(VostrandAdsFixture, ABannerAskedForBeforeItLoadedShowsOnceItHas) {
    ASSERT_NE(Open(), nullptr);
    ads->SetBannerStatus(true);
    Frames(1);
    EXPECT_FALSE(screen->BannerShown());
    Seconds(1);
    EXPECT_TRUE(screen->BannerShown());
}

// Passing false to Open leaves out both the mediation and the ads manager. Each request must still
// end with its close, and the loaded test must answer false instead of failing.
TEST_F(VostrandAdsFixture, WithoutAnAdsManagerNothingIsShown) {
    ASSERT_NE(Open({}, false), nullptr);
    ads->CallReward(Request("army_boost"));
    ads->CallInterstitial(Request("on_map_interstitial"));
    EXPECT_EQ(log, (Log{"close", "close"}));
    EXPECT_FALSE(ads->IsRewardLoaded());
}

// Any started second counts as a whole one: 4.01 gives 5, while exactly 4 stays 4. Zero and below
// give 0, so a countdown that overshoots shows no negative number.
TEST(MediationAdScreen, SecondsAreRoundedUp) {
    struct Case {
        double remaining;
        int shown;
    } cases[] = {{5, 5}, {4.01, 5}, {4, 4}, {0.2, 1}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(TQ::SDK::MediationAdScreen::ShownSeconds(c.remaining), c.shown) << c.remaining;
}

TEST(VostrandCustomSettings, TheShippedAssetFeedsTheMediation) {
    auto previous = Engine::Assets::Root();
    // The assets root is shared by the whole process, so the old one is kept above and put back at
    // the end for the tests that follow.
    Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
    auto settings = Vostrand::VostrandCustomSettings::Load();
    ASSERT_NE(settings, nullptr);
    auto android = settings->ToMediationSettings();
    EXPECT_EQ(android.InterstitialID, "inter_main");
    EXPECT_EQ(android.RewardedID, "rewarded_main");
    EXPECT_TRUE(android.bUseBanners);
    // Passing true picks the iOS identifiers; the call without an argument above gave the Android
    // ones.
    EXPECT_EQ(settings->ToMediationSettings(true).BannerID, "banner_main_ios");
    Vostrand::VostrandCustomSettings copy;
    copy.Set(*settings);
    EXPECT_EQ(copy.mediationKey, settings->mediationKey);
    Engine::Assets::SetRoot(previous);
}

TEST(MediationDebuggerController, OnlyLogs) {
    // The capture has to exist before the call, or the line would be logged with nobody recording
    // it.
    Engine::LogCapture capture;
    Vostrand::MediationDebuggerController::InitDebugger();
    EXPECT_TRUE(capture.Contains("debug is temporarily disabled, fix this plz!"));
}

// Adds nothing to the fixture; it gives the scene guard's tests a suite name of their own.
class ExistanceObserverTest : public VostrandAdsFixture {};

TEST_F(ExistanceObserverTest, TheGameSceneWithoutAnOrchestratorLoadsTheStartupScene) {
    // Open is not called, as it would make the orchestrator whose absence is tested. The runtime
    // and its driver are therefore built by hand, and the ad services stay unset.
    runtime = std::make_unique<Engine::Runtime>();
    driver = std::make_unique<Engine::UITestDriver>(*runtime);
    // The position in this list is the build index: Startup is 0 and Game is 1, which the scene
    // load and the checks below rely on.
    runtime->SetBuildScenes({"Scenes/Startup", "Scenes/Game"});
    Engine::Json scene = {{"name", "Game"},
                          {"objects", Engine::Json::array({{{"name", "Guard"},
                                                            {"components", Engine::Json::array({{{"$type",
                                                                "Vostrand.AdsWorkExistanceObserver"}}})}}})}};
    ASSERT_TRUE(runtime->LoadSceneNow(scene, "Game", 1));
    // Frames have to run for the guard to act; afterwards the active scene is Startup, although
    // Game was the one loaded.
    driver->PumpFrames(2);
    EXPECT_EQ(runtime->ActiveScene().BuildIndex(), 0);
    EXPECT_EQ(runtime->ActiveScene().Name(), "Startup");
}

TEST_F(ExistanceObserverTest, TheGameSceneWithAnOrchestratorRuns) {
    ASSERT_NE(Open(), nullptr);
    runtime->SetBuildScenes({"Scenes/Startup", "Scenes/Game"});
    Engine::Json scene = {{"name", "Game"},
                          {"objects", Engine::Json::array({{{"name", "Guard"},
                                                            {"components", Engine::Json::array({{{"$type",
                                                                "Vostrand.AdsWorkExistanceObserver"}}})}}})}};
    ASSERT_TRUE(runtime->LoadSceneNow(scene, "Game", 1));
    Frames(2);
    EXPECT_EQ(runtime->ActiveScene().BuildIndex(), 1);
    // The orchestrator was made before the scene load, and Manager() must still answer with that
    // same object afterwards.
    EXPECT_EQ(LumeGames::LumeAds::AdsWork::Manager(), ads);
}

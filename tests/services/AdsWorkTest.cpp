// The ad orchestrator over the local ad service: the shipped scene data, rewarded and
// interstitial requests, cross-ad, long load, the single live orchestrator, and the service
// answering only from the frame loop.
#include <nlohmann/json.hpp>

#include "AdsFixture.h"
#include "engine/scene/Template.h"
#include "services/Ads/IAdBanner.h"
#include "services/Ads/SimulatedAdScreen.h"

using namespace AdsTest;
using LumeGames::LumeAds::AdResult;
using LumeGames::LumeAds::AdsWork;
using LumeGames::LumeAds::AdType;
using Kind = LumeGames::LumeAds::SimulatedAdAnalytic::Report::Kind;
using Log = std::vector<std::string>;

// Pins the switches and service settings of the shipped object. The other tests start from this
// state and change single values, so a change to the data can show up here first and then in their
// timings.
TEST_F(AdsFixture, TheShippedObjectRewardsWithAdsOnlyAndKeepsItselfAcrossLoads) {
    ASSERT_NE(OpenAds(), nullptr);
    EXPECT_TRUE(ads->UseRewarded);
    EXPECT_FALSE(ads->AllowCrossAd);
    EXPECT_FALSE(ads->AllowInterstitialLongLoad);
    EXPECT_FALSE(ads->AllowRewadedLongLoad);
    EXPECT_FALSE(ads->LateInit);
    EXPECT_EQ(AdsWork::Manager(), ads);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_TRUE(adapter->IsInitialized());
    EXPECT_TRUE(rewarded->Loaded());
    // The watched outcome and the five seconds are what the later tests count on: waiting six
    // seconds outlasts an ad, and no outcome has to be set for a reward.
    EXPECT_EQ(rewarded->Outcome(), AdResult::watched);
    EXPECT_FLOAT_EQ(rewarded->DisplayTime(), 5.0f);
    EXPECT_EQ(rewarded->Analytic(), analytic);
    EXPECT_EQ(ads->gameObject()->scene(), &runtime->PersistentScene());
    EXPECT_FALSE(ads->LoadingScreen()->ActiveSelf());
}

// Follows one ad along its time line: the availability report inside the call, the display in the
// next frame, then the reward and the close once five seconds are over.
TEST_F(AdsFixture, AWatchedRewardedAdDisplaysCountsDownThenRewardsAndCloses) {
    ASSERT_NE(OpenAds(), nullptr);
    Log log;
    auto r = Request("army_boost", log);
    ads->CallReward(r);
    // Nothing reaches the request inside the call; the panel is up with its five seconds.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ads->CurrentRequest(), r);
    EXPECT_TRUE(adapter->IsShowing());
    EXPECT_TRUE(driver->Active("AdsWork/AdCanvas/Advertisement"));
    EXPECT_EQ(driver->Text("AdsWork/AdCanvas/Advertisement/Title"), "Advertisement");
    EXPECT_EQ(driver->Text("AdsWork/AdCanvas/Advertisement/Countdown/Seconds"), "5");
    ASSERT_EQ(analytic->Reports().size(), 1u);
    EXPECT_EQ(analytic->Reports()[0].kind, Kind::Available);
    EXPECT_EQ(analytic->Reports()[0].type, AdType::rewarded);
    EXPECT_EQ(analytic->Reports()[0].placement, "army_boost");

    Frames(1);
    EXPECT_EQ(log, Log{"display"});
    // With the frame before, 121 frames or about 2.02 seconds have passed. About 2.98 seconds
    // remain, which the panel rounds up to 3.
    Seconds(2);
    EXPECT_EQ(driver->Text("AdsWork/AdCanvas/Advertisement/Countdown/Seconds"), "3");
    EXPECT_EQ(log, Log{"display"});
    // 180 more frames make 301, about 5.02 seconds, so the countdown has just ended.
    Seconds(3);
    EXPECT_EQ(log, (Log{"display", "reward", "close"}));
    EXPECT_EQ(r->result, AdResult::watched);
    EXPECT_FALSE(driver->Active("AdsWork/AdCanvas/Advertisement"));
    EXPECT_EQ(ads->CurrentRequest(), nullptr);
    ASSERT_EQ(analytic->Reports().size(), 2u);
    EXPECT_EQ(analytic->Reports()[1].kind, Kind::Watch);
    EXPECT_EQ(analytic->Reports()[1].result, AdResult::watched);
    // An extra second after the end catches an answer that is delivered twice.
    Seconds(1);
    EXPECT_EQ(log.size(), 3u) << "one answer per ad";
}

// Two ways to the same answers: the player closes the ad after two seconds, or the countdown runs
// out while the service is set to report a canceled ad.
TEST_F(AdsFixture, ClosingTheAdEarlyOrACanceledOutcomePaysNoReward) {
    ASSERT_NE(OpenAds(), nullptr);
    Log early;
    auto r = Request("boost_income", early);
    ads->CallReward(r);
    Seconds(2);
    EXPECT_TRUE(driver->Click("AdsWork/AdCanvas/Advertisement/Close"));
    EXPECT_FALSE(driver->Active("AdsWork/AdCanvas/Advertisement"));
    // The click hides the panel at once, but the request hears of it only through the frame loop,
    // so a frame is needed before the log is read.
    Frames(1);
    EXPECT_EQ(early, (Log{"display", "notwaited", "close"}));
    EXPECT_EQ(r->result, AdResult::canceled);
    EXPECT_EQ(ads->CurrentRequest(), nullptr);

    Log late;
    rewarded->SetOutcome(AdResult::canceled);
    ads->CallReward(Request("boost_income", late));
    Seconds(6);
    EXPECT_EQ(late, (Log{"display", "notwaited", "close"}));
}

// With no ad on screen there is nothing to wait for, so both requests are answered inside the call
// and no frame is stepped.
TEST_F(AdsFixture, NoLoadedAdClosesTheRequestAtOnceAndDisabledAdsStillPay) {
    ASSERT_NE(OpenAds(), nullptr);
    rewarded->SetLoaded(false);
    Log none;
    ads->CallReward(Request("nuke", none));
    EXPECT_EQ(none, Log{"close"});
    EXPECT_EQ(ads->CurrentRequest(), nullptr);
    EXPECT_FALSE(adapter->IsShowing());

    // The service still has no ad loaded here, so the reward below cannot come from one.
    ads->UseRewarded = false;
    Log free;
    ads->CallReward(Request("nuke", free));
    // The order is the reverse of a watched ad, where the reward comes before the close. A
    // caller's close action must not assume that the reward has already been paid.
    EXPECT_EQ(free, (Log{"close", "reward"}));
    EXPECT_EQ(ads->CurrentRequest(), nullptr);
}

// With cross-ad allowed, a missing rewarded ad is replaced by an interstitial. An interstitial
// called by itself reports only display and close, so the reward in this log comes from the
// cross-ad path.
TEST_F(AdsFixture, CrossAdPaysTheRewardOnceWhenTheStandInInterstitialCloses) {
    ASSERT_NE(OpenAds(), nullptr);
    ads->AllowCrossAd = true;
    rewarded->SetLoaded(false);
    EXPECT_TRUE(ads->IsRewardLoaded()) << "an interstitial may stand in";
    Log log;
    auto r = Request("unit_upgrade", log);
    ads->CallReward(r);
    EXPECT_TRUE(adapter->IsShowing());
    EXPECT_EQ(adapter->ShownType(), AdType::interstitial);
    EXPECT_EQ(interstitial->ShownCount(), 1);
    Seconds(6);
    EXPECT_EQ(log, (Log{"display", "reward", "close"}));
    EXPECT_EQ(ads->CurrentRequest(), nullptr);

    // Without cross-ad an interstitial alone does not count as a rewarded ad.
    ads->AllowCrossAd = false;
    // The answer follows the switch at the moment of asking: the same loaded interstitial counted
    // as a reward a few lines above.
    EXPECT_FALSE(ads->IsRewardLoaded());
    EXPECT_TRUE(ads->IsInterstitialLoaded());
}

TEST_F(AdsFixture, AStandInThatRefusesLeavesOnlyTheCallersClose) {
    ASSERT_NE(OpenAds(), nullptr);
    ads->AllowCrossAd = true;
    rewarded->SetLoaded(false);
    // Another full-screen ad is up, so the interstitial refuses to show.
    Log other;
    // Called on the service directly, so the orchestrator does not hold this request and only the
    // screen is occupied.
    ASSERT_TRUE(interstitial->TryCallInterstitial(Request("on_map_interstitial", other)));
    Log log;
    auto r = Request("unit_upgrade", log);
    ads->CallReward(r);
    EXPECT_EQ(log, Log{"close"});
    // Long enough for the other ad to finish. Its end must not add a reward or a second close to
    // the refused request.
    Seconds(6);
    EXPECT_EQ(log, Log{"close"}) << "no reward, and the close ran once";
}

// Covers both ends of a wait: the player gives up, then a second request gets its ad. The second
// part also shows that giving up leaves nothing behind that would disturb a new wait.
TEST_F(AdsFixture, LongLoadWaitsOnTheLoadingScreenUntilTheAdLoadsOrThePlayerGivesUp) {
    ASSERT_NE(OpenAds(), nullptr);
    ads->AllowRewadedLongLoad = true;
    rewarded->SetLoaded(false);
    Log log;
    auto r = Request("daily_reward", log);
    ads->CallReward(r);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ads->LoadingScreen()->ActiveSelf());
    EXPECT_EQ(ads->CurrentRequest(), r);
    // Shows that callbacks are really registered, so the check for an empty list after giving up
    // means something.
    EXPECT_EQ(rewarded->OnAdLoad().Count(), 2u);
    Seconds(1);
    EXPECT_TRUE(log.empty()) << "nothing happens while waiting";

    // The close control of the waiting screen gives up: once, and both load callbacks go.
    interstitial->OnAdLoad() += [] {};
    EXPECT_TRUE(driver->Click("AdsWork/AdCanvas/Waiting/Close"));
    // Giving up while waiting reports only "notwaited". There is no close, since no ad was ever
    // displayed.
    EXPECT_EQ(log, Log{"notwaited"});
    EXPECT_FALSE(ads->LoadingScreen()->ActiveSelf());
    EXPECT_EQ(ads->CurrentRequest(), nullptr);
    EXPECT_TRUE(rewarded->OnAdLoad().Empty());
    EXPECT_TRUE(interstitial->OnAdLoad().Empty());
    // No request is held any more, so a second call has nobody to tell and the log stays at one
    // entry.
    ads->CloseLoading();
    EXPECT_EQ(log, Log{"notwaited"});

    // Waiting again, and this time the ad loads: the request is retried, the screen hidden.
    Log second;
    auto again = Request("daily_reward", second);
    ads->CallReward(again);
    EXPECT_TRUE(ads->LoadingScreen()->ActiveSelf());
    rewarded->SetLoaded(true);
    EXPECT_TRUE(second.empty()) << "the load arrives through the queue";
    Frames(1);
    EXPECT_FALSE(ads->LoadingScreen()->ActiveSelf());
    EXPECT_TRUE(adapter->IsShowing());
    EXPECT_TRUE(rewarded->OnAdLoad().Empty()) << "showing the ad ends the wait for a load";
    Seconds(6);
    EXPECT_EQ(second, (Log{"display", "reward", "close"}));
}

// Closing an interstitial early is a normal end: the log has no "notwaited", unlike a rewarded ad
// closed before its time.
TEST_F(AdsFixture, InterstitialsShowCloseAndAreSkippedWhenSwitchedOff) {
    ASSERT_NE(OpenAds(), nullptr);
    Log log;
    ads->CallInterstitial(Request("on_map_interstitial", log));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(adapter->ShownType(), AdType::interstitial);
    EXPECT_EQ(driver->Text("AdsWork/AdCanvas/Advertisement/Kind"), "Interstitial");
    // Delivers the display before the click, so the log can show it ahead of the close.
    Frames(1);
    EXPECT_TRUE(driver->Click("AdsWork/AdCanvas/Advertisement/Close"));
    Frames(1);
    EXPECT_EQ(log, (Log{"display", "close"}));
    ASSERT_EQ(analytic->Reports().size(), 2u);
    EXPECT_EQ(analytic->Reports()[0].kind, Kind::Available);
    EXPECT_EQ(analytic->Reports()[0].type, AdType::interstitial);
    EXPECT_EQ(analytic->Reports()[1].kind, Kind::Watch);

    ads->UseInterstitial = false;
    Log off;
    ads->CallInterstitial(Request("on_map_interstitial", off));
    // A switched-off interstitial still closes its request at once, so a caller that continues
    // from its close action does not hang.
    EXPECT_EQ(off, Log{"close"});
    EXPECT_FALSE(adapter->IsShowing());
}

// Calls the service without the orchestrator. Callers can finish their own bookkeeping after the
// call returns, because even an ad of zero length leaves its answers in the queue.
TEST_F(AdsFixture, NoServiceResultArrivesInsideTheCallThatShowsTheAd) {
    ASSERT_NE(OpenAds(), nullptr);
    // Even an ad of no length answers from the frame loop.
    rewarded->SetDisplayTime(0);
    Log log;
    auto r = Request("spin_offer", log);
    ASSERT_TRUE(rewarded->TryCallRewarded(r));
    EXPECT_TRUE(log.empty());
    EXPECT_GT(adapter->PendingCount(), 0u);
    Frames(1);
    // One frame is enough to deliver all three queued answers, still in their usual order.
    EXPECT_EQ(log, (Log{"display", "reward", "close"}));
    // A second ad cannot start while one is up.
    rewarded->SetDisplayTime(5);
    ASSERT_TRUE(rewarded->TryCallRewarded(Request("spin_offer", log)));
    EXPECT_FALSE(rewarded->TryCallRewarded(Request("spin_offer", log)));
}

// The first ad is still on screen when the second request takes its place as the held one. The
// close of the first must release only its own request, or the waiting one would be lost.
TEST_F(AdsFixture, ANewRequestReplacesTheHeldOneAndALateCloseKeepsTheNewer) {
    ASSERT_NE(OpenAds(), nullptr);
    ads->AllowRewadedLongLoad = true;
    Log first, second;
    auto a = Request("army_boost", first);
    ads->CallReward(a);  // shown
    rewarded->SetLoaded(false);
    auto b = Request("boost_income", second);
    ads->CallReward(b);  // waits for a load
    EXPECT_EQ(ads->CurrentRequest(), b);
    Seconds(6);
    // The first ad finished and closed; the waiting request stays held.
    EXPECT_EQ(first, (Log{"display", "reward", "close"}));
    EXPECT_EQ(ads->CurrentRequest(), b);
    ads->CloseLoading();
    EXPECT_EQ(second, Log{"notwaited"});
}

// The orchestrator that came first wins, both against a direct second instance and against one
// carried by a loaded scene.
TEST_F(AdsFixture, ASecondOrchestratorDestroysItselfAndTheFirstSurvivesASceneLoad) {
    ASSERT_NE(OpenAds(), nullptr);
    Engine::GameObject* second = runtime->Instantiate("Ads/AdsWork");
    ASSERT_NE(second, nullptr);
    Frames(1);
    EXPECT_EQ(AdsWork::Manager(), ads);
    EXPECT_EQ(runtime->FindObjectsOfType<AdsWork>().size(), 1u);

    // A scene that brings its own orchestrator, loaded twice, as a save reset reloads it.
    Engine::Json scene = {{"name", "Game"}, {"objects", Engine::Json::array({{{"$template", "Ads/AdsWork"}}})}};
    // The second pass shows that the outcome does not depend on it being the first scene load.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(runtime->LoadSceneNow(scene, "Game", 1));
        Frames(2);
        EXPECT_EQ(AdsWork::Manager(), ads) << load;
        EXPECT_EQ(runtime->FindObjectsOfType<AdsWork>().size(), 1u) << load;
    }
    Log log;
    ads->CallReward(Request("army_boost", log));
    Seconds(6);
    EXPECT_EQ(log, (Log{"display", "reward", "close"})) << "the kept orchestrator still answers";
}

TEST_F(AdsFixture, LateInitBindsTheServicesAfterTheDelay) {
    Engine::Json data = Engine::Template::Load("Ads/AdsWork")->Data();
    // The data is a copy, so the loaded template stays as it was. Index 0 has to be the
    // orchestrator's entry in the component list; reordering that list would set the switch on
    // another component.
    data["components"][0]["LateInit"] = true;
    Engine::GameObject* root = runtime->Instantiate(Engine::Template(data));
    ASSERT_NE(root, nullptr);
    auto* late = root->GetComponent<AdsWork>();
    Frames(1);
    // The single-orchestrator slot is taken at once; only the binding of the services is delayed.
    EXPECT_EQ(AdsWork::Manager(), late);
    EXPECT_FALSE(late->IsInitialized());
    // Before the services are bound a request finds no ad.
    Log log;
    late->CallReward(Request("army_boost", log));
    EXPECT_EQ(log, Log{"close"});
    // 31 frames have passed by now, about 0.52 seconds; the next wait adds 12 and reaches about
    // 0.72. The delay has to end between the two.
    Seconds(0.5);
    EXPECT_FALSE(late->IsInitialized());
    Seconds(0.2);
    EXPECT_TRUE(late->IsInitialized());
    EXPECT_TRUE(late->IsRewardLoaded());
}

TEST_F(AdsFixture, TheBannerOpensOnlyWhenAllowedAndClosesOnce) {
    ASSERT_NE(OpenAds(), nullptr);
    auto* banner = ads->GetComponent<LumeGames::LumeAds::IAdBanner>();
    ASSERT_NE(banner, nullptr);
    ads->SetBannerStatus(true);
    EXPECT_FALSE(banner->IsOpen()) << "the shipped data keeps the banner off";
    ads->UseBanner = true;
    // Changing the switch alone does not open the banner, so the status has to be set again.
    ads->SetBannerStatus(true);
    EXPECT_TRUE(banner->IsOpen());
    ads->SetBannerStatus(false);
    EXPECT_FALSE(banner->IsOpen());
}

// Rounding up keeps a 1 on the panel until the time is really over: 0.01 seconds still shows 1,
// and 0 appears only at zero. Negative time, as after a frame that overshoots the end, also shows
// 0.
TEST(SimulatedAdScreen, SecondsAreRoundedUp) {
    struct Case {
        float remaining;
        int shown;
    } cases[] = {{5.0f, 5}, {4.99f, 5}, {4.0f, 4}, {0.01f, 1}, {0.0f, 0}, {-1.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(LumeGames::LumeAds::SimulatedAdScreen::ShownSeconds(c.remaining), c.shown) << c.remaining;
}

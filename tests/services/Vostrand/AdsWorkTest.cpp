// The ad orchestrator itself over the shipped Vostrand object and the local mediation: its
// scene data, the switches, rewarded long load and the waiting screen, a held request
// replaced, the single live orchestrator across loads, late init and the banner switch.
#include "services/Vostrand/VostrandAdsFixture.h"

#include "services/Ads/IAdBanner.h"

using namespace VostrandTest;
using LumeGames::LumeAds::AdsWork;

TEST_F(VostrandAdsFixture, TheShippedObjectRewardsWithAdsOnlyAndKeepsItselfAcrossLoads) {
    ASSERT_NE(Open(), nullptr);
    // Read from the template's data, so these are the values the object ships with, not ones the
    // fixture may have changed on the live component.
    Engine::Json data = Engine::Template::Load("Ads/VostrandAdsWork")->Data()["components"][0];
    EXPECT_TRUE(data["UseRewarded"].get<bool>());
    EXPECT_FALSE(data["AllowCrossAd"].get<bool>());
    EXPECT_FALSE(data["AllowInterstitialLongLoad"].get<bool>());
    EXPECT_FALSE(data["AllowRewadedLongLoad"].get<bool>());
    EXPECT_FALSE(data["LateInit"].get<bool>());
    EXPECT_EQ(AdsWork::Manager(), ads);
    EXPECT_TRUE(ads->IsInitialized());
    // Living in the persistent scene is what keeps the orchestrator alive when another scene is
    // loaded.
    EXPECT_EQ(ads->gameObject()->scene(), &runtime->PersistentScene());
    EXPECT_FALSE(ads->LoadingScreen()->ActiveSelf());
}

TEST_F(VostrandAdsFixture, NoLoadedAdClosesTheRequestAtOnceAndDisabledAdsStillPay) {
    ASSERT_NE(Open(), nullptr);
    ads->CallReward(Request("nuke"));  // nothing has loaded yet
    // The answer is already in the log when the call returns, with no frame in between.
    EXPECT_EQ(log, Log{"close"});
    EXPECT_EQ(ads->CurrentRequest(), nullptr);
    Frames(2);
    EXPECT_FALSE(screen->IsShown());

    Seconds(1);
    log.clear();
    // By now an ad has loaded, so it is the switch and not a missing ad that keeps the screen
    // empty. The player is still paid, and the order is close, then reward, the reverse of a
    // watched ad.
    ads->UseRewarded = false;
    ads->CallReward(Request("nuke"));
    EXPECT_EQ(log, (Log{"close", "reward"}));
    EXPECT_EQ(ads->CurrentRequest(), nullptr);
    Frames(2);
    EXPECT_FALSE(screen->IsShown()) << "no ad is shown when rewarded ads are off";

    log.clear();
    ads->UseInterstitial = false;
    ads->CallInterstitial(Request("on_map_interstitial"));
    // A disabled interstitial has nothing to pay, so it just closes.
    EXPECT_EQ(log, Log{"close"});
    Frames(2);
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(VostrandAdsFixture, LongLoadWaitsOnTheLoadingScreenUntilTheAdLoadsOrThePlayerGivesUp) {
    ASSERT_NE(Open(), nullptr);
    // With the long load allowed, a request that finds no ad is held instead of closed, and the
    // log stays empty until something decides it.
    ads->AllowRewadedLongLoad = true;
    auto r = Request("daily_reward");
    ads->CallReward(r);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ads->LoadingScreen()->ActiveSelf());
    EXPECT_EQ(ads->CurrentRequest(), r);

    // The close control of the waiting screen gives up, once.
    EXPECT_TRUE(driver->Click("VostrandAdsWork/AdCanvas/Waiting/Close"));
    EXPECT_EQ(log, Log{"notwaited"});
    EXPECT_FALSE(ads->LoadingScreen()->ActiveSelf());
    EXPECT_EQ(ads->CurrentRequest(), nullptr);
    // No request is held any more, so giving up again must not answer a second time.
    ads->CloseLoading();
    EXPECT_EQ(log, Log{"notwaited"});
    // The ad finishes loading in this second. The request was dropped when the player gave up, so
    // the late load has nobody to tell.
    Seconds(1);
    EXPECT_EQ(log, Log{"notwaited"}) << "the load reached the given-up request";
}

TEST_F(VostrandAdsFixture, ARewardedAdThatLoadsLaterIsShownFromTheWaitingScreen) {
    ASSERT_NE(Open(), nullptr);
    ads->AllowRewadedLongLoad = true;
    ads->CallReward(Request("daily_reward"));
    ASSERT_TRUE(ads->LoadingScreen()->ActiveSelf());
    // The load ends the waiting by itself: the screen goes away and the held request gets its ad
    // without a second call.
    Seconds(1);
    EXPECT_FALSE(ads->LoadingScreen()->ActiveSelf());
    EXPECT_EQ(log, Log{"display"});
    // Time for the ad to play to its end. The reward comes before the close, so a caller can count
    // on being paid by the time it hears the close.
    Seconds(2.2);
    EXPECT_EQ(log, (Log{"display", "reward", "counter:rewarded", "close"}));
}

TEST_F(VostrandAdsFixture, ANewRequestReplacesTheHeldOneAndTheReplacedHearsNothingMore) {
    ASSERT_NE(Open(), nullptr);
    ads->AllowRewadedLongLoad = true;
    // The first request writes to a list of its own and the second to the fixture's log, so an
    // answer sent to the wrong one would be seen.
    Log first;
    auto a = std::make_shared<AdRequest>("army_boost");
    a->OnNotWaited += [&first] { first.push_back("notwaited"); };
    a->OnClose += [&first] { first.push_back("close"); };
    ads->CallReward(a);  // waits for a load
    auto b = Request("boost_income");
    ads->CallReward(b);  // replaces it
    EXPECT_EQ(ads->CurrentRequest(), b);
    // Only the newer request is held, so only it hears the answer. The replaced one gets neither
    // notwaited nor close, and a caller must not wait for either after being replaced.
    ads->CloseLoading();
    EXPECT_EQ(log, Log{"notwaited"});
    EXPECT_TRUE(first.empty()) << "the replaced request heard the newer one's answer";
}

TEST_F(VostrandAdsFixture, ASecondOrchestratorDestroysItselfAndTheFirstSurvivesASceneLoad) {
    ASSERT_NE(Open(), nullptr);
    Engine::GameObject* second = runtime->Instantiate("Ads/VostrandAdsWork");
    ASSERT_NE(second, nullptr);
    // The second orchestrator needs a frame to remove itself; after it the first must still be the
    // one that Manager returns.
    Frames(1);
    EXPECT_EQ(AdsWork::Manager(), ads);
    EXPECT_EQ(runtime->FindObjectsOfType<AdsWork>().size(), 1u);

    // A scene that brings its own orchestrator, loaded twice, as a save reset reloads it.
    Engine::Json scene = {{"name", "Game"}, {"objects", Engine::Json::array({{{"$template", "Ads/VostrandAdsWork"}}})}};
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(runtime->LoadSceneNow(scene, "Game", 1));
        Frames(2);
        EXPECT_EQ(AdsWork::Manager(), ads) << load;
        EXPECT_EQ(runtime->FindObjectsOfType<AdsWork>().size(), 1u) << load;
    }
    Seconds(1);
    ads->CallReward(Request("army_boost"));
    Seconds(2.2);
    EXPECT_EQ(log, (Log{"display", "reward", "counter:rewarded", "close"})) << "the kept orchestrator still answers";
}

TEST_F(VostrandAdsFixture, LateInitBindsTheServicesAfterTheDelay) {
    // The services are started without Open, because the object has to be created from changed
    // data. The change is made in this test's own Json value and passed on as a new template.
    StartServices();
    runtime = std::make_unique<Engine::Runtime>();
    driver = std::make_unique<Engine::UITestDriver>(*runtime);
    Engine::Json data = Engine::Template::Load("Ads/VostrandAdsWork")->Data();
    data["components"][0]["LateInit"] = true;
    Engine::GameObject* root = runtime->Instantiate(Engine::Template(data));
    ASSERT_NE(root, nullptr);
    auto* late = root->GetComponent<AdsWork>();
    Frames(1);
    EXPECT_EQ(AdsWork::Manager(), late);
    // The orchestrator is registered as the manager from its first frame but not yet bound to the
    // services, so callers can reach it before it is ready.
    EXPECT_FALSE(late->IsInitialized());
    // Before the services are bound a request finds no ad.
    late->CallReward(Request("army_boost"));
    EXPECT_EQ(log, Log{"close"});
    Seconds(0.5);
    EXPECT_FALSE(late->IsInitialized());
    // Unbound after about 0.5 seconds and bound after about 0.7, which puts the delay between the
    // two. The further second below is for the first ad to load.
    Seconds(0.2);
    EXPECT_TRUE(late->IsInitialized());
    Seconds(1);
    EXPECT_TRUE(late->IsRewardLoaded());
}

TEST_F(VostrandAdsFixture, TheBannerOpensOnlyWhenAllowedAndClosesOnce) {
    ASSERT_NE(Open({.useBanner = false}), nullptr);
    Seconds(1);
    auto* banner = ads->GetComponent<LumeGames::LumeAds::IAdBanner>();
    ASSERT_NE(banner, nullptr);
    ads->SetBannerStatus(true);
    Frames(1);
    // Asking for a banner while banners are switched off has no effect, so the test asks again
    // once UseBanner is on.
    EXPECT_FALSE(banner->IsOpen()) << "banners switched off keep it closed";
    EXPECT_FALSE(screen->BannerShown());
    ads->UseBanner = true;
    ads->SetBannerStatus(true);
    Frames(1);
    EXPECT_TRUE(banner->IsOpen());
    ads->SetBannerStatus(false);
    Frames(1);
    EXPECT_FALSE(banner->IsOpen());
    EXPECT_FALSE(screen->BannerShown());
}

TEST_F(VostrandAdsFixture, ARewardedAdAskedForWhileOnePlaysIsRefusedAndThePlayingOneStillPays) {
    ASSERT_NE(Open(), nullptr);
    Seconds(1);
    auto playing = Request("army_boost");
    ads->CallReward(playing);
    ASSERT_EQ(log, Log{"display"});
    // The refused request has its own list, which shows that it hears one close, never a reward,
    // and nothing more when the running ad ends.
    Log second;
    auto refused = std::make_shared<AdRequest>("unit_upgrade");
    refused->OnReward += [&second] { second.push_back("reward"); };
    refused->OnClose += [&second] { second.push_back("close"); };
    // Unlike a request that is still waiting for a load, one whose ad is playing can't be
    // replaced. If the newcomer took its place, the reward for the watched ad would go to the
    // wrong request.
    ads->CallReward(refused);
    EXPECT_EQ(second, Log{"close"}) << "no second ad while one is on screen";
    Seconds(2.2);
    EXPECT_EQ(log, (Log{"display", "reward", "counter:rewarded", "close"})) << "the watched ad lost its request";
    EXPECT_EQ(playing->result, LumeGames::LumeAds::AdResult::watched);
    EXPECT_EQ(second, Log{"close"});
}

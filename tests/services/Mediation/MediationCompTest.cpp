// The mediation wrapper over the local scripted service, stepped on a hand-driven clock.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "services/Mediation/MediationComp.h"

using Engine::LocalMediation;
using Engine::LogLevel;
using Engine::MediationScript;
using TQ::SDK::EAdType;
using TQ::SDK::MediationComp;

namespace {

// Scripts how a LocalMediation answers starts, loads and displays, and runs a MediationComp over
// it on a clock that moves only when a test says so. Start wires the wrapper's events into the
// fixture's lists and counter, RunTo ticks the wrapper, and the tests compare what was collected
// with a timeline worked out by hand. Start has to come before RunTo, since both pointers are null
// until then.
class MediationTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::LogOutput::SetConsole(false); }
    void TearDown() override { Engine::LogOutput::SetConsole(true); }

    void Start(MediationScript script, bool banners = true) {
        service = std::make_unique<LocalMediation>(std::move(script));
        comp = std::make_unique<MediationComp>(*service);
        comp->SetAnalytics([this](const std::string& name, const std::map<std::string, std::string>& params) {
            // One entry per parameter, so an event sent without parameters would leave no trace
            // here.
            for (const auto& [k, v] : params) events.push_back(name + " " + k + "=" + v);
        });
        // The handlers go on before Init, so that nothing raised during it is missed.
        comp->e_onFinishAds += [this](bool finished) { finishes.push_back(finished); };
        comp->e_onInterDismissed += [this] { ++dismissed; };
        comp->e_onDisplayAdError += [this](const Engine::MediationError&, EAdType type) { displayErrors.push_back(type); };
        TQ::SDK::MediationSettings settings;
        settings.bUseBanners = banners;
        comp->Init(settings);
    }
    // Frames of 0.1 s up to the given time (tenths, so the steps stay exact).
    void RunTo(int tenths) {
        // tick survives between calls and ends one past the target, so no tenth is ticked twice:
        // after RunTo(10), RunTo(11) ticks 1.1 s alone.
        for (; tick <= tenths; ++tick) comp->Tick(tick / 10.0);
    }
    int LogCount(std::string_view fragment) const {
        int n = 0;
        for (const auto& line : log.Lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    Engine::LogCapture log;
    // Declared before comp, which is built on it, so that comp is destroyed first.
    std::unique_ptr<LocalMediation> service;
    std::unique_ptr<MediationComp> comp;
    std::vector<std::string> events;
    std::vector<bool> finishes;
    std::vector<EAdType> displayErrors;
    int dismissed = 0;
    int tick = 0;
};

}  // namespace

TEST_F(MediationTest, StartFailuresRetryEveryTenSecondsAndReportOnce) {
    Start({.initFailures = 3}, false);
    RunTo(299);
    EXPECT_EQ(service->InitAttempts(), 3);
    EXPECT_FALSE(service->Initialized());
    RunTo(300);
    EXPECT_EQ(service->InitAttempts(), 4);  // 30 s after the first
    RunTo(310);
    EXPECT_TRUE(service->Initialized());
    EXPECT_EQ(LogCount("[Vostrand] I got MediationInitFailedEvent"), 3);
    // Three failures are logged, but analytics gets only the first of them and then the success.
    EXPECT_EQ(events, (std::vector<std::string>{"LocalMediationInit init_failed=Scripted start failure 1",
                                                "LocalMediationInit init_success="}));
    EXPECT_FALSE(log.Contains("local-mediation-key"));  // the key is never logged
}

TEST_F(MediationTest, AFailedLoadIsTriedAgainAfterFiveSeconds) {
    // The no-fill arrives at 0.5 s, the retry goes out at 5.5 s and fills at 6.0 s. Each ad goes
    // through the list by itself: with a shared list one of the two would have taken the fill at
    // once.
    Start({.loadDelaySeconds = 0.5, .loads = {"nofill", "fill"}}, false);
    RunTo(54);
    EXPECT_FALSE(comp->IsReady(EAdType::INTER));
    EXPECT_FALSE(comp->IsReady(EAdType::REWARDED));
    RunTo(59);  // asked again at 5.5, answered 0.5 s later
    EXPECT_FALSE(comp->IsReady(EAdType::INTER));
    RunTo(60);
    EXPECT_TRUE(comp->IsReady(EAdType::INTER));
    EXPECT_TRUE(comp->IsReady(EAdType::REWARDED));
}

TEST_F(MediationTest, AFailedInterstitialDisplayIsDismissedNotReloaded) {
    Start({.loadDelaySeconds = 0.5, .displayFails = true}, false);
    RunTo(10);
    ASSERT_TRUE(comp->IsReady(EAdType::INTER));
    comp->ShowInter();
    RunTo(11);
    EXPECT_EQ(displayErrors, std::vector<EAdType>{EAdType::INTER});
    EXPECT_EQ(dismissed, 1);
    // The long run rules out a late reload as well as an immediate one.
    RunTo(200);
    EXPECT_FALSE(comp->IsReady(EAdType::INTER));
    // A rewarded display failure finishes the ad unpaid and loads the next one.
    comp->ShowRewarded();
    RunTo(201);
    EXPECT_EQ(finishes, std::vector<bool>{false});
    RunTo(210);
    EXPECT_TRUE(comp->IsReady(EAdType::REWARDED));
}

TEST_F(MediationTest, AWatchedRewardedAdFinishesTrueThenFalseAtClose) {
    Start({.loadDelaySeconds = 0.5, .watchSeconds = 5}, false);
    RunTo(10);
    comp->ShowRewarded();
    // Shown at 1.0 s, the ad has run four of its five seconds here.
    RunTo(50);
    EXPECT_TRUE(finishes.empty());
    RunTo(62);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    // The close raises a second finish with false, so a false does not by itself mean that no
    // reward was given.
    comp->Rewarded()->Close();
    RunTo(63);
    EXPECT_EQ(finishes, (std::vector<bool>{true, false}));
    RunTo(80);
    ASSERT_TRUE(comp->IsReady(EAdType::REWARDED));  // loaded again after the close
    // Closed before its watch time: no reward.
    finishes.clear();
    comp->ShowRewarded();
    // Closed after two of the five seconds; running on to 20 s shows that no reward follows later.
    RunTo(100);
    comp->Rewarded()->Close();
    RunTo(200);
    EXPECT_EQ(finishes, std::vector<bool>{false});
}

TEST_F(MediationTest, ABannerIsRebuiltOnlyWhileItNeverLoaded) {
    Start({.loadDelaySeconds = 0.5, .bannerLoads = {"fail", "fail", "fill", "fail"}});
    RunTo(4);
    auto first = comp->Banner();
    RunTo(54);
    EXPECT_EQ(LogCount("[Vostrand] I try to load banner again"), 1);
    EXPECT_FALSE(comp->BannerLoadedOnce());
    RunTo(114);
    EXPECT_EQ(LogCount("[Vostrand] I try to load banner again"), 2);
    EXPECT_FALSE(comp->BannerLoadedOnce());
    RunTo(115);  // built again at 5.5 and 11, loaded 0.5 s later
    EXPECT_TRUE(comp->BannerLoadedOnce());
    EXPECT_NE(comp->Banner(), first);
    // One ad each for interstitial, rewarded and banner.
    EXPECT_EQ(service->Ads().size(), 3u);  // the failed banners are gone
    // IsReady stays false for a banner even after it has loaded.
    EXPECT_FALSE(comp->IsReady(EAdType::BANNER));
    // Takes the script's fourth answer, a failure, which no longer leads to a rebuild because a
    // banner has loaded before.
    comp->Banner()->Load();
    RunTo(200);
    EXPECT_EQ(LogCount("[Vostrand] I try to load banner again"), 2);
}

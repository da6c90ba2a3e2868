// The publisher ads manager over the local mediation, on hand-set clocks.
#include <gtest/gtest.h>

#include <thread>

#include "support/LoopbackServer.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "services/Attribution/AttributorSetup.h"
#include "services/Publisher/AdsManager.h"
#include "support/TempDir.h"

using Engine::LocalMediation;
using TQ::SDK::AdInfo;
using TQ::SDK::AdsManager;
using TQ::SDK::AttributorSetup;
using TQ::SDK::EAdType;
using TQ::SDK::ICDData;
using TQ::SDK::MediationComp;
using Code = AdsManager::EResultCode;

namespace {

// Shared setup for the ad manager tests: Make builds a MediationComp over the local service and a
// manager on top of it, and Frames drives both. Play time and time since start are plain fields
// that a test assigns, while mediation time moves only through Frames, so cooldowns and ad loading
// advance independently. The shown and available events are recorded as "placement:availability"
// strings for the tests to compare.
class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataDirectory::Set(dir.Path());
        Engine::LogOutput::SetConsole(false);
    }
    void TearDown() override { Engine::LogOutput::SetConsole(true); }

    // Builds a fresh component and manager for the given cooldown rules; without a client the
    // scripted one is used. The manager is built on *comp, so a test that calls this again resets
    // the manager first, before the old component is replaced.
    void Make(ICDData design, Engine::IHttpClient* client = nullptr, bool initialize = true) {
        comp = std::make_unique<MediationComp>(service);
        TQ::SDK::MediationSettings settings;
        settings.bUseBanners = false;
        comp->Init(settings);
        // The first two clocks capture this and read the fields on each call, so assigning game or
        // sinceStart takes effect at the manager's next read. The third always gives the same
        // moment.
        AdsManager::Clocks clocks{[this] { return game; }, [this] { return sinceStart; },
                                  [] { return *Engine::ParseIso8601("2026-06-01T00:00:00Z"); }};
        manager = std::make_unique<AdsManager>(*comp, client ? *client : http, design, clocks);
        manager->e_onAdShown += [this](const AdInfo& info) { shown.push_back(info.Placement + ":" + info.Availability); };
        manager->e_onAdAvailable += [this](const AdInfo& info) { available.push_back(info.Placement + ":" + info.Availability); };
        if (initialize) manager->Initialize();
        // Ten frames are 1.0 s of mediation time, well beyond the scripted 0.2 s load delay.
        Frames(10);  // the service starts and both ads load
    }
    // Advances mediation by 0.1 s per frame and ticks the component before the manager, so the
    // manager's tick follows that frame's ad progress. The game and sinceStart fields are left
    // alone.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            mediationTime += 0.1;
            comp->Tick(mediationTime);
            if (manager) manager->Tick();
        }
    }
    static ICDData Design(int session, int between, int general = 0) {
        ICDData d;
        d.cooldownSession = session;
        d.cooldownBetween = between;
        d.cooldownGeneral = general;
        return d;
    }

    // Members are destroyed in reverse order, so the manager goes before the component, and the
    // component before the HTTP client and service they were given.
    TestSupport::TempDir dir{"orb-adsmanager"};
    Engine::LogCapture log;
    LocalMediation service{Script()};
    // Static because it supplies the initializer of service while the fixture is still being
    // constructed.
    static Engine::MediationScript Script() {
        Engine::MediationScript s;
        s.loadDelaySeconds = 0.2;
        return s;
    }
    Engine::ScriptedHttpClient http;
    std::unique_ptr<MediationComp> comp;
    std::unique_ptr<AdsManager> manager;
    double game = 0, sinceStart = 0, mediationTime = 0;
    std::vector<std::string> shown, available;
};

}  // namespace

TEST_F(AdsManagerTest, InterstitialsWaitForSessionAndBetweenCooldowns) {
    Make(Design(60, 30));
    // The last-ad time starts at session minus between, 60 - 30 = 30, so one between-cooldown
    // check also covers the session wait: 30 + 30 is reached at 60.
    EXPECT_EQ(manager->LastInterTime(), 30);
    game = sinceStart = 50;
    EXPECT_EQ(AdsManager::ShowInter("level_end"), Code::ON_COOLDOWN);
    // With the flag set, the cooldown counts too; without it, only whether an ad is loaded. At 50
    // just 20 of the 30 seconds have passed.
    EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::INTER, true));
    EXPECT_TRUE(AdsManager::HasLoadedAd(EAdType::INTER, false));
    game = sinceStart = 61;
    EXPECT_EQ(AdsManager::ShowInter("level_end"), Code::OK);
    // A single entry: the call refused on cooldown at 50 reported nothing.
    EXPECT_EQ(available, std::vector<std::string>{"level_end:available"});
    Frames(2);
    comp->Interstitial()->Close();
    // The clock moves after Close but before the next frames, and the last-ad time becomes 70, not
    // 61. The cooldown is thus counted from when the manager handles the close, which leaves the
    // full 30.
    game = 70;
    Frames(2);
    EXPECT_EQ(shown, std::vector<std::string>{"level_end:available"});
    EXPECT_EQ(manager->LastInterTime(), 70);
    EXPECT_FLOAT_EQ(AdsManager::CooldownLeft(), 30);
}

TEST_F(AdsManagerTest, ARewardedAdRestartsTheBetweenCooldownAndServesItsFirstReportOnly) {
    Make(Design(0, 30));
    game = sinceStart = 100;
    std::vector<bool> results;
    auto requester = std::make_shared<int>(1);
    EXPECT_EQ(AdsManager::ShowRewarded(requester, [&](bool f) { results.push_back(f); }, "boost"), Code::OK);
    Frames(1);
    // Moved while the ad is playing, so the expected 150 below shows that the cooldown restarts
    // from the ad's reports and not from the show call at 100.
    game = 150;
    Frames(52);  // watched: finish true
    comp->Rewarded()->Close();
    Frames(2);  // closed: finish false, not served
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(shown, std::vector<std::string>{"boost:watched"});
    EXPECT_EQ(manager->LastInterTime(), 150);
    EXPECT_FALSE(manager->IsCooldownElapsed());
    EXPECT_FALSE(log.Contains("Ads Instigator was destroyed"));
}

TEST_F(AdsManagerTest, AGoneRequesterLosesItsCallbackButTheAdIsStillReported) {
    Make(Design(0, 0));
    bool called = false;
    auto requester = std::make_shared<int>(1);
    ASSERT_EQ(AdsManager::ShowRewarded(requester, [&](bool) { called = true; }, "chest"), Code::OK);
    // Drops the only strong reference after the ad was accepted; the manager must not keep the
    // requester alive itself.
    requester.reset();
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("[Vostrand] Ads Instigator was destroyed or nulled"));
    EXPECT_EQ(shown, std::vector<std::string>{"chest:watched"});
}

TEST_F(AdsManagerTest, SubstitutesOnlyForAnAdThatIsNotLoaded) {
    Make(Design(20, 30));
    auto requester = std::make_shared<int>(1);
    // The starting last-ad time is 20 - 30 = -10, so at 10 only 20 of the 30 seconds have passed.
    // A cooldown refuses outright, even with a rewarded ad loaded.
    game = sinceStart = 10;  // interstitial on cooldown
    EXPECT_FALSE(AdsManager::ShowInterWithSubstitution(requester, [](bool) {}, "spin"));
    EXPECT_TRUE(available.empty());
    game = sinceStart = 100;
    comp->Interstitial()->Show();  // busy elsewhere: not ready
    EXPECT_TRUE(AdsManager::ShowInterWithSubstitution(requester, [](bool) {}, "spin"));
    // The suffix tells which kind stood in: "_r" for a rewarded ad in place of an interstitial,
    // "_i" for the reverse.
    EXPECT_EQ(available.back(), "spin_r:available");
    Frames(60);
    comp->Interstitial()->Close();
    Frames(10);
    comp->Rewarded()->Show();
    EXPECT_TRUE(AdsManager::ShowRewardedWithSubstitution(requester, [](bool) {}, "revive"));
    EXPECT_EQ(available.back(), "revive_i:available");
    EXPECT_FALSE(AdsManager::ShowRewardedWithSubstitution(std::weak_ptr<int>(), [](bool) {}, "revive"));
}

TEST_F(AdsManagerTest, FocusLossStoresTheRemainingPlayTimeFromTheRunsStart) {
    struct Case {
        int general;
        float saved;
    };
    // At 400 seconds since start, 300 is used up and clamps to 0, 1000 leaves 600, and 0 stays 0.
    for (Case c : {Case{300, 0}, Case{1000, 600}, Case{0, 0}}) {
        manager.reset();
        Make(Design(0, 0, c.general));
        sinceStart = 400;
        manager->OnFocusLost();
        ASSERT_TRUE(AttributorSetup::ICD_SAVED()) << c.general;
        EXPECT_FLOAT_EQ(AttributorSetup::ICD_SAVED()->generalCooldownPlaytimeRemained, c.saved) << c.general;
        sinceStart = 500;  // a second loss computes from the same start value
        manager->OnFocusLost();
        // For 1000 this gives 500; subtracting from the 600 saved just before would give 100.
        EXPECT_FLOAT_EQ(AttributorSetup::ICD_SAVED()->generalCooldownPlaytimeRemained, std::max(0.0f, c.general - 500.0f));
        // A stored record takes precedence over the design rules, so leaving it would carry this
        // case's values into the next Make.
        Engine::PlatformStore::DeleteKey("icdrecord");
    }
}

TEST_F(AdsManagerTest, TheStoredRecordReplacesTheDesignRules) {
    ICDData stored = Design(5, 7, 100);
    stored.generalCooldownPlaytimeRemained = 40;
    // Saved before Make, because the manager picks the record up while it is being set up.
    AttributorSetup::ICD_SAVED(stored);
    Make(Design(60, 30));
    EXPECT_EQ(AdsManager::GetSessionCooldown(), 5);
    EXPECT_EQ(AdsManager::GetCooldownBetweenInters(), 7);
    EXPECT_EQ(manager->CooldownData().generalCooldownPlaytimeRemained, 40);
}

// Make is never called here, so the static calls find no instance and must answer without one.
TEST_F(AdsManagerTest, WithoutAManagerEveryCallHasItsNeutralAnswer) {
    EXPECT_EQ(AdsManager::ShowInter("x"), Code::ERROR);
    EXPECT_EQ(AdsManager::ShowRewarded({}, nullptr, "x"), Code::ERROR);
    EXPECT_EQ(AdsManager::ShowInterForced({}, nullptr, "x"), Code::ERROR);
    EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::REWARDED, false));
    EXPECT_EQ(AdsManager::CooldownLeft(), -1);
    EXPECT_EQ(AdsManager::GetSessionCooldown(), 0);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Vostrand] Ads Manager doesn't exist!"));
    EXPECT_TRUE(log.Contains("[Vostrand] AdsManager wasn't created yet!"));
}

namespace {

// Polls the curl client like the frame loop until the probe answered.
void ProbeThrough(AdsManagerTest* t, Engine::CurlHttpClient& client, std::function<void()> frame) {
    // Each pass sleeps at least 1 ms, so the cap allows 20 seconds or more, well above the 3
    // second probe timeout, yet a stuck request still ends the loop. Polling before the frame lets
    // the manager see an answer in the same pass.
    for (int i = 0; i < 20000 && client.Pending() > 0; ++i) {
        client.Poll();
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    (void)t;
}

}  // namespace

TEST_F(AdsManagerTest, TheProbeMarksAMissingAdNotAvailableOnlyWithoutTheNetwork) {
    LoopbackServer server;
    Engine::CurlHttpClient client;
    struct Case {
        std::string address;
        bool internet;
    };
    // Only bound, never set to serve, so the port is reserved but no HTTP answer comes from it. It
    // is declared outside the loop to hold the port throughout.
    httplib::Server closed;
    const int closedPort = closed.bind_to_any_port("127.0.0.1");
    for (const Case& c : {Case{server.Url("/ok"), true},
                          Case{"http://127.0.0.1:" + std::to_string(closedPort) + "/", false},
                          Case{server.Url("/silent"), false}}) {
        manager.reset();
        available.clear();
        // The log outlives each manager, so an earlier case's connection message would otherwise
        // satisfy the check below.
        log.Clear();
        Make(Design(0, 0), &client, true);
        manager->m_probeAddress = c.address;
        comp->Rewarded()->Show();  // no rewarded ad ready
        // The caller gets NOT_LOADED at once; the "not_available" report has to wait for the
        // probe's result.
        EXPECT_EQ(AdsManager::ShowRewarded(std::make_shared<int>(1), nullptr, "revive"), Code::NOT_LOADED);
        ProbeThrough(this, client, [this] { manager->Tick(); });
        manager->Tick();
        EXPECT_EQ(manager->HasInternet(), c.internet) << c.address;
        EXPECT_EQ(log.Contains("[Vostrand] Some problem with connection."), !c.internet) << c.address;
        // With the network up the missing ad is not reported; offline it is reported once, under
        // the requested placement.
        EXPECT_EQ(available, c.internet ? std::vector<std::string>{} : std::vector<std::string>{"revive:not_available"})
            << c.address;
        comp->Rewarded()->Close();
    }
    EXPECT_EQ(AdsManager::ProbeTimeoutSeconds, 3);
}

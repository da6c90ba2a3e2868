// The analytics services over the local back-end, fed by the ads manager and the mediation.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/DeviceFacts.h"
#include "services/Analytics/AnalyticsServices.h"
#include "support/TempDir.h"

using namespace TQ::SDK;
using Engine::AnalyticsBackend;

namespace {

// Wires the services as a running game would, over one local backend: shown ads reach the
// attributor and the beacon through onImpression, and the ads manager reaches the analytics
// manager once StartAds() has subscribed it.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataDirectory::Set(dir.Path());
        Engine::LogOutput::SetConsole(false);
        backend.SetCollection(true);
        service.onImpression = [this](const Engine::MediationAdInfo& info) {
            attributor.OnImpression(info);
            beacon.OnImpression(info);
        };
        // Reports the beacon's dependencies as resolved; without this it writes nothing, as the
        // last test shows with a second instance.
        beacon.OnDependencies(true);
    }
    void TearDown() override { Engine::LogOutput::SetConsole(true); }

    std::vector<nlohmann::json> Lines() {
        backend.Flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(backend.FilePath());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& l : Lines()) out.push_back(l["name"]);
        return out;
    }
    // Compares whole names, so counting "ad_revenue" leaves out "ad_revenue_custom_C".
    int CountNamed(const std::string& name) {
        auto names = Names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Returns the raw text, so a search covers keys and values anywhere in the file, whatever
    // event they belong to.
    std::string FileText() {
        backend.Flush();
        std::ifstream in(backend.FilePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void StartAds() {
        comp = std::make_unique<MediationComp>(service);
        MediationSettings settings;
        settings.bUseBanners = false;
        comp->Init(settings);
        // Fixed clocks keep real time out of the ads manager's decisions; only Frames() moves
        // time, and only for the mediation.
        ads = std::make_unique<AdsManager>(*comp, http, ICDData{},
                                           AdsManager::Clocks{[] { return 1000.0; }, [] { return 1000.0; },
                                                              [] { return Engine::TimePoint{}; }});
        ads->Initialize();
        // Subscribed before the first frame, so nothing the ads manager raises while ads load is
        // missed.
        manager.SubscribeTo(*ads);
        // Ten frames of 0.1 s make 1 s, well past the scripted load delay of 0.2 s, so ads are
        // ready when this returns.
        Frames(10);
    }
    void Frames(int n) {
        // `t` carries on between calls, so the mediation sees time that only goes forward.
        for (int i = 0; i < n; ++i) comp->Tick(t += 0.1);
    }

    TestSupport::TempDir dir{"orb-analytics"};
    Engine::LogCapture log;
    AnalyticsBackend backend{dir.Path()};
    EventMeterComp eventMeter{backend};
    AttributorComp attributor{backend};
    BeaconComp beacon{backend};
    AnalyticsManager manager{backend, &eventMeter, &attributor};
    Engine::LocalMediation service{Script()};
    static Engine::MediationScript Script() {
        Engine::MediationScript s;
        s.loadDelaySeconds = 0.2;
        s.revenue = 0.02;
        return s;
    }
    Engine::ScriptedHttpClient http;
    // Declared after `service` and `http`, with `ads` after `comp`: on destruction the ads manager
    // goes before the component it was built on, and that before the mediation.
    std::unique_ptr<MediationComp> comp;
    std::unique_ptr<AdsManager> ads;
    double t = 0;
};

}  // namespace

TEST_F(AnalyticsTest, AWatchedRewardedAdWritesItsThreeEvents) {
    manager.Init();
    StartAds();
    ASSERT_EQ(AdsManager::ShowRewarded(std::make_shared<int>(1), [](bool) {}, "double_income"), AdsManager::EResultCode::OK);
    // Sixty frames give the ad 6 s on screen before it is closed; the result is then "watched".
    Frames(60);
    comp->Rewarded()->Close();
    Frames(2);
    std::vector<nlohmann::json> meter;
    for (auto& l : Lines())
        if (l["service"] == "EventMeter") meter.push_back(l);
    ASSERT_EQ(meter.size(), 3u);
    EXPECT_EQ(meter[0]["name"], "video_ads_available");
    EXPECT_EQ(meter[1]["name"], "video_ads_started");
    EXPECT_EQ(meter[2]["name"], "video_ads_watch");
    EXPECT_EQ(meter[2]["parameters"]["result"], "watched");
    EXPECT_EQ(meter[2]["parameters"]["ad_type"], "rewarded");
    EXPECT_EQ(meter[2]["parameters"]["placement"], "double_income");
    EXPECT_EQ(CountNamed("ad_impression"), 1);  // revenue 0.02 from the shown ad
    // The device id must not appear anywhere in the file, neither as a parameter nor inside
    // another value.
    EXPECT_EQ(FileText().find(Engine::DeviceFacts::DeviceId()), std::string::npos);
}

TEST_F(AnalyticsTest, TheFirstPurchaseIsMarkedOnceEvenAcrossASaveReset) {
    AnalyticsManager::PaymentSucceed("com.orbconquest.coins_1", "USD", 0.99);
    AnalyticsManager::PaymentSucceed("com.orbconquest.coins_1", "USD", 0.99);
    // Wiping the prefs stands for a save reset. The mark for the first purchase has to be kept
    // elsewhere, or coins_2 would write a second Unique_PU.
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Save();
    AnalyticsManager::PaymentSucceed("com.orbconquest.coins_2", "USD", 1.99);
    EXPECT_EQ(CountNamed("payment_succeed"), 3);
    EXPECT_EQ(CountNamed("Unique_PU"), 1);
    auto lines = Lines();
    EXPECT_EQ(lines[0]["parameters"]["inapp_id"], "com.orbconquest.coins_1");
    EXPECT_DOUBLE_EQ(lines[0]["parameters"]["price"].get<double>(), 0.99);
}

TEST_F(AnalyticsTest, RevenueReportsFollowTheNetworkFilter) {
    // An impression with revenue 0 writes no line for either service.
    Engine::MediationAdInfo free{"unit", "INTER", "A", "", "DE", 0};
    service.onImpression(free);
    EXPECT_TRUE(Lines().empty());

    // The networks stand between ROFS and ROFE, here A and B. C is outside the list, so its 0.5
    // gives only ad_revenue_custom_C and the beacon's ad_impression; A is inside, so its 0.25
    // gives ad_revenue as well as ad_revenue_custom_A.
    attributor.Setup().SetRevenueSendLimits(ROFData::ParseDataFromCampaignName("ROFS_A_B_ROFE"));
    Engine::MediationAdInfo fromC{"unit", "REWARDED", "C", "", "DE", 0.5};
    service.onImpression(fromC);
    EXPECT_EQ(CountNamed("ad_revenue"), 0);
    auto lines = Lines();
    auto custom = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l["name"] == "ad_revenue_custom_C"; });
    ASSERT_NE(custom, lines.end());
    // The parameter is named after the network, and its value is text, not a number.
    EXPECT_EQ((*custom)["parameters"]["C"], "0.5");
    EXPECT_EQ(CountNamed("ad_impression"), 1);
    Engine::MediationAdInfo fromA{"unit", "REWARDED", "A", "", "DE", 0.25};
    service.onImpression(fromA);
    EXPECT_EQ(CountNamed("ad_revenue"), 1);
    EXPECT_EQ(CountNamed("ad_revenue_custom_A"), 1);
}

TEST_F(AnalyticsTest, ConversionDataCountsOnlyWithTheFirstLaunchFlag) {
    StartAds();
    // The campaign holds valid cooldowns, but without is_first_launch nothing is stored and the
    // data does not count as received.
    attributor.onConversionDataSuccess(R"({"campaign":"ICD_120_60_30"})");
    EXPECT_FALSE(Engine::PlatformStore::HasKey("icdrecord"));
    EXPECT_FALSE(attributor.HasConversionData());
    attributor.onConversionDataSuccess(
        R"({"campaign":"x_ICD_120_60_30_ROFS_A_ROFE","media_source":"tester@example.org","is_first_launch":true,
            "install_time":"2026-05-01T10:00:00Z"})");
    EXPECT_TRUE(attributor.HasConversionData());
    ASSERT_TRUE(AttributorSetup::ICD_SAVED());
    // The second number of ICD_120_60_30 is the session cooldown, 60, and the third the one
    // between ads, 30. The ads manager is already running and must take up the new values.
    EXPECT_EQ(AttributorSetup::ICD_SAVED()->cooldownSession, 60);
    EXPECT_EQ(ads->CooldownData().cooldownBetween, 30);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "at_campaign");
    EXPECT_EQ(lines[0]["parameters"]["icd_data"], "ICD_120_60_30");
    EXPECT_EQ(lines[0]["parameters"]["rof_data"], "ROFS_A_ROFE");
    // Conversion data is logged by its keys only.
    EXPECT_FALSE(log.Contains("example.org"));
    // The keys appear in alphabetical order, not in the order of the JSON above.
    EXPECT_TRUE(log.Contains("onConversionDataSuccess: campaign, install_time, is_first_launch, media_source"));
    // Later callbacks of the run change nothing.
    attributor.onConversionDataSuccess(R"({"campaign":"ICD_5_5_5","is_first_launch":true})");
    EXPECT_EQ(AttributorSetup::ICD_SAVED()->cooldownSession, 60);
}

TEST_F(AnalyticsTest, ASecondInitIsRefusedAndBeaconWaitsForItsDependencies) {
    manager.Init();
    manager.Init();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Vostrand] Analytics is trying to initialize for the second time."));
    // A separate beacon is needed, because SetUp has already resolved the fixture's own.
    BeaconComp broken(backend);
    broken.OnDependencies(false, "Missing");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Could not resolve all Beacon dependencies: Missing"));
    EXPECT_FALSE(broken.SetConsentValues(true, true, true, true));
    // An event sent while the dependencies are unresolved leaves no line in the file.
    broken.CustomEvent("early", {});
    EXPECT_TRUE(Lines().empty());
}

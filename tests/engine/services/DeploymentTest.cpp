// Deployment values from the data directory's file and ORB_* variables; the local
// attribution service's once-per-launch delivery.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/DeploymentConfig.h"
#include "engine/services/LocalAttribution.h"
#include "support/TempDir.h"

using Engine::DeploymentConfig;

namespace {
// Checks how deployment values are layered and how attribution data is delivered. Load starts from
// defaults, applies the file in the data directory, then the variables supplied by Env; a refused
// value leaves the layer below in place. Env captures its map by value, so the returned lookup
// outlives the argument, and an absent name gives nullopt rather than an empty string. The
// attribution test instead runs on a manual clock and explicit Update times, so no real waiting is
// involved.
DeploymentConfig::Environment Env(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}
}  // namespace

TEST(DeploymentTest, TheFileThenTheVariablesAndBadValuesKeepTheDefault) {
    // The refused values below log warnings. Console output is turned off for the test and back on
    // at its end, while LogCapture still sees the lines.
    Engine::LogOutput::SetConsole(false);
    Engine::LogCapture log;
    TestSupport::TempDir dir("orb-deploy");
    auto none = DeploymentConfig::Load(dir.Path(), Env({}));
    EXPECT_EQ(none.consentRegion, "required");
    EXPECT_EQ(none.attributionDelaySeconds, 2);

    std::ofstream(dir.Path() / DeploymentConfig::FileName) << R"({"probe_address":"http://127.0.0.1:9/","consent_region":"not_required",
        "campaign":"x_ICD_120_60_30","mediation":{"init_failures":3,"loads":["fail","fill"],"watch_seconds":2}})";
    auto file = DeploymentConfig::Load(dir.Path(), Env({}));
    EXPECT_EQ(file.probeAddress, "http://127.0.0.1:9/");
    EXPECT_EQ(file.consentRegion, "not_required");
    EXPECT_EQ(file.campaign, "x_ICD_120_60_30");
    EXPECT_EQ(file.mediation.initFailures, 3);
    EXPECT_EQ(file.mediation.loads, (std::vector<std::string>{"fail", "fill"}));
    EXPECT_EQ(file.mediation.watchSeconds, 2);

    // Every variable is judged separately: region, loads and delay replace earlier values, while
    // the file address and the fraction 2.5 are refused, leaving the probe address and the 3 from
    // the file. A delay of 0 is accepted and does not count as unset.
    auto env = DeploymentConfig::Load(dir.Path(), Env({{"ORB_CONSENT_REGION", "required"},
                                                       {"ORB_PROBE_ADDRESS", "file:///etc/passwd"},
                                                       {"ORB_MEDIATION_LOADS", "nofill,fill"},
                                                       {"ORB_MEDIATION_INIT_FAILURES", "2.5"},
                                                       {"ORB_ATTRIBUTION_DELAY", "0"}}));
    EXPECT_EQ(env.consentRegion, "required");
    EXPECT_EQ(env.probeAddress, "http://127.0.0.1:9/");  // refused: the file's value stays
    EXPECT_EQ(env.mediation.loads, (std::vector<std::string>{"nofill", "fill"}));
    EXPECT_EQ(env.mediation.initFailures, 3);
    EXPECT_EQ(env.attributionDelaySeconds, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "the probe address must be an http or https address"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "ORB_MEDIATION_INIT_FAILURES is not a whole number"));
    // One bad element refuses a whole list: "fill" is valid, but ";rm" makes the file's fail, fill
    // stay.
    auto bad = DeploymentConfig::Load(dir.Path(), Env({{"ORB_CONSENT_REGION", "mars"}, {"ORB_MEDIATION_LOADS", "fill,;rm"}}));
    EXPECT_EQ(bad.consentRegion, "not_required");
    EXPECT_EQ(bad.mediation.loads, (std::vector<std::string>{"fail", "fill"}));
    Engine::LogOutput::SetConsole(true);
}

TEST(DeploymentTest, ConversionDataComesOncePerLaunchAfterItsDelay) {
    TestSupport::TempDir dir("orb-attribution-local");
    Engine::DataDirectory::Set(dir.Path());
    auto clock = std::make_shared<Engine::ManualClock>(*Engine::ParseIso8601("2026-05-01T10:00:00Z"));
    Engine::Clock::Set(clock);
    // Puts the global clock back from a destructor, because a failing ASSERT returns early and
    // would otherwise leave the manual clock set for later tests.
    struct Restore {
        ~Restore() { Engine::Clock::Set(nullptr); }
    } restore;
    std::vector<nlohmann::json> got;
    {
        Engine::LocalAttribution first("promo_ICD_-1_60_30", "ads_net", 2);
        first.Start(0, [&](const std::string& d) { got.push_back(nlohmann::json::parse(d)); });
        // Started at 0 with a delay of 2, delivery must not happen at 1.9 and must happen at 2.0.
        // The later call at 50 shows that it does not repeat within one launch.
        first.Update(1.9);
        EXPECT_TRUE(got.empty());
        first.Update(2.0);
        first.Update(50);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["is_first_launch"], true);
        EXPECT_EQ(got[0]["campaign"], "promo_ICD_-1_60_30");
        EXPECT_EQ(got[0]["media_source"], "ads_net");
    }
    // A day passes so that an install time taken afresh at the second launch would differ from the
    // first one.
    clock->AdvanceSeconds(86400);
    Engine::Prefs::DeleteAll();  // a save reset between the launches
    Engine::Prefs::Save();
    Engine::DataDirectory::Set(dir.Path());
    // A second object on the same directory plays the next launch. It must deliver again, now with
    // is_first_launch false and the original install time, so that record has to survive the
    // deletion of the preferences.
    Engine::LocalAttribution second("promo_ICD_-1_60_30", "ads_net", 2);
    second.Start(0, [&](const std::string& d) { got.push_back(nlohmann::json::parse(d)); });
    second.Update(3);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1]["is_first_launch"], false);
    EXPECT_EQ(got[1]["install_time"], got[0]["install_time"]);
    EXPECT_EQ(*Engine::ParseIso8601(got[1]["install_time"].get<std::string>()), *Engine::ParseIso8601("2026-05-01T10:00:00Z"));
}

TEST(DeploymentTest, StoreValuesAndHostsThatCannotBendTheAddress) {
    Engine::LogOutput::SetConsole(false);
    Engine::LogCapture log;
    TestSupport::TempDir dir("orb-deploy");
    std::ofstream(dir.Path() / DeploymentConfig::FileName)
        << R"({"store_host":"store.example","application_id":"org.example.game","store_init_fails":true,"store_purchases":["cancel","buy"]})";
    auto file = DeploymentConfig::Load(dir.Path(), Env({}));
    EXPECT_EQ(file.storeHost, "store.example");
    EXPECT_EQ(file.applicationId, "org.example.game");
    EXPECT_FALSE(file.store.initSucceeds);
    EXPECT_EQ(file.store.purchases, (std::deque<Engine::StoreOutcome>{Engine::StoreOutcome::Cancel, Engine::StoreOutcome::Buy}));

    // The variables replace the scripted results as a whole: the store initialises although the
    // file says it fails, and the purchase list becomes pending, twice with nothing left of
    // cancel, buy.
    auto env = DeploymentConfig::Load(dir.Path(), Env({{"ORB_STORE_INIT", "ok"}, {"ORB_STORE_PURCHASES", "pending,twice"}}));
    EXPECT_TRUE(env.store.initSucceeds);
    EXPECT_EQ(env.store.purchases, (std::deque<Engine::StoreOutcome>{Engine::StoreOutcome::Pending, Engine::StoreOutcome::Twice}));

    // A host must be a bare name. A path, a space, a user part or an empty value is refused, and
    // the file's host remains.
    for (const char* host : {"evil.example/path?x=", "a b", "user@evil.example", ""}) {
        auto bad = DeploymentConfig::Load(dir.Path(), Env({{"ORB_STORE_HOST", host}}));
        EXPECT_EQ(bad.storeHost, "store.example") << host;
    }
    auto badId = DeploymentConfig::Load(dir.Path(), Env({{"ORB_APPLICATION_ID", "a&b=c"}, {"ORB_STORE_PURCHASES", "buy,steal"}}));
    EXPECT_EQ(badId.applicationId, "org.example.game");
    EXPECT_EQ(badId.store.purchases.size(), 2u);  // the file's list stays
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "steal"));
    Engine::LogOutput::SetConsole(true);
}

// The campaign's timing and revenue-filter groups, the game's tags, and the obfuscated
// records in the platform store.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "services/Attribution/AttributorSetup.h"
#include "services/Attribution/GameProductionAttributesManager.h"
#include "services/Attribution/XOREncryption.h"
#include "support/TempDir.h"

using Engine::LogLevel;
using Engine::TimePoint;
using TQ::SDK::AttributorSetup;
using TQ::SDK::GameProductionAttributesManager;
using TQ::SDK::ICDData;
using TQ::SDK::ROFData;
using TQ::SDK::XOREncryption;

namespace {

// Checks how campaign strings become ad timing rules and revenue filters, how conversion data
// becomes tags, and how both kinds of record survive in the platform store. A campaign is split
// into a timing group, read by ParseICDData, and a names group, read by ParseDataFromCampaignName;
// the tests compare the fields, the text rebuilt from them and the decisions they give. The
// fixture supplies a temporary data directory and a log capture, since several refusals show up as
// log lines. At dereferences the parse result unchecked, so it must be given a valid ISO 8601
// literal.
TimePoint At(const char* iso) { return *Engine::ParseIso8601(iso); }

class AttributionTest : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so the temp folder already exists when its path is
    // handed to the engine.
    void SetUp() override {
        Engine::DataDirectory::Set(dir.Path());
        Engine::LogOutput::SetConsole(false);
    }
    // The console switch is global state, so it is put back for the tests that run after this one.
    void TearDown() override { Engine::LogOutput::SetConsole(true); }

    // Counts matching lines rather than occurrences: a line holding the fragment twice adds one.
    // It serves where a message must appear exactly once, which Contains cannot tell.
    int Count(LogLevel level, std::string_view fragment) const {
        int n = 0;
        for (const auto& line : log.Lines())
            if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    TestSupport::TempDir dir{"orb-attribution"};
    Engine::LogCapture log;
};

}  // namespace

// Fixed texts pin the stored format, because a round trip alone would still pass if both
// directions changed together.
TEST(XOREncryptionTest, KnownTextsAndRoundTrip) {
    // 'A' is 0x41 and 'k' is 0x6B, which XOR to 0x2A; 'B' gives 0x29. Base64 of those two bytes is
    // "Kik=", and the one-letter key was used for both.
    EXPECT_EQ(XOREncryption::Encrypt("AB", "k"), "Kik=");
    // Seven bytes against a four-byte key: the fifth byte, ':', meets 'a' again, and 0x3A XOR 0x61
    // gives 0x5B.
    EXPECT_EQ(XOREncryption::Encrypt("{\"a\":1}", "abcd"), "GkACRltTHg==");
    EXPECT_EQ(XOREncryption::Decrypt("Kik=", "k"), "AB");
    EXPECT_EQ(XOREncryption::Decrypt("GkACRltTHg==", "abcd"), "{\"a\":1}");
    // Lengths zero to three run through the base64 padding cases, and the last text adds bytes
    // above 0x7F.
    for (std::string text : {"", "x", "xy", "xyz", "Ünïcode and a longer line"})
        EXPECT_EQ(XOREncryption::Decrypt(XOREncryption::Encrypt(text, "q7Lz"), "q7Lz"), text) << text;
    // In turn: missing padding, a character outside the alphabet, and padding in the wrong place
    // twice. Decrypt reports these as an empty optional, not as an empty text.
    for (const char* bad : {"Kik", "K!k=", "K=ik", "Ki=k"}) EXPECT_FALSE(XOREncryption::Decrypt(bad, "k")) << bad;
}

TEST_F(AttributionTest, TutorialGroupAndTheGameTagsOfOneCampaign) {
    // A first number of -1 asks for the tutorial instead of a wait. The next two numbers are the
    // session and between cooldowns, and the trailing IntCD45 does not disturb the group.
    auto data = AttributorSetup::ParseICDData("promo_ICD_-1_60_30_IntCD45", At("2026-01-01T10:00:00Z"));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->tutorialRequired);
    EXPECT_EQ(data->cooldownSession, 60);
    EXPECT_EQ(data->cooldownBetween, 30);
    // Both playtimes and the date lie far beyond the cooldowns, so the tutorial flag alone decides
    // the two checks below.
    ICDData::Moment late{100000, 100000, At("2027-01-01T00:00:00Z")};
    EXPECT_FALSE(data->IsShowConditionsMet(0, late));
    data->tutorialCompleted = true;
    EXPECT_TRUE(data->IsShowConditionsMet(0, late));

    GameProductionAttributesManager manager;
    manager.onConversionDataSuccess(R"({"campaign":"promo_ICD_-1_60_30_IntCD45","install_time":"2026-01-01T10:00:00Z",
        "media_source":"someone@example.org"})");
    // The whole campaign is split at underscores, so the numbers of the timing group are tags as
    // well.
    EXPECT_EQ(manager.Tags(), (std::vector<std::string>{"promo", "ICD", "-1", "60", "30", "IntCD45"}));
    float param = 0;
    // A dynamic tag is looked up by its prefix and the rest is read as a number: "IntCD45" yields
    // 45.
    EXPECT_TRUE(GameProductionAttributesManager::HasDynamicAttributionTag("IntCD", param));
    EXPECT_EQ(param, 45);
    EXPECT_TRUE(GameProductionAttributesManager::HasStaticAttributionTag("promo"));
    // A static tag has to match in full; "prom" is merely the beginning of "promo".
    EXPECT_FALSE(GameProductionAttributesManager::HasStaticAttributionTag("prom"));
    EXPECT_EQ(GameProductionAttributesManager::InstallationTime(), At("2026-01-01T10:00:00Z"));
    // The data's keys are logged, never its values.
    EXPECT_TRUE(log.Contains("Conversion data received: campaign, install_time, media_source"));
    EXPECT_FALSE(log.Contains("example.org"));
}

TEST_F(AttributionTest, ADateRuleHoldsInterstitialsUntilItsTime) {
    auto install = At("2026-03-01T10:00:00Z");
    // The first number here becomes a date: 7200 seconds after the 10:00 install is 12:00. The
    // general cooldown stays 0, so the wait is not counted twice.
    auto data = AttributorSetup::ParseICDData("x_ICD_7200_0_40", install);
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->generalStart);
    EXPECT_EQ(*data->generalStart, At("2026-03-01T12:00:00Z"));
    EXPECT_EQ(data->cooldownGeneral, 0);
    // The last show at -1000 leaves a gap of 51000, well over 40, so the date is the one rule that
    // can refuse. One minute early fails and one second late passes.
    EXPECT_FALSE(data->IsShowConditionsMet(-1000, {50000, 50000, At("2026-03-01T11:59:00Z")}));
    EXPECT_TRUE(data->IsShowConditionsMet(-1000, {50000, 50000, At("2026-03-01T12:00:01Z")}));
    // The text is rebuilt from the start date minus the install time, so the same install moment
    // must be passed to get 7200 back.
    EXPECT_EQ(data->GetCampaignString("ICD", install), "ICD_7200_0_40");
}

TEST_F(AttributionTest, CampaignGroupsAndTheirTexts) {
    auto install = At("2026-03-01T10:00:00Z");
    struct Case {
        const char* campaign;
        const char* text;  // GetCampaignString, or "not_set" for none
    };
    // The group needs a tag that is exactly "ICD" followed by a number from -1 to 2592000. A bad
    // first number discards the group, while a bad later one zeroes both later numbers:
    // "ICD_5_x_9" loses its valid 9 too and reads back as "ICD_5_0_0".
    for (Case c : {Case{"ICD_120_60_30", "ICD_120_60_30"}, Case{"ICD_-1_60_30", "ICD_-1_60_30"},
                   Case{"a_ICD_5", "ICD_5_0_0"}, Case{"ICD_5_x_9", "ICD_5_0_0"}, Case{"ICDx_5", "not_set"},
                   Case{"ICD", "not_set"}, Case{"ICD_abc_1", "not_set"}, Case{"ICD_-2_60_30", "not_set"},
                   Case{"ICD_2592001_1_1", "not_set"}, Case{"ICD_2592000_1_1", "ICD_2592000_1_1"},
                   Case{"ICD_10_2592001_5", "ICD_10_0_0"}, Case{"", "not_set"}}) {
        auto data = AttributorSetup::ParseICDData(c.campaign, install);
        EXPECT_EQ(data ? data->GetCampaignString("ICD", install) : std::string("not_set"), c.text) << c.campaign;
    }
}

TEST_F(AttributionTest, SessionAndBetweenCooldowns) {
    auto data = *AttributorSetup::ParseICDData("ICD_0_60_30", {});
    auto now = At("2026-01-01T00:00:00Z");
    // The session cooldown is inclusive: 59 is refused and 60 passes. The gap since the last show
    // is strict: 100 - 70 = 30 fails, while 100 - 69.5 = 30.5 passes.
    EXPECT_FALSE(data.IsShowConditionsMet(0, {59, 100, now}));
    EXPECT_TRUE(data.IsShowConditionsMet(0, {60, 100, now}));
    EXPECT_FALSE(data.IsShowConditionsMet(70, {60, 100, now}));  // 30 is not more than 30
    EXPECT_TRUE(data.IsShowConditionsMet(69.5, {60, 100, now}));
    // The remaining playtime is measured against the first number of the moment, as the session
    // cooldown is, so the larger of the two decides: 199 is refused although it exceeds 60.
    data.generalCooldownPlaytimeRemained = 200;
    EXPECT_FALSE(data.IsShowConditionsMet(0, {199, 1000, now}));
    EXPECT_TRUE(data.IsShowConditionsMet(0, {200, 1000, now}));
}

TEST_F(AttributionTest, RevenueFilterGroups) {
    struct Case {
        const char* campaign;
        std::vector<std::string> names;
        const char* text;
    };
    // Names are what stands between ROFS and a later ROFE, with empty pieces dropped. The markers
    // need no underscores around them, and a missing, reversed or empty pair gives no filter,
    // written as "null".
    for (const Case& c : {Case{"a_ROFS_alpha_beta_ROFE_b", {"alpha", "beta"}, "ROFS_alpha_beta_ROFE"},
                          Case{"ROFE", {}, "null"}, Case{"ROFS_x", {}, "null"}, Case{"ROFS_ROFE", {}, "null"},
                          Case{"ROFS___ROFE", {}, "null"}, Case{"ROFSaROFE", {"a"}, "ROFS_a_ROFE"},
                          Case{"ROFE_a_ROFS", {}, "null"}, Case{"", {}, "null"}}) {
        auto filter = ROFData::ParseDataFromCampaignName(c.campaign);
        // An absent list and an empty one look the same here; the text check below covers the
        // difference.
        EXPECT_EQ(filter.monetizationNetworks.value_or(std::vector<std::string>{}), c.names) << c.campaign;
        EXPECT_EQ(filter.GetCampaignString(), c.text) << c.campaign;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ParseDataFromCampaignName(a_ROFS_alpha_beta_ROFE_b)"));

    AttributorSetup setup;
    // Without limits, any network may send revenue.
    EXPECT_TRUE(setup.CheckRevenueSendConditions("anyone"));
    setup.SetRevenueSendLimits(ROFData::ParseDataFromCampaignName("ROFS_alpha_beta_ROFE"));
    EXPECT_TRUE(setup.HasSomeROFData());
    EXPECT_TRUE(setup.CheckRevenueSendConditions("beta"));
    EXPECT_FALSE(setup.CheckRevenueSendConditions("C"));
    // Names are compared with their case.
    EXPECT_FALSE(setup.CheckRevenueSendConditions("Beta"));
    // A campaign without a usable group lifts the earlier filter rather than keeping it, so "C"
    // passes again.
    setup.SetRevenueSendLimits(ROFData::ParseDataFromCampaignName("ROFE"));
    EXPECT_FALSE(setup.HasSomeROFData());
    EXPECT_TRUE(setup.CheckRevenueSendConditions("C"));
}

TEST_F(AttributionTest, DynamicTagsSkipWhatDoesNotParse) {
    GameProductionAttributesManager manager;
    manager.onConversionDataSuccess(R"({"campaign":"IntCDfoo_IntCD75"})");
    float param = 0;
    EXPECT_TRUE(GameProductionAttributesManager::HasDynamicAttributionTag("IntCD", param));
    EXPECT_EQ(param, 75);
    // The unreadable tag is logged once and the search goes on to the next tag with the prefix,
    // which supplies 75.
    EXPECT_EQ(Count(LogLevel::Error, "Failed to parse tag param: IntCDfoo"), 1);

    GameProductionAttributesManager other;  // the newest one answers
    // Too large, not a number, infinite, negative and missing: none is accepted, and the parameter
    // that held 75 is overwritten with -1.
    other.onConversionDataSuccess(R"({"campaign":"IntCD86401_IntCDnan_IntCDinf_IntCD-5_IntCD"})");
    EXPECT_FALSE(GameProductionAttributesManager::HasDynamicAttributionTag("IntCD", param));
    EXPECT_EQ(param, -1);
    for (const char* tag : {"IntCD86401", "IntCDnan", "IntCDinf", "IntCD-5"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Failed to parse tag param: ") + tag)) << tag;
}

TEST_F(AttributionTest, WithoutDataOrInstance) {
    // Starting at 3 shows that a failed lookup writes -1 instead of leaving the caller's value.
    float param = 3;
    EXPECT_FALSE(GameProductionAttributesManager::HasDynamicAttributionTag("IntCD", param));
    EXPECT_EQ(param, -1);
    EXPECT_FALSE(GameProductionAttributesManager::HasStaticAttributionTag("IntOn3day"));
    GameProductionAttributesManager manager;
    // A default TimePoint stands for an unknown install time, both before data arrives and after a
    // date that does not parse.
    EXPECT_EQ(GameProductionAttributesManager::InstallationTime(), TimePoint{});
    manager.onConversionDataSuccess(R"({"install_time":"yesterday"})");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to parse install time from attribution link: yesterday"));
    EXPECT_EQ(GameProductionAttributesManager::InstallationTime(), TimePoint{});
}

TEST_F(AttributionTest, RecordsRoundTripThroughThePlatformStoreAndSurviveASaveReset) {
    auto install = At("2026-03-01T10:00:00Z");
    auto icd = AttributorSetup::ParseICDData("x_ICD_7200_0_40", install);
    icd->generalCooldownPlaytimeRemained = 12.5f;
    // With an argument ICD_SAVED stores the record, without one it reads it back; ROF_SAVED works
    // the same way.
    AttributorSetup::ICD_SAVED(icd);
    AttributorSetup::ROF_SAVED(ROFData::ParseDataFromCampaignName("ROFS_alpha_beta_ROFE"));
    // Obfuscated, not plain JSON.
    EXPECT_EQ(Engine::PlatformStore::GetString("icdrecord").find("cooldown"), std::string::npos);
    // Wiping the preferences must leave both records alone, so they cannot be kept there.
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Save();
    Engine::DataDirectory::Set(dir.Path());  // a new start

    auto back = AttributorSetup::ICD_SAVED();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), icd->ToJson());
    EXPECT_EQ(back->GetCampaignString("ICD", install), "ICD_7200_0_40");
    AttributorSetup setup;
    // OnCreated loads the stored filter into a fresh setup, which therefore refuses "C" without
    // SetRevenueSendLimits being called.
    setup.OnCreated();
    EXPECT_TRUE(setup.HasSomeROFData());
    EXPECT_FALSE(setup.CheckRevenueSendConditions("C"));
    AttributorSetup::ICD_SAVED(std::nullopt);  // none writes nothing
    // The earlier record is still there, so storing none does not clear it.
    EXPECT_TRUE(AttributorSetup::ICD_SAVED());
}

TEST_F(AttributionTest, CorruptRecordsReadAsAbsent) {
    // Each text breaks at a different stage: decoding, JSON syntax, a field's type, and an array
    // where an object belongs. All four must read as no record instead of throwing or giving
    // default values.
    for (std::string stored : {std::string("not base64!"), XOREncryption::Encrypt("{broken", AttributorSetup::ENCRKEY),
                               XOREncryption::Encrypt(R"({"cooldownGeneral":"x"})", AttributorSetup::ENCRKEY),
                               XOREncryption::Encrypt("[1,2]", AttributorSetup::ENCRKEY)}) {
        Engine::PlatformStore::SetString("icdrecord", stored);
        Engine::PlatformStore::SetString("rofrecord", stored);
        EXPECT_FALSE(AttributorSetup::ICD_SAVED()) << stored;
        EXPECT_FALSE(AttributorSetup::ROF_SAVED()) << stored;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The stored record icdrecord does not decode"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The stored record rofrecord does not parse"));
    // An empty stored string counts as no record too.
    Engine::PlatformStore::SetString("icdrecord", "");
    EXPECT_FALSE(AttributorSetup::ICD_SAVED());
}

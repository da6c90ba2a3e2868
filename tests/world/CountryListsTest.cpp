#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "world/Countries/Conquer.h"
#include "world/Countries/Country.h"
#include "world/Countries/CountryDataTranslator.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/Region.h"

namespace {

class Lists : public ::testing::Test {
protected:
    void SetUp() override {
        auto black = std::make_shared<CountryBlacklist>();
        black->SetIdentifiers({"UNDEFINED", "ZZ"});
        auto voids = std::make_shared<CountryVoidList>();
        voids->SetIdentifiers({"AQ"});
        CountryExceptor::SetLists(black, voids);
    }
    void TearDown() override { CountryExceptor::Reset(); }
    Engine::LogCapture log;
};

}  // namespace

TEST_F(Lists, MatchByKeyNeverByDisplayName) {
    Country renamed("UNDEFINED", "FR", nullptr);  // a player renamed France
    Country placeholder("UNDEFINED", "UNDEFINED", nullptr);
    Country listed("Zedland", "ZZ", nullptr);
    EXPECT_FALSE(CountryExceptor::IsBlacklisted(renamed));
    EXPECT_TRUE(CountryExceptor::IsBlacklisted(placeholder));
    EXPECT_TRUE(CountryExceptor::IsBlacklisted(listed));
    EXPECT_TRUE(CountryExceptor::IsBlacklistedByName("ZZ"));
    Country ice("Antarctica", "AQ", nullptr), iceNamed("AQ", "XX", nullptr);
    EXPECT_TRUE(CountryExceptor::IsVoidlisted(ice));
    EXPECT_FALSE(CountryExceptor::IsVoidlisted(iceNamed));
    EXPECT_TRUE(CountryExceptor::IsVoidlistedByName("AQ"));
    EXPECT_EQ(CountryExceptor::GetUndefinedCountry(), "UNDEFINED");
}

TEST_F(Lists, NoListsMeansNothingIsExcluded) {
    CountryExceptor::SetLists(nullptr, nullptr);
    Country c("UNDEFINED", "UNDEFINED", nullptr);
    EXPECT_FALSE(CountryExceptor::IsBlacklisted(c));
    EXPECT_FALSE(CountryExceptor::IsVoidlisted(c));
    EXPECT_EQ(CountryExceptor::GetUndefinedCountry(), "");
}

TEST_F(Lists, ShippedSettingsStartWithThePlaceholder) {
    CountryExceptor::Reset();
    EXPECT_EQ(CountryExceptor::GetUndefinedCountry(), "UNDEFINED");
}

TEST_F(Lists, CountryChoiceRowsSkipBlacklistedAndOptionallyEmptyCountries) {
    auto a = std::make_shared<Country>("Aland", "AL", nullptr);
    a->AddRegion(std::make_shared<Region>("AL-1"));
    a->AddRegion(std::make_shared<Region>("AL-2"));
    auto empty = std::make_shared<Country>("Bland", "BL", nullptr);
    auto black = std::make_shared<Country>("Zedland", "ZZ", nullptr);
    black->AddRegion(std::make_shared<Region>("ZZ-1"));
    std::vector<std::shared_ptr<ICountry>> list{a, empty, black};
    auto rows = CountryDataTranslator::GetUICountryData(list, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].CountryKey, "AL");
    EXPECT_EQ(rows[0].RegionsCount, 2);
    EXPECT_EQ(rows[0].CountryName, "Aland");
    EXPECT_EQ(CountryDataTranslator::GetUICountryData(list, true).size(), 1u);
}

namespace {
std::shared_ptr<Region> Armed(const std::string& key, std::vector<int> levels) {
    auto r = std::make_shared<Region>(key);
    for (size_t i = 0; i < levels.size(); ++i) {
        r->AddArmyType("A" + std::to_string(i));
        r->Armies()[i]->SilentSetLevel(levels[i]);
    }
    return r;
}
std::vector<int> Levels(IRegion& r) {
    std::vector<int> out;
    for (auto& a : r.Armies()) out.push_back(a->Level());
    return out;
}
}  // namespace

TEST(Conquer, WorkedExample) {
    auto attacker = Armed("A", {3, 2, 5}), defender = Armed("D", {2, 2, 1});
    auto ca = std::make_shared<Country>("a", "a", nullptr), cd = std::make_shared<Country>("d", "d", nullptr);
    int defenderEvents = 0;
    defender->OnChanged() += [&](auto&) { ++defenderEvents; };
    Conquer battle(attacker, defender, ca, cd, 0.5f);
    auto result = battle.StartBattle(true);
    EXPECT_TRUE(result.Won);
    EXPECT_EQ(result.DefenderUnits, (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(result.AttackerUnits, (std::vector<int>{1, 0, 4}));
    EXPECT_EQ(result.WinnerCountry, ca);
    EXPECT_EQ(result.LoserRegion, defender);
    EXPECT_EQ(Levels(*attacker), (std::vector<int>{1, 0, 4}));
    EXPECT_EQ(Levels(*defender), (std::vector<int>{0, 0, 0}));
    EXPECT_GE(defenderEvents, 1);
}

TEST(Conquer, EqualLevelsWinAndTheChecks) {
    auto a = Armed("A", {1, 1, 1}), d = Armed("D", {1, 1, 1});
    Conquer equal(a, d, nullptr, nullptr, 0);
    EXPECT_THROW(equal.ApplyChanges(), std::logic_error);
    EXPECT_TRUE(equal.StartBattle(false).Won);
    Conquer shortArmy(Armed("A", {1, 1}), d, nullptr, nullptr, 0);
    EXPECT_THROW(shortArmy.StartBattle(false), std::out_of_range);
    EXPECT_FALSE(shortArmy.BattleInitiated());
    Conquer none(nullptr, d, nullptr, nullptr, 0);
    EXPECT_THROW(none.StartBattle(false), std::invalid_argument);
}

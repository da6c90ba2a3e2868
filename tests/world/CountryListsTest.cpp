/*
 * Checks which countries the exclusion lists catch and how a battle between two regions turns army
 * levels into a result. The list tests share a fixture that installs two small hand-made lists,
 * which one test then replaces with null. The battle tests build regions with Armed, run
 * StartBattle and compare the returned result, and in one case also the levels left in the
 * regions.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "world/Countries/Conquer.h"
#include "world/Countries/Country.h"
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
        lists.SetLists(black, voids);
    }
    CountryExceptor lists;
    Engine::LogCapture log;
};

}  // namespace

TEST_F(Lists, MatchByKeyNeverByDisplayName) {
    // The first argument is the display name and the second the key, so a listed word stands here
    // as the name while the key FR is on neither list.
    Country renamed("UNDEFINED", "FR", nullptr);  // a player renamed France
    Country placeholder("UNDEFINED", "UNDEFINED", nullptr);
    Country listed("Zedland", "ZZ", nullptr);
    EXPECT_FALSE(lists.IsBlacklisted(renamed));
    EXPECT_TRUE(lists.IsBlacklisted(placeholder));
    EXPECT_TRUE(lists.IsBlacklisted(listed));
    EXPECT_TRUE(lists.IsBlacklistedByName("ZZ"));
    Country ice("Antarctica", "AQ", nullptr), iceNamed("AQ", "XX", nullptr);
    EXPECT_TRUE(lists.IsVoidlisted(ice));
    EXPECT_FALSE(lists.IsVoidlisted(iceNamed));
    EXPECT_TRUE(lists.IsVoidlistedByName("AQ"));
    EXPECT_EQ(lists.GetUndefinedCountry(), "UNDEFINED");
}

TEST_F(Lists, NoListsMeansNothingIsExcluded) {
    // Null is accepted for both lists: nothing matches, and the placeholder key comes back empty.
    lists.SetLists(nullptr, nullptr);
    Country c("UNDEFINED", "UNDEFINED", nullptr);
    EXPECT_FALSE(lists.IsBlacklisted(c));
    EXPECT_FALSE(lists.IsVoidlisted(c));
    EXPECT_EQ(lists.GetUndefinedCountry(), "");
}

TEST_F(Lists, ShippedSettingsStartWithThePlaceholder) {
    const CountryExceptor shipped;  // read from the asset folder
    EXPECT_EQ(shipped.GetUndefinedCountry(), "UNDEFINED");
}

namespace {
std::shared_ptr<Region> Armed(const std::string& key, std::vector<int> levels) {
    auto r = std::make_shared<Region>(key);
    // Indexing Armies() by i right after the add relies on the region starting without armies and
    // on new types going to the end.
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
    // The result keeps raw figures, here a leftover 1 and a -1, while the beaten region itself
    // ends at 0 in all three slots.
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
    // Applying needs a fought battle, so this call before StartBattle throws.
    EXPECT_THROW(equal.ApplyChanges(), std::logic_error);
    EXPECT_TRUE(equal.StartBattle(false).Won);
    // Two army types against three run out of range, and the failed start leaves the battle
    // uninitiated.
    Conquer shortArmy(Armed("A", {1, 1}), d, nullptr, nullptr, 0);
    EXPECT_THROW(shortArmy.StartBattle(false), std::out_of_range);
    EXPECT_FALSE(shortArmy.BattleInitiated());
    Conquer none(nullptr, d, nullptr, nullptr, 0);
    EXPECT_THROW(none.StartBattle(false), std::invalid_argument);
}

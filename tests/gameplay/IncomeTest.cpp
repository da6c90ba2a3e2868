/*
 * Checks what the player's country earns and when it is paid. Region AA-2 carries the income, and
 * the expected values follow from its building levels, the country's factor of 1.5 and the
 * multiplier set by the test. Income is recomputed as soon as something changes, while the wallet
 * is only paid on ticks, so tests of the wallet step the runtime and the others read the value
 * directly. The last test follows the income line of the selected region.
 */
#include "EconomyFixture.h"

using namespace GameplayTest;

namespace {

class Income : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        BuildEconomy();
        Approve("AA");  // two start regions: x = 1, incomemult 1.5
        aa = Country("AA");
        SetBuildings(*Region("AA-1"), {{"TANK_FACTORY", 1}});
        // Only the farm earns: 10 x 1.5 = 15. The mine is at level 0, and UNKNOWN adds nothing at
        // level 4 either.
        SetBuildings(*Region("AA-2"), {{"FARM", 1}, {"MINE", 0}, {"UNKNOWN", 4}});
        income->OnIncomeChanged += [this](const BigNumber& value) { announced.push_back(value.Number()); };
    }
    std::shared_ptr<ICountry> aa;
    std::vector<float> announced;
};

}  // namespace

TEST_F(Income, OneFarmOfTenAtIncomemultOneAndAHalfAndTheBoostOfFourEarnsSixtyPerTick) {
    income->SetIncomeMultiplier(4, aa);
    EXPECT_FLOAT_EQ(income->Income().Number(), 60);
    // Setting the multiplier announces the new income exactly once.
    EXPECT_EQ(announced, (std::vector<float>{60}));
    income->SetIncomeMultiplier(1, aa);
    EXPECT_FLOAT_EQ(income->Income().Number(), 15);
    EXPECT_EQ(announced.back(), 15);
}

TEST_F(Income, FortyFramesOfAQuarterSecondPayEightTimes) {
    income->SetIncomeMultiplier(4, aa);
    std::vector<double> paidAt;
    TheWallet().OnDataChanged += [&](Wallet&) { paidAt.push_back(Engine::Time::LevelTime()); };
    Step(40);
    // The first payment falls on the first frame, then one follows every 1.25 s. The ninth would
    // come at 10.25 s, after the 10 s stepped here, so 8 x 60 = 480.
    EXPECT_EQ(paidAt, (std::vector<double>{0.25, 1.5, 2.75, 4.0, 5.25, 6.5, 7.75, 9.0}));
    EXPECT_FLOAT_EQ(TheWallet().Get(ResourceType::Soft).Value().Number(), 480);
}

TEST_F(Income, EveryChangeOfTheCountryRecomputesAndARegionUnderAttackEarnsNothing) {
    auto farm = Region("AA-2")->Buildings()[0];
    farm->SetLevel(0);
    EXPECT_FLOAT_EQ(income->Income().Number(), 0);
    farm->SetLevel(1);
    EXPECT_FLOAT_EQ(income->Income().Number(), 15);
    RegionBattleMark::Set(*Region("AA-2"));
    EXPECT_FLOAT_EQ(income->Income().Number(), 0);
    // Two seconds, long enough for the payments at 0.25 s and 1.5 s, which must leave the wallet
    // at 0.
    Step(8);
    EXPECT_FLOAT_EQ(TheWallet().Get(ResourceType::Soft).Value().Number(), 0);
    RegionBattleMark::Clear(*Region("AA-2"));
    EXPECT_FLOAT_EQ(income->Income().Number(), 15);
}

using IncomeBeforeApproval = EconomyFixture;

// Uses the plain fixture, since the one above approves AA in its SetUp.
TEST_F(IncomeBeforeApproval, NothingIsPaidBeforeThePlayerHasACountry) {
    BuildEconomy();
    Step(8);
    EXPECT_FLOAT_EQ(income->Income().Number(), 0);
    EXPECT_FLOAT_EQ(TheWallet().Get(ResourceType::Soft).Value().Number(), 0);
}

TEST_F(Income, TheRegionIncomeLineIsTheSelectedRegionsBigNumberTheCoinAndPerSecond) {
    SetBuildings(*Region("AA-2"), {{"FARM", 1}, {"MINE", 2}, {"UNKNOWN", 1}});
    Select("AA-2");
    EXPECT_EQ(economyPanel->income, "21<sprite=0>/s");  // (10 + 4) x 1.5
    income->SetIncomeMultiplier(100, aa);
    // 14 x 1.5 x 100 = 2100, shown shortened. The region's change event is raised before the line
    // is read again.
    Region("AA-2")->TriggerChangeEvent();
    EXPECT_EQ(economyPanel->income, "2.1K<sprite=0>/s");
    // Another region's change leaves the line alone; so does the deselected region.
    economyPanel->income.clear();
    Region("AA-1")->TriggerChangeEvent();
    EXPECT_EQ(economyPanel->income, "");
    countryHandler->Deselect();
    Region("AA-2")->TriggerChangeEvent();
    EXPECT_EQ(economyPanel->income, "");
}

// Rebellions bought through the attack panel of CC-1 while the player is BB. One purchase
// costs 10 soft at neutral curves; the wallet holds plenty.
#include <set>

#include "ActionsFixture.h"

using namespace GameplayTest;

namespace {

// Starts each test with CC-1 explored and selected, so purchases made through the attack panel go
// to that region. Boot is kept apart from SetUp so that a test can run it again after a restart.
class Rebellion : public ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        Boot();
    }

    void Boot() {
        InstallTables();
        // Listening before the rebellions boot: restored ones are heard too.
        extraSetUp = [this] {
            rebellion->OnRebellionStarted += [this](auto&, auto& r) { heard.push_back("started " + r->Key()); };
            rebellion->OnRebellionCompleted += [this](auto& c, auto& r) { heard.push_back("completed " + r->Key() + " " + c->Key()); };
        };
        BuildActions();
        rebellion->SetCost(ResourceType::Soft, BigNumber(10.0f));
        // After a restart the player's country comes back from the save, so approval is needed
        // only on the first boot.
        if (!player->PlayerCountry()) Approve("BB");
        GiveMoney(10000);
        target = Region("CC-1");
        target->SetExplored(true);
        countryHandler->SelectCountryAndRegion("CC", "CC-1");
    }

    // Returns -1 when the region has no rebellion record, which keeps "never started" apart from a
    // progress of 0.
    float Progress() const {
        auto record = std::dynamic_pointer_cast<RebellionData>(target->GetMetaData(RegionMetaData::Rebellion));
        return record ? record->CurrentProgress : -1.0f;
    }
    int Count(const std::string& code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    // Raises the panel's own event without looking at rebelAvailable, so a refusal has to come
    // from the rebellion code and not from this helper.
    void Buy(int times) {
        for (int i = 0; i < times; ++i) attackPanel->rebel.Invoke();
    }

    std::shared_ptr<IRegion> target;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(Rebellion, TenPurchasesFillItAndTheTenthIsTheFullOne) {
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(attackPanel->rebelAvailable) << "before purchase " << i;
        Buy(1);
        // Checked after every purchase, so a full report that came too early or came twice would
        // fail at the exact step.
        EXPECT_EQ(Count("full_rebellion"), i == 10 ? 1 : 0) << "after purchase " << i;
    }
    EXPECT_FLOAT_EQ(Progress(), 1.0f);
    EXPECT_FALSE(attackPanel->rebelAvailable);
    EXPECT_FLOAT_EQ(attackPanel->rebelProgress, 1.0f);
    EXPECT_EQ(attackPanel->rebelCost, "10");
    EXPECT_EQ(Count("rebellion_start"), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"started CC-1"});
    // Ten purchases at 10 each take 100 from 10000, and the remaining 9900 is shown as 9.9K.
    EXPECT_EQ(Wallet::Instance()->Get(ResourceType::Soft).Value().ToString(), "9.9K");
}

TEST_F(Rebellion, APurchaseStopsAtFull) {
    auto record = std::make_shared<RebellionData>();
    // A purchase adds 0.1, so 0.95 would become 1.05 without the limit at 1.
    record->CurrentProgress = 0.95f;
    target->AddMetaData(RegionMetaData::Rebellion, record, false);
    Buy(1);
    EXPECT_FLOAT_EQ(Progress(), 1.0f);
    EXPECT_EQ(Count("full_rebellion"), 1);
}

TEST_F(Rebellion, APurchaseTheWalletCannotPayChangesNothing) {
    Wallet::Instance()->Clear();
    Buy(1);
    // No record may appear at all; a record with progress 0 would fail here too.
    EXPECT_FLOAT_EQ(Progress(), -1.0f);
    EXPECT_TRUE(heard.empty());
    rebellion->UpdateRebellionPanel();  // as the next tick does
    EXPECT_FALSE(attackPanel->rebelAvailable);
}

// The price grows with the square of the first curve and in step with the second: 2 gives 2 x 2 =
// 4 times the base, and 3 in the second gives 3 times.
TEST_F(Rebellion, DoublingTheConquestCurveQuadruplesThePrice) {
    SetCurves(1.0f, 1.0f);
    float base = rebellion->GetRebellionPrice(0.5f).Number();
    SetCurves(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(rebellion->GetRebellionPrice(0.5f).Number(), 4 * base);
    SetCurves(1.0f, 3.0f);
    EXPECT_FLOAT_EQ(rebellion->GetRebellionPrice(0.5f).Number(), 3 * base);
}

TEST_F(Rebellion, EachTickRemovesFromThreeToSevenUnitsAndNeverGoesBelowZero) {
    // The upper bound is exclusive, so 3 and 8 allow removals of 3 to 7.
    rebellion->SetAmountRemoveRange(3, 8);
    RegionTroops::Replace(*target, Troops({{"ENEMY", 5000, 0}}));
    // Full progress loses 0.01 a tick, so the rebellion outlasts the 60 ticks below and the two
    // after them.
    Buy(10);
    std::set<int> removed;
    float before = 5000;
    // Sixty ticks make it very unlikely that one of the five amounts never turns up. They remove
    // at most 60 x 7 = 420 of the 5000 units, so the floor at zero cannot distort a difference.
    for (int i = 0; i < 60; ++i) {
        rebellion->Tick();
        float now = RegionTroops::Of(*target)->Data[0].Amount;
        removed.insert(int(before - now));
        before = now;
    }
    EXPECT_EQ(removed, (std::set<int>{3, 4, 5, 6, 7}));

    // Two units are fewer than the smallest removal of 3, so the next tick has to stop at zero;
    // the one after it starts from zero.
    RegionTroops::Replace(*target, Troops({{"ENEMY", 2, 0}}));
    rebellion->Tick();
    EXPECT_FLOAT_EQ(RegionTroops::Of(*target)->Data[0].Amount, 0);
    rebellion->Tick();
    EXPECT_FLOAT_EQ(RegionTroops::Of(*target)->Data[0].Amount, 0);
}

struct DecayCase {
    int purchases;
    int endingTick;
};

class RebellionDecay : public Rebellion, public ::testing::WithParamInterface<DecayCase> {};

TEST_P(RebellionDecay, EndsAtTheTickItsProgressReachesZero) {
    Buy(GetParam().purchases);
    int ticks = 0;
    // The cap of 200 ends the loop if progress never runs out, so the test fails instead of
    // hanging. A removed record reads as -1 and ends it as well.
    while (Progress() > 0.0f && ticks < 200) {
        rebellion->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, GetParam().endingTick);
    EXPECT_TRUE(rebellion->CurrentRebellions().empty());
    EXPECT_EQ(heard.back(), "completed CC-1 CC");
}

// One purchase gives 0.1 and ten give 1.0. At 0.01 a tick that is 10 and 100 ticks by plain
// division, but the end is expected one tick later, when the loop's check no longer finds progress
// above zero.
INSTANTIATE_TEST_SUITE_P(Progress, RebellionDecay, ::testing::Values(DecayCase{1, 11}, DecayCase{10, 101}));

TEST_F(Rebellion, ASavedRebellionGoesOnAfterARestartWithoutCountingAsANewStart) {
    Buy(3);
    ASSERT_EQ(Count("rebellion_start"), 1);
    ASSERT_EQ(statistics->Count("rebellion_start"), 1);
    Saves().SaveCacheToDisk();

    Restart();
    // Both lists must be emptied before Boot, because the restored rebellion is announced while
    // the game is being built.
    codes.clear();
    heard.clear();
    Boot();
    // Its listeners hear the restored rebellion; the bus does not count it again.
    EXPECT_EQ(heard, std::vector<std::string>{"started CC-1"});
    EXPECT_EQ(Count("rebellion_start"), 0);
    // This count is not cleared by the test: it is still the 1 from before the restart, and a
    // restored rebellion counted again would make it 2.
    EXPECT_EQ(statistics->Count("rebellion_start"), 1);
    ASSERT_EQ(rebellion->CurrentRebellions().size(), 1u);
    EXPECT_NEAR(Progress(), 0.3f, 1e-6f);
    rebellion->Tick();
    EXPECT_NEAR(Progress(), 0.29f, 1e-6f);
}

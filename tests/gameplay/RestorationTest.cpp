/*
 * Checks how a computer region worn down in battle regains its strength tick by tick, and what
 * starts, pauses or cancels that refill. The fixture approves AA as the player's country and
 * leaves CC-1 at 40 of 100. Tests then queue a refill through the restorer or a battle event and
 * step frames. The restorer's RestoreData list is the state they watch: an entry means a refill is
 * still pending, even while it is paused. A test that needs a fresh start on the same region has
 * to empty that list first.
 */
#include "EconomyFixture.h"

using namespace GameplayTest;

namespace {

class Restoration : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        BuildEconomy();
        Approve("AA");
        enemy = Region("CC-1");
        // An authored strength of 100, worn down to 40.
        countryHandler->GetStartRegionData("CC-1")->SetArmyPower(100);
        // Both the start data and the live region get 100, so the refill aims at 100 whichever of
        // the two it reads. The troops at 40 then leave 60 to regain.
        enemy->SetArmyPower(100);
        RegionTroops::Replace(*enemy, RegionTroops::PlainStrength(40));
    }
    float Amount() const { return RegionTroops::Of(*enemy)->Data[0].Amount; }
    // The amount after every tick, for as long as the refill runs (at most `ticks`).
    std::vector<float> RunRefill(int ticks) {
        std::vector<float> trace;
        float last = Amount();
        // Five steps make one tick, so ticks * 5 bounds the loop if the refill never ends. Amounts
        // are recorded on change, so the frames between two ticks add nothing to the trace.
        for (int frame = 0; frame < ticks * 5 && !restorer->RestoreData().empty(); ++frame) {
            Step();
            if (Amount() != last) trace.push_back(last = Amount());
        }
        return trace;
    }
    std::shared_ptr<IRegion> enemy;
};

}  // namespace

TEST_F(Restoration, ARegionLeftWithFortyOfAHundredClimbsSixATickAndTheRefillEndsAtTheTenth) {
    restorer->RestoreRegion(enemy);
    ASSERT_EQ(restorer->RestoreData().size(), 1u);
    // The missing 60 is spread over ten ticks: (100 - 40) / 10 = 6.
    EXPECT_FLOAT_EQ(restorer->RestoreData()[0]->PowerByTick, 6);
    std::vector<float> trace = RunRefill(20);
    EXPECT_EQ(trace, (std::vector<float>{46, 52, 58, 64, 70, 76, 82, 88, 94, 100}));
    EXPECT_TRUE(restorer->RestoreData().empty());
    Step(10);
    EXPECT_FLOAT_EQ(Amount(), 100);
}

TEST_F(Restoration, ARouteEndRefillsOnlyTheComputerEndsAndNothingWhileTheEndStillFights) {
    auto player = Region("AA-1"), other = Region("BB-1");
    struct Case {
        const char* name;
        std::shared_ptr<IRegion> start, end;
        bool stillInBattle;
        std::vector<std::string> refilled;
    };
    const std::vector<Case> cases = {
        {"computer A to player B refills A only", enemy, player, false, {"CC-1"}},
        {"player to computer refills the computer end", player, enemy, false, {"CC-1"}},
        {"two computer regions: both, start first", other, enemy, false, {"BB-1", "CC-1"}},
        {"between two player regions nothing", player, Region("AA-2"), false, {}},
        {"the end still fights: nothing, not even the start", other, enemy, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Through the battle engine's event, as a route's end announces itself.
        battles->OnFunnelBattleEnd.Invoke(c.start, c.end, c.stillInBattle);
        std::vector<std::string> keys;
        for (const auto& refill : restorer->RestoreData()) keys.push_back(refill->WorldRegion->Key());
        EXPECT_EQ(keys, c.refilled);
        // A battle starting at a region cancels its refill. This empties the list, so the next
        // case sees just its own entries.
        for (const auto& key : keys) restorer->BattleStart(Region(key), player);
        ASSERT_TRUE(restorer->RestoreData().empty());
    }
}

TEST_F(Restoration, ANewRouteToTheRegionCancelsItsRefillAndTheAmountKeepsWhatItReached) {
    restorer->RestoreRegion(enemy);
    ASSERT_EQ(RunRefill(2), (std::vector<float>{46, 52}));
    // Here the region is the end of the new route, whereas the clean-up in the test above names it
    // as the start. Either side cancels the refill.
    battles->OnFunnelBattleStart.Invoke(Region("AA-1"), enemy);
    EXPECT_TRUE(restorer->RestoreData().empty());
    Step(10);
    EXPECT_FLOAT_EQ(Amount(), 52);
}

TEST_F(Restoration, ARebellionPausesTheRefillAndAMissingRecordKeepsIt) {
    restorer->RestoreRegion(enemy);
    enemy->AddMetaData(RegionMetaData::Rebellion, std::make_shared<RebellionData>(), false);
    Step(10);
    EXPECT_FLOAT_EQ(Amount(), 40);
    ASSERT_EQ(restorer->RestoreData().size(), 1u);
    enemy->RemoveMetaData(RegionMetaData::Rebellion);
    Step(5);
    EXPECT_GT(Amount(), 40);
    float reached = Amount();

    auto troops = RegionTroops::Of(*enemy);
    RegionTroops::Remove(*enemy);
    // Amount() reads the first entry of the troops, so it is not called while the record is gone;
    // the list alone shows that the refill waits.
    Step(10);
    EXPECT_EQ(restorer->RestoreData().size(), 1u);
    RegionTroops::Replace(*enemy, troops);
    Step(5);
    EXPECT_GT(Amount(), reached);
}

TEST_F(Restoration, ADecayedRebellionRefillsAComputerRegionUnlessABattleTouchesIt) {
    restorer->RebellionCompleted(Country("AA"), Region("AA-2"));
    EXPECT_TRUE(restorer->RestoreData().empty());
    RegionTroops::Replace(*Region("BB-1"), RegionTroops::PlainStrength(30));
    funnels->AddFunell(Region("BB-1"), enemy);
    ASSERT_TRUE(battles->InBattle(enemy));
    restorer->RebellionCompleted(Country("CC"), enemy);
    EXPECT_TRUE(restorer->RestoreData().empty());
    funnels->RemoveFunnel(funnels->Funnels().front());
    // Drops a refill that ending the route may have queued, so the one entry found below comes
    // from RebellionCompleted.
    restorer->BattleStart(Region("BB-1"), enemy);
    ASSERT_FALSE(battles->InBattle(enemy));
    restorer->RebellionCompleted(Country("CC"), enemy);
    ASSERT_EQ(restorer->RestoreData().size(), 1u);
    EXPECT_EQ(restorer->RestoreData()[0]->WorldRegion, enemy);
}

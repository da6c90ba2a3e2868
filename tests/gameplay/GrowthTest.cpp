/*
 * Checks how armies grow in the player's factory regions, tick by tick. The fixture approves AA as
 * the player's country, works mostly on its region AA-1 and records the key of each region that
 * the growth system reports as updated. A test sets buildings and troops, steps the runtime and
 * reads the troops back from the region. The first step after setup already ticks, so one Step()
 * equals one round of growth. The last test covers which regions take part at all: those of
 * factory type that the player owns.
 */
#include "EconomyFixture.h"

using namespace GameplayTest;

namespace {

class Growth : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        BuildEconomy();
        Approve("AA");
        capital = Region("AA-1");
        // Subscribed after the approval, so updates raised while the economy is built are not
        // recorded.
        growth->OnRegionUpdated += [this](const std::shared_ptr<IRegion>& r) { updated.push_back(r->Key()); };
    }
    std::shared_ptr<IRegion> capital;
    std::vector<std::string> updated;
};

}  // namespace

TEST_F(Growth, OneTickOfAFactoryTypeWithCapFiftyMakingTanks) {
    struct Case {
        const char* name;
        int factoryLevel;
        std::vector<RegionArmyElementData> troops;  // empty: no record at all
        float multiplier;
        bool inBattle;
        std::vector<RegionArmyElementData> expected;
        int updates;
    };
    // Troops read as army key, amount, level. A tick adds the multiplier, not the factory level:
    // in the first row the entry is made with amount 2 from the level-2 factory, then gains 1 to
    // reach 3, and its level rises from 0 to 2. In the second row 48 + 4 = 52 is cut to the cap of
    // 50.
    const std::vector<Case> cases = {
        {"a new entry starts at the level and grows at once", 2, {}, 1, false, {{"tank", 3, 2}}, 1},
        {"the multiplier stops at the cap", 1, {{"tank", 48, 1}}, 4, false, {{"tank", 50, 1}}, 1},
        {"a multiplier below 1 counts as 1", 1, {{"tank", 10, 1}}, 0.5f, false, {{"tank", 11, 1}}, 1},
        {"an entry above the cap goes back to it", 1, {{"tank", 60, 1}}, 1, false, {{"tank", 50, 1}}, 1},
        {"a level never goes down", 3, {{"tank", 10, 5}}, 1, false, {{"tank", 11, 5}}, 1},
        {"a level-0 factory adds nothing", 0, {{"tank", 10, 1}}, 1, false, {{"tank", 10, 1}}, 1},
        {"other army types stay as they are", 1, {{"ship", 7, 2}, {"tank", 1, 1}}, 1, false, {{"ship", 7, 2}, {"tank", 2, 1}}, 1},
        {"in battle: the missing record is made, nothing grows", 2, {}, 4, true, {{"tank", 2, 0}}, 0},
        {"in battle: amounts stay", 2, {{"tank", 5, 1}}, 4, true, {{"tank", 5, 1}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so buildings, troops and multiplier are all set anew; a
        // value left over from the row before would change the result.
        SetBuildings(*capital, {{"TANK_FACTORY", c.factoryLevel}});
        if (c.troops.empty()) RegionTroops::Remove(*capital);
        else RegionTroops::Replace(*capital, Troops(c.troops));
        growth->SetGenerationMultiplier(c.multiplier);
        std::shared_ptr<IRegion> target;
        if (c.inBattle) {
            target = Region("CC-1");
            target->SetExplored(true);
            RegionTroops::Replace(*target, Troops({{"ENEMY", 100, 0}}));
            // CC-1 is the source and the capital the attacked end, which puts the capital in
            // battle for this tick.
            funnels->AddFunell(target, capital);
            ASSERT_TRUE(battles->InBattle(capital));
        }
        // Cleared after the setup, so that only updates raised by the tick count.
        updated.clear();
        Step();  // the first frame ticks
        auto troops = RegionTroops::Of(*capital);
        ASSERT_TRUE(troops);
        // Stops before the loop below would index past the end of a shorter list.
        ASSERT_EQ(troops->Data.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(troops->Data[i].ArmyKey, c.expected[i].ArmyKey);
            EXPECT_FLOAT_EQ(troops->Data[i].Amount, c.expected[i].Amount);
            EXPECT_EQ(troops->Data[i].Level, c.expected[i].Level);
        }
        EXPECT_EQ(int(updated.size()), c.updates);
        if (c.inBattle) {
            // Ends the battle, or the next case would start with its growth still blocked.
            funnels->RemoveFunnel(funnels->Funnels().front());
            ASSERT_FALSE(battles->InBattle(capital));
        }
        // Start the next case with a tick due at the next frame.
        Step(4);
    }
}

// The building level becomes the amount, while the army level starts at 0. A factory at level 0
// still gets an entry, with amount 0; FARM makes no army and gets none.
TEST_F(Growth, CreateArmyDataGivesEveryFactoryAnEntryAtItsLevel) {
    SetBuildings(*capital, {{"FARM", 3}, {"TANK_FACTORY", 0}, {"SHIP_YARD", 2}});
    auto troops = growth->CreateArmyData(*capital);
    ASSERT_EQ(troops->Data.size(), 2u);
    EXPECT_EQ(troops->Data[0].ArmyKey, "tank");
    EXPECT_FLOAT_EQ(troops->Data[0].Amount, 0);
    EXPECT_EQ(troops->Data[1].ArmyKey, "ship");
    EXPECT_FLOAT_EQ(troops->Data[1].Amount, 2);
    EXPECT_EQ(troops->Data[1].Level, 0);
    SetBuildings(*capital, {{"FARM", 3}});
    EXPECT_TRUE(growth->CreateArmyData(*capital)->Data.empty());
}

TEST_F(Growth, TwoFactoriesGrowTwoEntriesInBuildingOrderEachCappedByItsType) {
    SetBuildings(*capital, {{"SHIP_YARD", 1}, {"BARRACKS", 1}});
    // 19.5 + 1 would be 20.5, so the cap applies. The ship entry is new: it starts at 1 and grows
    // to 2. It comes second although SHIP_YARD is the first building, because existing entries
    // keep their place and new ones are appended.
    RegionTroops::Replace(*capital, Troops({{"inf", 19.5f, 1}}));
    Step();
    auto troops = RegionTroops::Of(*capital);
    ASSERT_EQ(troops->Data.size(), 2u);
    EXPECT_EQ(troops->Data[0].ArmyKey, "inf");
    EXPECT_FLOAT_EQ(troops->Data[0].Amount, 20);  // BARRACKS caps at 20
    EXPECT_EQ(troops->Data[1].ArmyKey, "ship");
    EXPECT_FLOAT_EQ(troops->Data[1].Amount, 2);
}

TEST_F(Growth, ARegionLeavesTheRegistryWhenItLosesItsTypeOrItsOwner) {
    auto second = Region("AA-2");
    ASSERT_TRUE(growth->IsRegistered("AA-1"));
    ASSERT_FALSE(growth->IsRegistered("AA-2"));  // economic after the approval
    // Setting the type registers the region at once, without a tick.
    RegionTypes::SetFactory(*second);
    EXPECT_TRUE(growth->IsRegistered("AA-2"));

    RegionTypes::Remove(*capital);
    EXPECT_FALSE(growth->IsRegistered("AA-1"));
    // The factory and a growable entry are put in place again, so the missing type is the only
    // thing that can keep the amount at 1.
    SetBuildings(*capital, {{"TANK_FACTORY", 1}});
    RegionTroops::Replace(*capital, Troops({{"tank", 1, 1}}));
    Step();
    EXPECT_FLOAT_EQ(Entry(*capital, "tank")->Amount, 1);  // no longer grows

    // BB takes AA-2 in a conquest that keeps its type: it stops growing for the player.
    auto bb = Country("BB"), aa = Country("AA");
    countryHandler->SwitchRegion(aa, second, bb, false);
    countryHandler->ApplyRegionChanges(BattleResult(false, {}, {}, Region("BB-1"), second, bb, aa));
    EXPECT_FALSE(growth->IsRegistered("AA-2"));
    // AA-1 left with its type and AA-2 with its owner, so nothing remains.
    EXPECT_TRUE(growth->RegionFactories().empty());
}

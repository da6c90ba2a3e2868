/*
 * Checks how a region of the player gets its type, economic or factory, and how a reset takes it
 * away again. Selecting an untyped region offers two cards, and choosing one sets the type, drops
 * the troops it held if it becomes a factory, and opens the matching panel. Tests act by selecting
 * regions and raising the panels' own events, then read the region, the selection and the state of
 * the panels.
 */
#include "EconomyFixture.h"

using namespace GameplayTest;

namespace {

class RegionType : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        BuildEconomy();
        Approve("AA");
        // The player also holds BB-1 (economic); AA-2 has no type yet.
        auto aa = Country("AA"), bb = Country("BB");
        countryHandler->SwitchRegion(bb, Region("BB-1"), aa, false);
        RegionTypes::SetEconomic(*Region("BB-1"));
        untyped = Region("AA-2");
        // Approval gives every region of the country a type, so AA-2 has to lose its own before it
        // can be offered the cards.
        RegionTypes::Remove(*untyped);
        // Mixes two economic buildings, two factory ones and a key of neither kind, some at level
        // 0, so the cards can be checked for both sorting and level.
        SetBuildings(*untyped, {{"FARM", 2}, {"TANK_FACTORY", 1}, {"MINE", 0}, {"SHIP_YARD", 0}, {"UNKNOWN", 1}});
        // Gives the region troops to lose; the amount of 5 also tells this record from a new one
        // made later by growth.
        RegionTroops::Replace(*untyped, Troops({{"tank", 5, 1}}));
    }
    std::shared_ptr<IRegion> untyped;
};

}  // namespace

TEST_F(RegionType, AnOwnUntypedRegionOffersTheEconomicCardFirst) {
    Select("AA-2");
    ASSERT_TRUE(typePanel->shown);
    ASSERT_EQ(typePanel->data.size(), 2u);
    EXPECT_EQ(typePanel->data[0].TypeString, "EconomicRegionType");
    // MINE is listed although its level is 0, and UNKNOWN appears on neither card.
    EXPECT_EQ(typePanel->data[0].AvailableBuildings, "<bFARM><bMINE>");
    EXPECT_EQ(typePanel->data[0].RegionsCount, 1);  // BB-1; the selected region is not counted
    EXPECT_EQ(typePanel->data[1].TypeString, "FactoryRegionType");
    EXPECT_EQ(typePanel->data[1].AvailableBuildings, "<fTANK_FACTORY><fSHIP_YARD>");
    EXPECT_EQ(typePanel->data[1].RegionsCount, 1);  // the capital
    EXPECT_FALSE(factoryPanel->Shown());
    EXPECT_FALSE(economyPanel->Shown());
    countryHandler->Deselect();
    EXPECT_FALSE(typePanel->shown);
}

TEST_F(RegionType, ATypedRegionShowsNoCardsAndOnlyTheCapitalCannotBeReset) {
    Select("AA-1");
    // Counts the times the panel was shown, which also catches a panel that opened and closed
    // again; the shown flag alone would miss that.
    EXPECT_EQ(typePanel->shows, 0);
    EXPECT_FALSE(factoryPanel->resetAbility);
    EXPECT_FALSE(economyPanel->resetAbility);
    Select("BB-1");
    EXPECT_EQ(typePanel->shows, 0);
    EXPECT_TRUE(factoryPanel->resetAbility);
    EXPECT_TRUE(economyPanel->resetAbility);
    Select("CC-1");  // an enemy region: remembered, nothing shown
    EXPECT_EQ(types->SelectedRegion(), Region("CC-1"));
    EXPECT_EQ(types->SelectedCountry(), Country("CC"));
    EXPECT_EQ(typePanel->shows, 0);
}

TEST_F(RegionType, TheFactoryChoiceDropsTheTroopsSetsTheTypeAndOpensTheFactoryPanel) {
    Select("AA-2");
    typePanel->typeSelected.Invoke("FactoryRegionType");
    EXPECT_TRUE(RegionTypes::IsFactory(*untyped));
    // The old troops must be gone before growth runs, so that the next tick starts a new record
    // instead of adding to the 5 tanks.
    EXPECT_FALSE(RegionTroops::Has(*untyped));
    EXPECT_TRUE(growth->IsRegistered("AA-2"));
    EXPECT_EQ(countryHandler->SelectedRegion(), untyped);
    EXPECT_FALSE(typePanel->shown);
    EXPECT_TRUE(factoryPanel->Shown());
    EXPECT_EQ(factoryPanel->items.size(), 2u);
    Step();  // growth makes the new record at its next tick
    // An amount of 2, below the earlier 5, shows that the record was made anew.
    EXPECT_FLOAT_EQ(Entry(*untyped, "tank")->Amount, 2);
}

TEST_F(RegionType, TheEconomicChoiceOpensTheEconomyPanel) {
    Select("AA-2");
    typePanel->typeSelected.Invoke("EconomicRegionType");
    EXPECT_TRUE(RegionTypes::IsEconomic(*untyped));
    // Only the factory choice enters a region for troop growth.
    EXPECT_FALSE(growth->IsRegistered("AA-2"));
    EXPECT_TRUE(economyPanel->Shown());
}

TEST_F(RegionType, WithTheSkipFlagTheFirstChoiceLeavesTheRegionDeselected) {
    types->SkipRegionSelection();
    Select("AA-2");
    typePanel->typeSelected.Invoke("EconomicRegionType");
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    EXPECT_FALSE(economyPanel->Shown());
    // The flag is used up by one choice, so it must already be off here.
    EXPECT_FALSE(types->SkipsRegionSelection());
    // Without its type removed the region would not offer the cards a second time. The second
    // choice then keeps the region selected, as usual.
    RegionTypes::Remove(*untyped);
    Select("AA-2");
    typePanel->typeSelected.Invoke("EconomicRegionType");
    EXPECT_EQ(countryHandler->SelectedRegion(), untyped);
}

TEST_F(RegionType, AResetZeroesTheBuildingsDropsTroopsAndTypeAndOffersTheCardsAgain) {
    // The type is set before selecting, so that the economy panel opens and holds the reset
    // callback used below.
    RegionTypes::SetEconomic(*untyped);
    Select("AA-2");
    ASSERT_TRUE(economyPanel->Shown());
    // Stops the test if no callback was set, since the next step calls it.
    ASSERT_TRUE(economyPanel->reset);
    economyPanel->reset(false);  // the dialog's cancel
    EXPECT_TRUE(RegionTypes::IsEconomic(*untyped));
    economyPanel->reset(true);
    for (const auto& b : untyped->Buildings()) EXPECT_EQ(b->Level(), 0) << b->Key();
    EXPECT_FALSE(RegionTroops::Has(*untyped));
    EXPECT_EQ(RegionTypes::Of(*untyped), nullptr);
    EXPECT_FALSE(economyPanel->Shown());
    EXPECT_FALSE(factoryPanel->Shown());
    EXPECT_TRUE(typePanel->shown);
    // The reset closes the panels but keeps the selection, which is why the cards can appear at
    // once without another tap.
    EXPECT_EQ(countryHandler->SelectedRegion(), untyped);
    EXPECT_FLOAT_EQ(income->Income().Number(), 0);  // every building of the player is at level 0 now
}

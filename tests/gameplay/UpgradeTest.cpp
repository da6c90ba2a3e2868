/*
 * Checks how buildings are upgraded from the region panels, for coins or for a watched ad. A test
 * sets building levels, selects the region so that its panel gets rows, sets the balance, then
 * clicks a row and reads back levels, coins and raised events. Ad upgrades take a second path: the
 * click only leaves a request with the broker, and the level changes when the test invokes that
 * request's OnReward. The last tests drive buildingsUpgrades, a second controller that lists the
 * buildings of a factory region whatever their kind.
 */
#include "EconomyFixture.h"

using namespace GameplayTest;

namespace {

class Upgrades : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        BuildEconomy();
        Approve("AA");  // AA-1 the factory capital, AA-2 economic; x = 1
        capital = Region("AA-1");
        second = Region("AA-2");
    }
    // Replaces the balance instead of adding to it, so a test knows the exact sum before each
    // purchase.
    void Pay(float soft) { TheWallet().Set(ResourceType::Soft, BigNumber(soft)); }
    // Folds the prefix back in, so 1000 compares equal whether it is held as 1000 or as 1 with
    // prefix index 1.
    double Soft() {
        const BigNumber& b = TheWallet().Get(ResourceType::Soft).Value();
        return b.Number() * std::pow(1000.0, b.PrefixIndex());
    }
    // The index counts the region's buildings, not the panel's rows; the two differ once a
    // building of another kind is skipped.
    int Level(const std::shared_ptr<IRegion>& region, size_t index) const { return region->Buildings().at(index)->Level(); }
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (auto& row : factoryPanel->items) out.push_back(row.ButtonCaption);
        return out;
    }

    std::shared_ptr<IRegion> capital, second;
};

}  // namespace

TEST_F(Upgrades, AFactoryRegionOpensTheFactoryPanelWithCaptionsPricesAndIncome) {
    SetBuildings(*capital, {{"TANK_FACTORY", 0}, {"FARM", 2}, {"PLANE_FACTORY", 3}, {"SHIP_YARD", 10}});
    Select("AA-1");
    EXPECT_TRUE(factoryPanel->Shown());
    EXPECT_FALSE(economyPanel->Shown());
    ASSERT_EQ(factoryPanel->items.size(), 3u);  // the farm is not a factory row
    EXPECT_EQ(Captions(), (std::vector<std::string>{"BUY", "LVL. 3", "MAX LVL."}));
    // Rows are numbered after filtering: the plane factory is building 2 of the region but row 1
    // of the panel, because the farm is left out.
    EXPECT_EQ(factoryPanel->items[1].Index, 1);
    EXPECT_EQ(factoryPanel->items[1].Name, "PLANE_FACTORY");
    EXPECT_EQ(factoryPanel->items[1].MaxLevel, 10);
    // rfind with position 0 tests the beginning only, so the text after the sprite tag's opening
    // is left open.
    EXPECT_EQ(factoryPanel->items[0].Price.rfind("250<sprite", 0), 0u) << factoryPanel->items[0].Price;
    EXPECT_EQ(factoryPanel->items[2].Price, "");
    // Without coins only a maximum row counts as payable.
    EXPECT_FALSE(factoryPanel->items[0].CanBuy);
    EXPECT_TRUE(factoryPanel->items[2].CanBuy);

    // The mirror case: an economic region skips the factory and keeps farm and mine. The mine tops
    // out at level 3, where the factories above go to 10.
    SetBuildings(*second, {{"FARM", 1}, {"TANK_FACTORY", 1}, {"MINE", 3}});
    Pay(250);
    Select("AA-2");
    EXPECT_FALSE(factoryPanel->Shown());
    EXPECT_TRUE(economyPanel->Shown());
    ASSERT_EQ(economyPanel->items.size(), 2u);
    // Income read at the payment's own balance point: 10 x incomemult 1.5.
    EXPECT_EQ(economyPanel->items[0].Income, "+15 <sprite=0>/s");
    EXPECT_TRUE(economyPanel->items[0].CanBuy);
    EXPECT_EQ(economyPanel->items[1].ButtonCaption, "MAX LVL.");

    countryHandler->Deselect();
    EXPECT_FALSE(economyPanel->Shown());
    // Deselecting must also clear the current panel, not just hide it.
    EXPECT_EQ(upgrades->CurrentPanel(), nullptr);
}

TEST_F(Upgrades, PricesAreTheCatalogueTimesCostmultAndTwoClicksBuyOneLevel) {
    const auto& farm = *planet->Units().BuildingsDictionary().at("FARM");
    // A catalogue price of 100 times the costmult of 2.5.
    EXPECT_FLOAT_EQ(upgrades->GetPrice(farm, 4).Number(), 250);
    SetBuildings(*second, {{"FARM", 1}});
    Select("AA-2");
    Pay(250);
    // CanBuy is stored in the row, so the rows are refreshed against the new balance before it is
    // read.
    upgrades->UpdateUI();
    ASSERT_TRUE(economyPanel->items[0].CanBuy);
    // The coins cover one level. The first click takes 250 and leaves 0, so the second finds
    // nothing to pay with and must neither raise the level nor turn into an ad request.
    economyPanel->Click(0, false);
    economyPanel->Click(0, false);
    EXPECT_EQ(Level(second, 0), 2);
    EXPECT_DOUBLE_EQ(Soft(), 0);
    EXPECT_EQ(economyPanel->items[0].Level, 2);
    EXPECT_FALSE(economyPanel->items[0].CanBuy);
    EXPECT_TRUE(broker->requests.empty());
}

TEST_F(Upgrades, AStrongerFactoryKeepsTheRegionsPowerWithFewerUnits) {
    SetBuildings(*capital, {{"TANK_FACTORY", 1}, {"PLANE_FACTORY", 1}, {"SHIP_YARD", 1}});
    RegionTroops::Replace(*capital, Troops({{"tank", 10, 1}, {"plane", 0, 1}, {"ship", 4, 1}}));
    // 10 tanks of power 5 and 4 ships of power 4: 50 + 16 = 66.
    ASSERT_FLOAT_EQ(planet->Units().GetArmyPower(*capital), 66);
    Select("AA-1");
    Pay(250);
    factoryPanel->Click(0, false);
    ASSERT_EQ(Level(capital, 0), 2);
    auto troops = RegionTroops::Of(*capital);
    // A level 2 tank has power 7, so 8 tanks and 2 ships give 64. One more ship would make 68,
    // above the 66 the region had. The empty plane entry stays at 0.
    EXPECT_FLOAT_EQ(troops->Data[0].Amount, 8);
    EXPECT_FLOAT_EQ(troops->Data[1].Amount, 0);
    EXPECT_FLOAT_EQ(troops->Data[2].Amount, 2);
    // Counted at the producing factories' levels: 8 x 7 + 2 x 4.
    float after = 0;
    // Only the tank factory was upgraded, so tanks count at level 2 and the others at level 1.
    for (auto& e : troops->Data) after += e.Amount * float(planet->Units().UnitPower(e.ArmyKey, e.ArmyKey == "tank" ? 2 : 1));
    EXPECT_FLOAT_EQ(after, 64);
    // The panel's power follows at the refresh.
    Step();
    EXPECT_GT(factoryPanel->maxPower, 0);
    EXPECT_TRUE(factoryPanel->attackAvailable);
}

TEST_F(Upgrades, TheFirstMaximumOfTheLastRowRaisesTheFourEventsInOrder) {
    // The tank factory is already at its maximum, so taking the ship yard from 9 to 10 completes
    // the whole region and brings out the region event as well.
    SetBuildings(*capital, {{"TANK_FACTORY", 10}, {"SHIP_YARD", 9}});
    std::vector<std::string> events;
    upgrades->OnUnitUpgrade += [&](const std::string& key, bool capitalFlag) { events.push_back("unit " + key + (capitalFlag ? " capital" : "")); };
    upgrades->OnUnitMaxUpgrade += [&](const std::string& key, bool) { events.push_back("max " + key); };
    upgrades->OnRegionBuildingsMaxUpgrade += [&] { events.push_back("buildings max"); };
    upgrades->OnBuildingUpgrade += [&](const std::string& key, const std::shared_ptr<IUnit>& unit, const std::shared_ptr<IRegion>& region) {
        events.push_back("building " + key + " " + std::to_string(unit->Level()) + " " + region->Key());
    };
    Select("AA-1");
    Pay(1000);
    factoryPanel->Click(1, false);
    // The building event comes last and already carries the new level, 10.
    EXPECT_EQ(events, (std::vector<std::string>{"unit SHIP_YARD capital", "max SHIP_YARD", "buildings max", "building SHIP_YARD 10 AA-1"}));
    events.clear();
    factoryPanel->Click(1, false);  // already at its maximum
    EXPECT_TRUE(events.empty());
}

TEST_F(Upgrades, TheCheapestUpgradeOfARegionAndOfTheOpenPanel) {
    SetBuildings(*second, {{"FARM", 10}, {"MINE", 3}, {"TANK_FACTORY", 1}});
    // Farm and mine are both at their maximum, so nothing is left to buy. MaxNumber stands for
    // that, which lets a caller compare minimum costs without a special case.
    EXPECT_TRUE(upgrades->GetMinCost(*second).Equals(upgrades->MaxNumber()));  // the factory does not count here
    SetBuildings(*second, {{"FARM", 3}, {"MINE", 2}, {"TANK_FACTORY", 1}});
    // 250 for the farm against 375 for the mine.
    EXPECT_FLOAT_EQ(upgrades->GetMinCost(*second).Number(), 250);  // the farm; the mine costs 150 x 2.5
    // A region without a type has no upgrade to offer, even though its farm could still rise. The
    // type is put back afterwards so that the economy panel opens again.
    RegionTypes::Remove(*second);
    EXPECT_TRUE(upgrades->GetMinCost(*second).Equals(upgrades->MaxNumber()));
    RegionTypes::SetEconomic(*second);

    // Two mines share a key but not a level: 375 for the first, 250 for the farm, 125 for the
    // last. The item returned must therefore be found by row, not by building name.
    SetBuildings(*second, {{"MINE", 2}, {"FARM", 3}, {"MINE", 0}});
    Select("AA-2");
    TQ::Gameplay::Services::IUpgradeItem* item = nullptr;
    BigNumber cheapest = upgrades->GetMinUpgradeItem(item);
    EXPECT_FLOAT_EQ(cheapest.Number(), 125);  // the unbuilt mine: 50 x 2.5
    ASSERT_TRUE(item);
    // The cast is unchecked and relies on the panel's rows being RecordingItem objects.
    EXPECT_EQ(static_cast<RecordingItem*>(item)->index, 2);
}

TEST_F(Upgrades, TheBusCarriesTheCapitalCodeOnlyForTheCapital) {
    SetBuildings(*capital, {{"BARRACKS", 1}});
    // Made a factory region so that it opens the same panel as the capital; the capital status is
    // then what separates the codes.
    RegionTypes::SetFactory(*second);
    SetBuildings(*second, {{"BARRACKS", 9}});
    // This one balance pays for all three upgrades of the test.
    Pay(1000);
    Select("AA-1");
    codes.clear();
    factoryPanel->Click(0, false);
    // The capital sends its own code first and the general one after it, so a listener to the
    // general code hears both kinds of region.
    EXPECT_EQ(codes, (std::vector<std::string>{"unit_BARRACKS_upgrade_capital", "unit_BARRACKS_upgrade", "building_upgrade"}));
    Select("AA-2");
    codes.clear();
    factoryPanel->Click(0, false);
    EXPECT_EQ(codes, (std::vector<std::string>{"unit_BARRACKS_upgrade", "unit_max_BARRACKS_upgrade", "buildings_max", "building_upgrade"}));

    // The level is set behind the controller's back, so the region is selected again before the
    // click.
    capital->Buildings()[0]->SetLevel(9);
    Select("AA-1");
    codes.clear();
    std::vector<std::string> args;
    // The arguments are building key, unit and region, in that order. any_cast needs the exact
    // stored type and throws on another, so a changed argument type fails here too.
    bus->OnEventTriggered += [&](const std::string& code, const Base::EventArgs& a) {
        if (code != "building_upgrade" || !a) return;
        args.push_back(std::any_cast<std::string>(a->at(0)));
        args.push_back(std::to_string(std::any_cast<std::shared_ptr<IUnit>>(a->at(1))->Level()));
        args.push_back(std::any_cast<std::shared_ptr<IRegion>>(a->at(2))->Key());
    };
    factoryPanel->Click(0, false);
    EXPECT_EQ(codes, (std::vector<std::string>{"unit_BARRACKS_upgrade_capital", "unit_BARRACKS_upgrade", "unit_max_BARRACKS_upgrade_capital",
                                               "unit_max_BARRACKS_upgrade", "buildings_max", "building_upgrade"}));
    EXPECT_EQ(args, (std::vector<std::string>{"BARRACKS", "10", "AA-1"}));
}

TEST_F(Upgrades, AnAdUpgradeGoesToTheRegionAndBuildingItWasAskedFor) {
    SetBuildings(*capital, {{"TANK_FACTORY", 1}, {"PLANE_FACTORY", 1}, {"SHIP_YARD", 1}});
    SetBuildings(*second, {{"FARM", 1}});
    Select("AA-1");
    // Row 2 is asked for while AA-1 is open. The request has to remember region and building,
    // because the selection changes before the reward arrives.
    factoryPanel->Click(2, true);  // no coins: the ad button
    ASSERT_EQ(broker->requests.size(), 1u);
    EXPECT_EQ(broker->requests[0]->PlacementName, "unit_upgrade");
    EXPECT_EQ(Level(capital, 2), 1);  // nothing before the reward
    Select("AA-2");  // B has one row: index 2 is beyond it
    broker->requests[0]->OnReward.Invoke();
    // The neighbours and the region now open are checked as well, to catch a reward applied to the
    // wrong building.
    EXPECT_EQ(Level(capital, 0), 1);
    EXPECT_EQ(Level(capital, 1), 1);
    EXPECT_EQ(Level(capital, 2), 2);
    EXPECT_EQ(Level(second, 0), 1);
    EXPECT_DOUBLE_EQ(Soft(), 0);  // the ad upgrade costs nothing
}

TEST_F(Upgrades, AnAdRewardForARegionLostOrABuildingMaxedMeanwhileDoesNothing) {
    SetBuildings(*capital, {{"SHIP_YARD", 9}});
    RegionTypes::SetFactory(*second);
    SetBuildings(*second, {{"TANK_FACTORY", 1}});
    Select("AA-1");
    factoryPanel->Click(0, true);
    Select("AA-2");
    factoryPanel->Click(0, true);
    ASSERT_EQ(broker->requests.size(), 2u);
    // Each pending request loses its ground in a different way: the ship yard reaches 10 by
    // itself, and AA-2 passes from AA to BB.
    capital->Buildings()[0]->SetLevel(10);
    auto bb = Country("BB"), aa = Country("AA");
    countryHandler->SwitchRegion(aa, second, bb, false);
    // Cleared after the switch, so that what is checked below comes from the two rewards alone.
    codes.clear();
    broker->requests[0]->OnReward.Invoke();
    broker->requests[1]->OnReward.Invoke();
    EXPECT_EQ(Level(capital, 0), 10);
    EXPECT_EQ(Level(second, 0), 1);
    EXPECT_TRUE(codes.empty());
}

TEST_F(Upgrades, AnIndexOutsideTheRowsChangesNothing) {
    SetBuildings(*second, {{"FARM", 1}});
    Select("AA-2");
    Pay(1000);
    // Past the end for coins, then below zero for an ad, then past the end through the direct
    // call. None may take coins, raise a level or leave an ad request.
    upgrades->Upgrade(5, false);
    upgrades->Upgrade(-1, true);
    upgrades->UpgradeUnit(upgrades->RegionBuildings(), *planet->Units().BuildingsDictionary().at("FARM"), 3);
    EXPECT_EQ(Level(second, 0), 1);
    EXPECT_DOUBLE_EQ(Soft(), 1000);
    EXPECT_TRUE(broker->requests.empty());
}

TEST_F(Upgrades, TheRowsShowTheBoosterFactorOfTheirPanel) {
    SetBuildings(*second, {{"FARM", 1}});
    Select("AA-2");
    economyPanel->boost();
    // The reward grants the boost; the second Select fills the panel again with the new factor.
    // The factor belongs to one panel, so the factory panel keeps its own.
    broker->requests.back()->OnReward.Invoke();
    Select("AA-2");
    EXPECT_FLOAT_EQ(economyPanel->unitMultiplier, 4);
    Select("AA-1");
    EXPECT_FLOAT_EQ(factoryPanel->unitMultiplier, 0);  // no army boost in this run
}

namespace {

// Same planet with the second controller switched on. The flag is set before BuildEconomy, since
// the tests use buildingsUpgrades right after it.
class BuildingsUpgrades : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        withBuildingsUpgrades = true;
        BuildEconomy();
        Approve("AA");
    }
};

}  // namespace

TEST_F(BuildingsUpgrades, CaptionsPricesAndIncomeOfEveryBuildingOfAFactoryRegion) {
    SetBuildings(*Region("AA-1"), {{"TANK_FACTORY", 0}, {"FARM", 4}, {"MINE", 3}});
    Select("AA-1");
    // Unlike the factory panel, this list keeps farm and mine, so its rows match the region's
    // buildings one to one.
    const auto& rows = buildingsUpgrades->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ButtonCaption, "BUY");
    // A started building reads UPGRADE here, where the factory panel shows its level.
    EXPECT_EQ(rows[1].ButtonCaption, "UPGRADE");  // level 4 of 10
    EXPECT_EQ(rows[2].ButtonCaption, "MAX LVL.");
    EXPECT_EQ(rows[1].Income, "+15 <sprite=0>/s");
    EXPECT_EQ(rows[0].Income, "");
    EXPECT_EQ(rows[1].Price.rfind("250<sprite", 0), 0u);
    EXPECT_EQ(rows[2].Price, "");
    EXPECT_FLOAT_EQ(buildingsUpgrades->GetPrice(*planet->Units().BuildingsDictionary().at("MINE"), 1), 250);
    // Both controllers initialise both panels.
    EXPECT_EQ(factoryPanel->initializeCalls, 2);
}

TEST_F(BuildingsUpgrades, AnEconomicRegionGetsNoRowsAndAPaymentNeedsTheCoins) {
    SetBuildings(*Region("AA-2"), {{"FARM", 1}});
    Select("AA-2");
    EXPECT_TRUE(economyPanel->Shown());
    EXPECT_TRUE(buildingsUpgrades->Rows().empty());
    SetBuildings(*Region("AA-1"), {{"TANK_FACTORY", 1}});
    Select("AA-1");
    // No coins have been paid in yet, so this first call must leave the level at 1; the same call
    // with 250 raises it to 2.
    buildingsUpgrades->Upgrade(0, false);
    EXPECT_EQ(Region("AA-1")->Buildings()[0]->Level(), 1);
    TheWallet().Set(ResourceType::Soft, BigNumber(250));
    buildingsUpgrades->Upgrade(0, false);
    EXPECT_EQ(Region("AA-1")->Buildings()[0]->Level(), 2);
    EXPECT_EQ(buildingsUpgrades->Rows()[0].ButtonCaption, "UPGRADE");
}

TEST_F(BuildingsUpgrades, AnAdUpgradeKeepsItsBuilding) {
    SetBuildings(*Region("AA-1"), {{"TANK_FACTORY", 1}, {"SHIP_YARD", 1}});
    Select("AA-1");
    // Counted relative to the requests already there, so only the new one matters.
    size_t before = broker->requests.size();
    buildingsUpgrades->Upgrade(1, true);
    ASSERT_EQ(broker->requests.size(), before + 1);
    EXPECT_EQ(broker->requests.back()->PlacementName, "unit_upgrade");
    SetBuildings(*Region("AA-2"), {{"FARM", 1}});
    // Selecting an economic region empties this controller's rows, so the reward cannot rely on
    // row 1 still being there and must reach AA-1's ship yard by what the request kept.
    Select("AA-2");
    broker->requests.back()->OnReward.Invoke();
    EXPECT_EQ(Region("AA-1")->Buildings()[1]->Level(), 2);
    EXPECT_EQ(Region("AA-1")->Buildings()[0]->Level(), 1);
}

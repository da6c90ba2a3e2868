/*
 * Tests the in-memory model of units, regions and countries, along with the holder, the force
 * totals and the metadata codec built on it. Changes climb from unit to region to country through
 * OnChanged, but only where the parent has been chained to the child, so many tests count events
 * to show which links exist. Other tests pin down what a deep copy carries over, when a capital is
 * cached, and which metadata reaches the saved dictionary.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "engine/assets/Assets.h"
#include "support/TempDir.h"

#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Countries/Country.h"
#include "world/Countries/CountryHolder.h"
#include "world/Countries/ForcesCollector.h"
#include "world/Countries/MetaDataCodec.h"
#include "world/Countries/Region.h"

using TQ::Gameplay::Base::IChangeNotifier;

namespace {


// Counts raised events, not differing values. The handler holds `this`, so a counter must stay
// alive and at the same address while its notifier can still raise changes.
struct Counter {
    int count = 0;
    explicit Counter(IChangeNotifier& n) {
        n.OnChanged() += [this](IChangeNotifier&) { ++count; };
    }
};

// Gives one INFANTRY army at level 2 and one TOWN_HALL at level 1, values that later tests rely
// on. Vectors are written both as x, y, z objects and as arrays of three numbers, and both forms
// must load. The army names its key `_key` while the building uses `_type`.
std::shared_ptr<Region> MakeRegion(const std::string& key) {
    return Region::FromJson({{"_regionKey", key},
                             {"_regionName", key + " name"},
                             {"_armyPower", 12},
                             {"_middlePosition", {{"x", 1}, {"y", 2}, {"z", 3}}},
                             {"_outlineVertices", Engine::Json::array({{{"x", 0}, {"y", 0}, {"z", 0}}, {{"x", 1}, {"y", 0}, {"z", 0}}})},
                             {"_regionVertices", {4, 5}},
                             {"_armies", Engine::Json::array({{{"_key", "INFANTRY"}, {"_level", 2}}})},
                             {"_buildings", Engine::Json::array({{{"$type", "Building"},
                                                                  {"_type", "TOWN_HALL"},
                                                                  {"_level", 1},
                                                                  {"_modelKey", "hall"},
                                                                  {"_transformData", {{"Position", {1, 1, 1}}, {"Scale", {2, 2, 2}}}}}})}});
}

}  // namespace

TEST(Unit, SetLevelClampsAndAlwaysRaises) {
    Army army("INFANTRY");
    Counter c(army);
    army.SetLevel(-3);
    EXPECT_EQ(army.Level(), 0);
    // The level is already 0, yet the count goes to 2: SetLevel raises its event on each call,
    // whether or not the value differs.
    army.SetLevel(0);
    EXPECT_EQ(c.count, 2);
    army.SilentSetLevel(4);
    EXPECT_EQ(army.Level(), 4);
    EXPECT_EQ(c.count, 2);
}

TEST(Region, AuthoredFormReadsUnitsOfTheirClassAndTheOldKeyName) {
    auto r = MakeRegion("R1");
    ASSERT_EQ(r->Armies().size(), 1u);
    ASSERT_EQ(r->Buildings().size(), 1u);
    EXPECT_EQ(r->Buildings()[0]->Key(), "TOWN_HALL");
    EXPECT_EQ(r->Buildings()[0]->Level(), 1);
    // The cast to a reference throws if the unit was built as another class, so this also checks
    // that `$type` selected Building.
    EXPECT_EQ(dynamic_cast<Building&>(*r->Buildings()[0]).ModelKey(), "hall");
    EXPECT_EQ(r->Buildings()[0]->GetTransformData()->Scale, glm::vec3(2));
    EXPECT_EQ(r->MiddlePosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(r->OutlineVertices().size(), 2u);
}

TEST(Region, MetadataDictionariesAndEvents) {
    Region r("R1");
    Counter c(r);
    // The dictionary is null until metadata is first added, so code that reads it must allow for
    // that.
    EXPECT_EQ(r.MetaData(), nullptr);
    auto x = std::make_shared<RegionArmyData>();
    auto y = std::make_shared<RegionArmyData>();
    r.AddMetaData(RegionMetaData::Army, x, false);
    r.AddMetaData(RegionMetaData::Army, y, true);
    // The runtime entry stands in front; the saved dictionary keeps the persisted one.
    EXPECT_EQ(r.GetMetaData(RegionMetaData::Army), y);
    EXPECT_EQ(r.MetaData()->at(RegionMetaData::Army), x);
    // A persisted write drops the stand-in.
    r.AddMetaData(RegionMetaData::Army, x, false);
    EXPECT_EQ(r.GetMetaData(RegionMetaData::Army), x);
    r.AddMetaData(RegionMetaData::Battle, std::make_shared<IntMetaData>(1), true);
    EXPECT_EQ(r.MetaData()->count(RegionMetaData::Battle), 0u);  // runtime only never reaches the saved dictionary
    r.RemoveMetaData(RegionMetaData::Army);
    EXPECT_EQ(r.GetMetaData(RegionMetaData::Army), nullptr);
    r.RemoveMetaData(RegionMetaData::Rebellion);  // absent everywhere, still an event
    r.SetExplored(false);
    r.SetExplored(false);
    // The eight events are four AddMetaData calls, two removals and two SetExplored calls.
    // Runtime-only writes, the removal of an absent key and a repeated equal value each count.
    EXPECT_EQ(c.count, 8);
    r.SetName("x");
    r.SetArmyPower(3);
    // Name, army power and InitMetaData are silent, so the count stays at 8. Passing null to
    // InitMetaData also drops the dictionary, as the last check shows.
    r.InitMetaData(nullptr);
    EXPECT_EQ(c.count, 8);
    EXPECT_EQ(r.MetaData(), nullptr);
}

TEST(Region, UnitChainOnlyAfterSubscribeOrForAddedUnits) {
    auto r = MakeRegion("R1");
    Counter c(*r);
    r->Armies()[0]->SetLevel(3);
    EXPECT_EQ(c.count, 0);  // authored units are not chained yet
    r->AddArmyType("TANK");
    // A unit added through AddArmyType is chained at once, so its level change counts. The adding
    // itself raised nothing, which is why the count is 1 and not 2.
    r->Armies()[1]->SetLevel(1);
    EXPECT_EQ(c.count, 1);
    r->SubscribeToUnits();
    r->SubscribeToUnits();  // twice chains once
    r->Armies()[0]->SetLevel(3);
    r->Buildings()[0]->SetLevel(2);
    // One event from before plus one each from the army and the building makes 3. If the second
    // SubscribeToUnits call had chained them again, the count would be 5.
    EXPECT_EQ(c.count, 3);
}

TEST(Region, AddBuildingTypePlacesAtTheLastBuildingOrTheOrigin) {
    Region empty("E");
    empty.AddBuildingType("FARM");
    auto t = empty.Buildings()[0]->GetTransformData();
    EXPECT_EQ(*t, TransformData({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    auto r = MakeRegion("R1");
    r->AddBuildingType("FARM");
    auto& last = r->Buildings()[1]->GetTransformData();
    // The first comparison is by value and the next one by pointer: the new building takes over
    // the placement but owns its own record, so moving one leaves the other in place.
    EXPECT_EQ(*last, *r->Buildings()[0]->GetTransformData());
    EXPECT_NE(last, r->Buildings()[0]->GetTransformData());  // a copy, not the same record
}

TEST(Region, CopyFromIsDeepAndDropsRuntimeState) {
    auto r = MakeRegion("R1");
    r->AddMetaData(RegionMetaData::Type, std::make_shared<FactoryRegionType>(), false);
    r->SetExplored(true);
    r->SubscribeToUnits();
    auto copy = Region::CopyFrom(*r);
    EXPECT_EQ(copy->Key(), "R1");
    EXPECT_EQ(copy->ArmyPower(), 12);
    EXPECT_EQ(copy->Vertices(), r->Vertices());
    // Explored flag, metadata and subscription belong to a running game and start fresh in the
    // copy, while key, army power, vertices and units carry over.
    EXPECT_FALSE(copy->Explored());
    EXPECT_EQ(copy->MetaData(), nullptr);
    EXPECT_FALSE(copy->Subscribed());
    // Writing 9 and 42 into the copy must leave the original at 2 and 1. That holds only if the
    // units and their transform records are cloned as well, not just the lists that hold them.
    copy->Armies()[0]->SetLevel(9);
    copy->Buildings()[0]->GetTransformData()->Position.x = 42;
    EXPECT_EQ(r->Armies()[0]->Level(), 2);
    EXPECT_EQ(r->Buildings()[0]->GetTransformData()->Position.x, 1);
    EXPECT_EQ(dynamic_cast<Building&>(*copy->Buildings()[0]).ModelKey(), "hall");
}

TEST(Country, CapitalRules) {
    Country c("A", "A", nullptr);
    EXPECT_EQ(c.Capital(), nullptr);
    auto r1 = MakeRegion("R1"), r2 = MakeRegion("R2"), r3 = MakeRegion("R3");
    c.AddRegion(r1);
    c.AddRegion(r2);
    c.AddRegion(r3);
    c.SetCapitalKey("GONE");
    EXPECT_EQ(c.Capital(), r1);  // key names no region: the first region
    EXPECT_EQ(c.CapitalKey(), "GONE") << "reading stores nothing";
    // Capital only looks up the fallback, while SettleCapital also writes its key, so "GONE"
    // becomes "R1" here.
    EXPECT_EQ(c.SettleCapital(), r1);
    EXPECT_EQ(c.CapitalKey(), "R1");
    c.SetCapital(r2);
    // Removing the capital empties the key. The next read then falls back to the first region
    // left, which is R1 after R3 has gone too.
    EXPECT_TRUE(c.RemoveRegion(r2));
    EXPECT_EQ(c.CapitalKey(), "");
    EXPECT_TRUE(c.RemoveRegion(r3));  // a second removal before the next read works
    EXPECT_EQ(c.Capital(), r1);
    // Removing a region the country no longer has returns false and is otherwise accepted.
    EXPECT_FALSE(c.RemoveRegion(r2));
    c.SetCapital(nullptr);
    EXPECT_EQ(c.CapitalKey(), "");
}

TEST(Country, CachedCapitalSurvivesAKeyChangeUntilCleared) {
    Country c("A", "A", nullptr);
    auto r1 = MakeRegion("R1"), r2 = MakeRegion("R2");
    c.AddRegion(r1);
    c.AddRegion(r2);
    c.SetCapital(r1);
    // SetCapital caches the region itself and SetCapitalKey changes only the text, so R1 is still
    // returned although the key now says R2.
    c.SetCapitalKey("R2");
    EXPECT_EQ(c.Capital(), r1);
    // A capital only read is not cached; a settled one is.
    Country d("D", "D", nullptr);
    d.AddRegion(r1);
    d.AddRegion(r2);
    d.SetCapitalKey("R1");
    EXPECT_EQ(d.Capital(), r1);
    d.SetCapitalKey("R2");
    EXPECT_EQ(d.Capital(), r2);
    d.SetCapitalKey("R1");
    // Settling caches R1, so the key R2 set afterwards has no effect on the next read. After the
    // plain read above, the same key change took effect at once.
    d.SettleCapital();
    d.SetCapitalKey("R2");
    EXPECT_EQ(d.Capital(), r1);
}

TEST(Country, AFlagFromAFileIsLoadedWhenAskedForOnly) {
    TestSupport::TempDir temp{"orb-flag"};
    // The asset root is shared by the whole process, so the old value is kept in order to put it
    // back at the end.
    const auto previous = Engine::Assets::Root();
    Engine::Assets::SetRoot(temp.Path());
    const unsigned char pixel[4] = {255, 0, 0, 255};
    ASSERT_TRUE(stbi_write_png((temp.Path() / "FL.png").c_str(), 1, 1, 4, pixel, 4));
    // The flag is given as a bare name, "FL", which LoadFlag resolves to FL.png under the asset
    // root. Reading the country from JSON opens no image, so Flag stays null until LoadFlag is
    // called.
    auto c = Country::FromJson({{"_countryName", "F"}, {"_countryKey", "FL"}, {"_countryFlag", "FL"}});
    EXPECT_EQ(c->Flag(), nullptr);
    auto flag = c->LoadFlag();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Size(), glm::vec2(1, 1));
    EXPECT_EQ(c->Flag(), flag);
    EXPECT_EQ(c->LoadFlag(), flag) << "loaded once";
    Engine::Assets::SetRoot(previous);
}

TEST(Country, SubscribedCountryHearsItsRegionsAndTheirNewUnitsOnly) {
    Country c("A", "A", nullptr);
    auto r1 = MakeRegion("R1");
    c.AddRegion(r1);
    c.SubscribeToRegions();
    Counter counter(c);
    r1->TriggerChangeEvent();
    EXPECT_EQ(counter.count, 1);
    r1->Armies()[0]->SetLevel(1);  // SubscribeToRegions does not chain units
    EXPECT_EQ(counter.count, 1);
    auto r2 = MakeRegion("R2");
    c.AddRegion(r2);  // chains the region and its units
    r2->Armies()[0]->SetLevel(1);
    // Only the level change raised the count from 1 to 2, because AddRegion itself is silent.
    // RemoveRegion below is silent too, and it cuts the link, so the removed region's event goes
    // unheard.
    EXPECT_EQ(counter.count, 2);
    c.RemoveRegion(r2);
    r2->TriggerChangeEvent();
    EXPECT_EQ(counter.count, 2);
    // Setting the flag raises an event even when the value is null.
    c.SetFlag(nullptr);
    EXPECT_EQ(counter.count, 3);
}

TEST(Country, CopyFromGivesFreshRegions) {
    Country c("A", "KA", nullptr);
    c.SetColor({1, 0, 0, 1});
    auto r = MakeRegion("R1");
    r->AddMetaData(RegionMetaData::Army, std::make_shared<RegionArmyData>(), false);
    r->SetExplored(true);
    c.AddRegion(r);
    c.SetCapitalKey("R1");
    auto copy = Country::CopyFrom(c);
    EXPECT_EQ(copy->Key(), "KA");
    // The capital travels as a key and not as a region pointer, so the copy does not hold on to a
    // region of the source.
    EXPECT_EQ(copy->CapitalKey(), "R1");
    EXPECT_EQ(copy->Color(), glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(copy->Regions().size(), 1u);
    EXPECT_NE(copy->Regions()[0], r);
    EXPECT_FALSE(copy->Regions()[0]->Explored());
    EXPECT_EQ(copy->Regions()[0]->MetaData(), nullptr);
}

TEST(CountryHolder, EveryReadIsANewDeepCopyAndUndefinedTakesItsNameAsKey) {
    // The registry builds the object from its type name and JSON fields and returns a plain
    // pointer, which the shared_ptr takes over.
    auto holder = std::shared_ptr<CountryHolder>(Engine::TypeRegistry::Instance().CreateAs<CountryHolder>(
        "CountryHolder",
        {{"_countries",
          Engine::Json::array({{{"_countryName", "Aland"}, {"_countryKey", "AL"}, {"_countryRegions", Engine::Json::array({{{"_regionKey", "AL-1"}}})}}})}}));
    ASSERT_TRUE(holder);
    auto a = holder->Countries(), b = holder->Countries();
    ASSERT_EQ(a.size(), 1u);
    // Two reads share neither countries nor regions, so a caller can change what it receives
    // without altering the holder or another caller's copy.
    EXPECT_NE(a[0], b[0]);
    EXPECT_NE(a[0]->Regions()[0], b[0]->Regions()[0]);
    EXPECT_EQ(holder->Regions()[0]->Key(), "AL-1");
    // The key is left empty here, and the name has to take its place when the holder gives the
    // country back.
    auto undefined = std::make_shared<Country>("UNDEFINED", "", nullptr);
    holder->SetCountries({undefined});
    EXPECT_EQ(holder->Countries()[0]->Key(), "UNDEFINED");
}

TEST(ForcesCollector, CountryToIntArraySumsByPosition) {
    Country c("A", "A", nullptr);
    auto r1 = std::make_shared<Region>("R1"), r2 = std::make_shared<Region>("R2");
    for (auto* k : {"I", "T", "P"}) r1->AddArmyType(k);
    r2->AddArmyType("I");
    r1->Armies()[0]->SetLevel(1);
    r1->Armies()[2]->SetLevel(5);
    r2->Armies()[0]->SetLevel(2);
    c.AddRegion(r1);
    c.AddRegion(r2);
    // R1 gives 1, 0, 5 and R2 has only a first entry of 2, so the sums are 1 + 2 = 3, then 0 and
    // 5. A region with fewer armies adds nothing to the later positions, and an army never given a
    // level counts as 0.
    EXPECT_EQ(ForcesCollector::CountryToIntArray(c), (std::vector<int>{3, 0, 5}));
    EXPECT_EQ(ForcesCollector::ForcesToIntArray(*r1), (std::vector<int>{1, 0, 5}));
}

TEST(MetaData, ArmyCopiesAreIndependentAndPlainStrengthNeedsOneEnemyEntry) {
    RegionArmyData a;
    a.Data = {{"ENEMY", 35.5f, 0}};
    EXPECT_TRUE(a.IsPlainStrength());
    auto copy = RegionArmyData::CopyFrom(a);
    copy->Data[0].Amount = 1;
    EXPECT_EQ(a.Data[0].Amount, 35.5f);
    // A second entry is enough to end plain strength, even though the ENEMY entry is still there.
    a.Data.push_back({"INFANTRY", 1, 1});
    EXPECT_FALSE(a.IsPlainStrength());
    EXPECT_EQ(FactoryRegionType().RegionType(), "FactoryRegionType");
    EXPECT_EQ(EconomicRegionType().RegionType(), "EconomicRegionType");
}

TEST(MetaDataCodec, RoundTripsTheClosedSetAndRefusesOtherTags) {
    MetaDataDictionary d;
    auto army = std::make_shared<RegionArmyData>();
    army->Data = {{"INFANTRY", 2.5f, 3}};
    auto rebellion = std::make_shared<RebellionData>();
    rebellion->CurrentProgress = 0.25f;
    d[RegionMetaData::Army] = army;
    d[RegionMetaData::Type] = std::make_shared<EconomicRegionType>();
    d[RegionMetaData::Rebellion] = rebellion;
    auto json = MetaDataCodec::Write(d);
    // Entry 9 has a tag outside the known set and entry x has a key that is no number. Each is
    // left out on its own while the rest still load, so three of the five entries come back.
    json["9"] = {{"$t", "Some.Class.From.A.File"}};
    json["x"] = {{"$t", "Int"}, {"Value", 1}};
    auto back = MetaDataCodec::Read(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 3u);
    auto a = RegionTroops::Of(back->at(RegionMetaData::Army));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Data[0].ArmyKey, "INFANTRY");
    // Exact comparison works because 2.5 and the 0.25 below have exact binary forms and survive
    // the trip through JSON text.
    EXPECT_EQ(a->Data[0].Amount, 2.5f);
    EXPECT_EQ(a->Data[0].Level, 3);
    EXPECT_TRUE(RegionTypes::IsEconomic(back->at(RegionMetaData::Type)));
    EXPECT_EQ(std::dynamic_pointer_cast<RebellionData>(back->at(RegionMetaData::Rebellion))->CurrentProgress, 0.25f);
}

// The owners of a region's troops, battle mark and type.
#include <gtest/gtest.h>

#include "world/Countries/Region.h"
#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"

namespace {

std::shared_ptr<RegionArmyData> Troops(std::vector<RegionArmyElementData> entries) {
    auto troops = std::make_shared<RegionArmyData>();
    troops->Data = std::move(entries);
    return troops;
}

// Gives an empty list both for a region without troops and for troops without entries, so it
// cannot tell these two apart.
std::vector<float> Amounts(const IRegion& region) {
    std::vector<float> out;
    if (auto troops = RegionTroops::Of(region))
        for (const auto& e : troops->Data) out.push_back(e.Amount);
    return out;
}

struct Events {
    explicit Events(Region& r) {
        r.OnChanged() += [this](TQ::Gameplay::Base::IChangeNotifier&) { ++count; };
    }
    int count = 0;
};

}  // namespace

TEST(RegionTroops, AnotherValueUnderTheArmyKeyIsNoTroops) {
    Region r("R");
    // The army key is taken, but by a value of another type. The helpers go by the value's type
    // and not by the key's presence, so they answer as for a region with no troops: false, 0 or
    // null.
    r.AddMetaData(RegionMetaData::Army, std::make_shared<RebellionData>(), false);
    EXPECT_FALSE(RegionTroops::Has(r));
    EXPECT_EQ(RegionTroops::Units(r), 0.0f);
    EXPECT_FALSE(RegionTroops::HasUnits(r));
    EXPECT_EQ(RegionTroops::Snapshot(r), nullptr);
    EXPECT_EQ(RegionTroops::SilentDamage(r, 5), 0.0f);
    MetaDataDictionary saved{{RegionMetaData::Army, std::make_shared<FactoryRegionType>()}};
    EXPECT_EQ(RegionTroops::Of(saved), nullptr);
}

TEST(RegionTroops, ReplaceAndRemoveAnnounceTheChangeAndRuntimeTroopsAreNeverSaved) {
    Region r("R");
    Events events(r);
    // The last argument makes the troops runtime only: they can be read through the region but are
    // kept out of the saved dictionary.
    RegionTroops::Replace(r, Troops({{"inf", 2, 1}}), true);
    EXPECT_EQ(events.count, 1);
    EXPECT_EQ(RegionTroops::Units(r), 2.0f);
    // A runtime-only write still leaves a dictionary to look into. It is not null, it just has no
    // army entry.
    EXPECT_EQ(r.MetaData()->count(RegionMetaData::Army), 0u);
    RegionTroops::Replace(r, Troops({{"inf", 3, 1}}));
    EXPECT_EQ(r.MetaData()->count(RegionMetaData::Army), 1u);
    EXPECT_EQ(RegionTroops::Units(r), 3.0f) << "the saved record comes first";
    RegionTroops::Remove(r);
    // Two replacements and one removal, each raising one event.
    EXPECT_EQ(events.count, 3);
    EXPECT_FALSE(RegionTroops::Has(r));
}

// Damage and reinforcements go to the last entry that still has units; silent changes raise nothing.
TEST(RegionTroops, SilentChangesHitTheLastEntryWithUnits) {
    struct Case {
        const char* name;
        std::vector<float> before;
        bool reinforce;
        float power;
        std::vector<float> after;
        // What is left in the entry that was hit, not in the whole region: damage of 0.5 to {5, 2}
        // returns 1.5. It is 0 when no entry has units.
        float returned;
    };
    // Damage beyond the last entry is not passed on to the one before: 3 against {5, 2} empties
    // the 2 and leaves the 5 alone. Reinforcement needs an entry with units, so {0} stays at 0.
    const std::vector<Case> cases = {
        {"the last entry, never below zero", {5, 2}, false, 3, {5, 0}, 0},
        {"skips the emptied last entry", {5, 0}, false, 3, {2, 0}, 2},
        {"a part of the last entry", {5, 2}, false, 0.5f, {5, 1.5f}, 1.5f},
        {"reinforcement adds", {5, 2}, true, 4, {5, 6}, 6},
        {"nothing with units", {0, 0}, false, 3, {0, 0}, 0},
        {"no reinforcement of an emptied region", {0}, true, 3, {0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Region r("R");
        std::vector<RegionArmyElementData> entries;
        for (float a : c.before) entries.emplace_back("inf", a, 1);
        RegionTroops::Replace(r, Troops(entries));
        // Created after Replace, which raises an event of its own, so that only the silent call is
        // measured.
        Events events(r);
        float left = c.reinforce ? RegionTroops::SilentReinforce(r, c.power) : RegionTroops::SilentDamage(r, c.power);
        EXPECT_EQ(Amounts(r), c.after);
        EXPECT_FLOAT_EQ(left, c.returned);
        EXPECT_EQ(events.count, 0);
    }
}

TEST(RegionTroops, AUnitLeavesTheFirstEntryWithUnitsOrTheFirstEntry) {
    auto troops = Troops({{"a", 0, 1}, {"b", 0.5f, 2}, {"c", 4, 3}});
    // Entry "a" is empty and skipped, so "b" gives the unit: 0.5 - 1 = -0.5. Damage works from the
    // end of the list, while this search starts at the front.
    const RegionArmyElementData* taken = RegionTroops::SilentTakeUnit(*troops);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->ArmyKey, "b");
    EXPECT_EQ(taken->Level, 2);
    EXPECT_FLOAT_EQ(troops->Data[1].Amount, -0.5f) << "a fraction of a unit leaves as a whole one";
    auto spent = Troops({{"a", 0, 1}, {"b", 0, 2}});
    EXPECT_EQ(RegionTroops::SilentTakeUnit(*spent)->ArmyKey, "a");
    // With no units anywhere, the first entry still gives one and drops to -1, so callers must
    // expect amounts below zero.
    EXPECT_FLOAT_EQ(spent->Data[0].Amount, -1.0f);
    RegionArmyData empty;
    // Null is the answer for a list with no entries, so the result has to be checked before use.
    EXPECT_EQ(RegionTroops::SilentTakeUnit(empty), nullptr);
    // The total is a plain sum in which negative amounts count: 0 - 0.5 + 4 = 3.5.
    EXPECT_FLOAT_EQ(RegionTroops::Units(*troops), 3.5f);
}

TEST(RegionTroops, ASnapshotChangesWithoutTouchingTheRegion) {
    Region r("R");
    RegionTroops::Replace(r, Troops({{"inf", 2, 1}}));
    auto copy = RegionTroops::Snapshot(r);
    ASSERT_TRUE(copy);
    // A snapshot is a deep copy, so the region keeps its 2, whereas Of hands out the region's own
    // record.
    copy->Data[0].Amount = 9;
    EXPECT_EQ(Amounts(r), std::vector<float>{2});
    EXPECT_NE(copy, RegionTroops::Of(r));
    auto plain = RegionTroops::PlainStrength(35.5f);
    EXPECT_TRUE(plain->IsPlainStrength());
    EXPECT_FLOAT_EQ(plain->Data[0].Amount, 35.5f);
}

TEST(RegionBattleMark, TheMarkIsRuntimeOnlyAndAnnounced) {
    Region r("R");
    Events events(r);
    RegionBattleMark::Set(r);
    EXPECT_TRUE(RegionBattleMark::Has(r));
    EXPECT_EQ(r.MetaData()->count(RegionMetaData::Battle), 0u);
    RegionBattleMark::Clear(r);
    EXPECT_FALSE(RegionBattleMark::Has(r));
    // Set and Clear raise one event each, although the mark never enters the saved dictionary.
    EXPECT_EQ(events.count, 2);
}

TEST(RegionTypes, TheTypeIsDecidedByTheValuesTypeAndSaved) {
    Region r("R");
    EXPECT_EQ(RegionTypes::Of(r), nullptr);
    RegionTypes::SetFactory(r);
    EXPECT_TRUE(RegionTypes::IsFactory(r));
    EXPECT_FALSE(RegionTypes::IsEconomic(r));
    EXPECT_EQ(RegionTypes::Of(r)->RegionType(), "FactoryRegionType");
    EXPECT_EQ(r.MetaData()->count(RegionMetaData::Type), 1u);
    // The type is a single entry, so setting another one replaces it and needs no removal first.
    RegionTypes::SetEconomic(r);
    EXPECT_TRUE(RegionTypes::IsEconomic(r));
    // A value of a foreign type under the type key reads as no type, and SetFactory can simply
    // overwrite it.
    r.AddMetaData(RegionMetaData::Type, std::make_shared<RebellionData>(), false);
    EXPECT_EQ(RegionTypes::Of(r), nullptr);
    EXPECT_FALSE(RegionTypes::IsFactory(r));
    RegionTypes::SetFactory(r);
    RegionTypes::Remove(r);
    EXPECT_EQ(RegionTypes::Of(r), nullptr);
}

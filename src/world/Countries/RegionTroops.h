#pragma once
// The one typed door to a region's troops, the RegionArmyData under RegionMetaData::Army.
// A value of another type under the key counts as no troops. Replace and Remove go
// through the region's metadata calls and so raise its change event; the Silent changes
// alter the record in place without one, as battles and army gates do (the record is
// shared with the region's save record, which writes it with its next write). Power goes
// through the army table: UnitLoader::GetArmyPower.
#include <memory>

#include "world/Countries/IRegion.h"

class RegionTroops {
public:
    // Queries
    // The region's record itself (changes reach the region), or null.
    static std::shared_ptr<RegionArmyData> Of(const IRegion& region);
    static std::shared_ptr<RegionArmyData> Of(const MetaDataValue& value);
    // The record under Army in a metadata dictionary, or null.
    static std::shared_ptr<RegionArmyData> Of(const MetaDataDictionary& metadata);
    static bool Has(const IRegion& region) { return Of(region) != nullptr; }
    // Units, not power: the sum of the entries' amounts. 0 without troops.
    static float Units(const IRegion& region);
    static float Units(const RegionArmyData& troops);
    // Some entry still holds units (an amount above 0).
    static bool HasUnits(const IRegion& region);
    // A copy that changes without touching the region's record; null without troops.
    static std::shared_ptr<RegionArmyData> Snapshot(const IRegion& region);
    // The strength the region was authored with (IRegion::ArmyPower), not its troops' power.
    static int BasePower(const IRegion& region) { return region.ArmyPower(); }
    // A new record of one "ENEMY" entry: a plain strength whose amount is the power itself.
    static std::shared_ptr<RegionArmyData> PlainStrength(float power);

    // Changes that raise the region's change event
    static void Replace(IRegion& region, std::shared_ptr<RegionArmyData> troops, bool runtimeOnly = false);
    static void Remove(IRegion& region);

    // Changes in place, without an event
    // Power taken from the last entry with units (never below 0); returns its new amount,
    // 0 when no entry has units.
    static float SilentDamage(IRegion& region, float power);
    // Power added to the last entry with units; returns its new amount, 0 when no entry has units.
    static float SilentReinforce(IRegion& region, float power);
    // One unit out of the first entry with units, or out of the first entry when none has
    // any (it goes below 0); the entry it came from, null for an empty record.
    static const RegionArmyElementData* SilentTakeUnit(RegionArmyData& troops);
    // Every entry's amount becomes `amount`.
    static void SilentSetAmounts(RegionArmyData& troops, float amount);
};

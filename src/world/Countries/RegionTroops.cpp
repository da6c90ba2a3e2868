/*
 * Reads and changes the troop record kept under RegionMetaData::Army. Replace and Remove go
 * through the region's metadata methods and so raise its change event; the Silent methods edit the
 * record in place and raise none. Records are shared by pointer, so other holders see a silent
 * edit, while a copy from Snapshot is not reached by it.
 */
#include "world/Countries/RegionTroops.h"

#include <algorithm>

namespace {
// Searches from the back, so damage and reinforcement fall on the last entry with a positive
// amount, while SilentTakeUnit starts from the front.
RegionArmyElementData* LastWithUnits(RegionArmyData* troops) {
    if (!troops) return nullptr;
    auto it = std::find_if(troops->Data.rbegin(), troops->Data.rend(), [](const RegionArmyElementData& e) { return e.Amount > 0; });
    return it == troops->Data.rend() ? nullptr : &*it;
}
}  // namespace

std::shared_ptr<RegionArmyData> RegionTroops::Of(const MetaDataValue& value) { return std::dynamic_pointer_cast<RegionArmyData>(value); }

std::shared_ptr<RegionArmyData> RegionTroops::Of(const IRegion& region) { return Of(region.GetMetaData(RegionMetaData::Army)); }

std::shared_ptr<RegionArmyData> RegionTroops::Of(const MetaDataDictionary& metadata) {
    auto it = metadata.find(RegionMetaData::Army);
    return it == metadata.end() ? nullptr : Of(it->second);
}

float RegionTroops::Units(const RegionArmyData& troops) {
    float sum = 0;
    for (const auto& e : troops.Data) sum += e.Amount;
    return sum;
}

float RegionTroops::Units(const IRegion& region) {
    auto troops = Of(region);
    return troops ? Units(*troops) : 0.0f;
}

bool RegionTroops::HasUnits(const IRegion& region) { return LastWithUnits(Of(region).get()) != nullptr; }

std::shared_ptr<RegionArmyData> RegionTroops::Snapshot(const IRegion& region) {
    auto troops = Of(region);
    return troops ? RegionArmyData::CopyFrom(*troops) : nullptr;
}

std::shared_ptr<RegionArmyData> RegionTroops::PlainStrength(float power) {
    auto troops = std::make_shared<RegionArmyData>();
    troops->Data.emplace_back(RegionArmyData::EnemyKey, power, 0);
    return troops;
}

void RegionTroops::Replace(IRegion& region, std::shared_ptr<RegionArmyData> troops, bool runtimeOnly) {
    region.AddMetaData(RegionMetaData::Army, std::move(troops), runtimeOnly);
}

void RegionTroops::Remove(IRegion& region) { region.RemoveMetaData(RegionMetaData::Army); }

float RegionTroops::SilentDamage(IRegion& region, float power) {
    // The temporary shared_ptr ends with this line, yet entry stays valid while the region's
    // dictionary holds the record.
    RegionArmyElementData* entry = LastWithUnits(Of(region).get());
    if (!entry) return 0.0f;
    // Excess power is not carried to other entries: amounts 5 and 3 hit with 4 become 5 and 0, and
    // 0 is returned although 5 units remain.
    entry->Amount = std::max(0.0f, entry->Amount - power);
    return entry->Amount;
}

float RegionTroops::SilentReinforce(IRegion& region, float power) {
    RegionArmyElementData* entry = LastWithUnits(Of(region).get());
    // Without a positive entry nothing is added, so an emptied region needs Replace to get troops
    // again.
    if (!entry) return 0.0f;
    entry->Amount += power;
    return entry->Amount;
}

const RegionArmyElementData* RegionTroops::SilentTakeUnit(RegionArmyData& troops) {
    if (troops.Data.empty()) return nullptr;
    auto it = std::find_if(troops.Data.begin(), troops.Data.end(), [](const RegionArmyElementData& e) { return e.Amount > 0; });
    RegionArmyElementData& entry = it != troops.Data.end() ? *it : troops.Data.front();
    entry.Amount -= 1.0f;
    // Points into troops.Data, so it must not be used after that vector grows or is cleared.
    return &entry;
}

void RegionTroops::SilentSetAmounts(RegionArmyData& troops, float amount) {
    // The amount is not split among the entries: three entries set to 2 sum to 6 in Units.
    for (auto& e : troops.Data) e.Amount = amount;
}

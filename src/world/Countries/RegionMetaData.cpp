/*
 * Copies a troop record entry by entry, so changing amounts in the copy leaves the source
 * untouched.
 */
#include "world/Countries/RegionMetaData.h"

std::shared_ptr<RegionArmyData> RegionArmyData::CopyFrom(const RegionArmyData& armyData) {
    auto copy = std::make_shared<RegionArmyData>();
    copy->Data.reserve(armyData.Data.size());
    for (const auto& e : armyData.Data) copy->Data.push_back(RegionArmyElementData::CopyFrom(e));
    return copy;
}

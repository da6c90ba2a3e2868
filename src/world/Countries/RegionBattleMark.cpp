/*
 * Writes the battle mark as a runtime entry; Has tests that the entry exists, not its number.
 */
#include "world/Countries/RegionBattleMark.h"

void RegionBattleMark::Set(IRegion& region) { region.AddMetaData(RegionMetaData::Battle, std::make_shared<IntMetaData>(1), true); }

#pragma once
// The one door to a region's battle mark: the runtime-only RegionMetaData::Battle (the
// int 1), present while the region is the target of a fighting route; never saved.
// Setting and clearing raise the region's change event.
#include "world/Countries/IRegion.h"

class RegionBattleMark {
public:
    static bool Has(const IRegion& region) { return region.GetMetaData(RegionMetaData::Battle) != nullptr; }
    static void Set(IRegion& region);
    static void Clear(IRegion& region) { region.RemoveMetaData(RegionMetaData::Battle); }
};

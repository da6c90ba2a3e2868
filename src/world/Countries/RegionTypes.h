#pragma once
// The one door to a region's type, the persisted RegionMetaData::Type: a factory region
// grows troops, an economic one earns income. Readers decide by the value's type, never
// by its text; a value of another type counts as no type. Changes raise the region's
// change event.
#include "world/Countries/IRegion.h"

class RegionTypes {
public:
    // The stored type, or null.
    static const IRegionType* Of(const IRegion& region);
    static const IRegionType* Of(const MetaDataValue& value);
    static bool IsFactory(const IRegion& region) { return IsFactory(region.GetMetaData(RegionMetaData::Type)); }
    static bool IsEconomic(const IRegion& region) { return IsEconomic(region.GetMetaData(RegionMetaData::Type)); }
    static bool IsFactory(const MetaDataValue& value);
    static bool IsEconomic(const MetaDataValue& value);

    static void SetFactory(IRegion& region);
    static void SetEconomic(IRegion& region);
    static void Remove(IRegion& region) { region.RemoveMetaData(RegionMetaData::Type); }
};

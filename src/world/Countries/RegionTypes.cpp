/*
 * Tells a region's type by casting the stored metadata value, so a null value and a value of an
 * unrelated class both give null or false. Each setter stores a new type object under the key the
 * readers look up.
 */
#include "world/Countries/RegionTypes.h"

const IRegionType* RegionTypes::Of(const MetaDataValue& value) { return dynamic_cast<const IRegionType*>(value.get()); }

const IRegionType* RegionTypes::Of(const IRegion& region) { return Of(region.GetMetaData(RegionMetaData::Type)); }

bool RegionTypes::IsFactory(const MetaDataValue& value) { return dynamic_cast<const FactoryRegionType*>(value.get()) != nullptr; }

bool RegionTypes::IsEconomic(const MetaDataValue& value) { return dynamic_cast<const EconomicRegionType*>(value.get()) != nullptr; }

void RegionTypes::SetFactory(IRegion& region) { region.AddMetaData(RegionMetaData::Type, std::make_shared<FactoryRegionType>(), false); }

void RegionTypes::SetEconomic(IRegion& region) { region.AddMetaData(RegionMetaData::Type, std::make_shared<EconomicRegionType>(), false); }

#pragma once
// How region metadata is written to the save file. Every value carries one tag of a
// closed set ("RegionArmyData", "FactoryRegionType", "EconomicRegionType",
// "RebellionData", "Int"); nothing is created from a class name found in a file.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "world/Countries/RegionMetaData.h"

class MetaDataCodec {
public:
    // {"<key number>": {"$t": tag, ...}}; values of other types are left out.
    static Engine::Json Write(const MetaDataDictionary& metadata);
    // Unknown tags, bad keys and malformed values are skipped with a warning.
    static std::shared_ptr<MetaDataDictionary> Read(const Engine::Json& json);
};

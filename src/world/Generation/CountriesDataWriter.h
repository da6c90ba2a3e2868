#pragma once
// Writes what the generators made back into the authored country data: every region's
// base army power, armies and buildings, taken from the live regions by key. Everything
// else of the file stays as it is, member order included, so regeneration is byte-stable.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "world/Countries/IRegion.h"

namespace TQ::Gameplay::Planet {

class CountriesDataWriter {
public:
    using OrderedJson = nlohmann::ordered_json;

    // The new file text (one line and a line break); throws when a region of the file has no live region.
    static std::string Write(const std::string& countriesData, const std::vector<std::shared_ptr<IRegion>>& regions);
    static OrderedJson ArmyJson(const IArmy& army);
    // Placement values rounded to five decimals, like the rest of the file.
    static OrderedJson BuildingJson(const IBuilding& building);
};

}  // namespace TQ::Gameplay::Planet

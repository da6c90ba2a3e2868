#pragma once
// Reads admin-1 units from a GeoJSON FeatureCollection.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MapData.h"

namespace MapGen {

class SourceLoader {
public:
    // Rings are cleaned (closing point and repeated points dropped, orientation made
    // shell counter-clockwise), and points a hair west of -180 are put on +180 so
    // both sides of the antimeridian share their cut (not for units at the pole).
    static std::vector<SourceUnit> FromJson(const nlohmann::json& collection);
    static std::vector<SourceUnit> FromFile(const std::filesystem::path& path);
};

}  // namespace MapGen

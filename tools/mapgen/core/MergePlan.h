#pragma once
// Which admin-1 units make up each playable region, per country.
#include <map>
#include <string>
#include <vector>

#include "MapData.h"
#include "Topology.h"

namespace MapGen {

struct MergeSettings {
    double divisor = 10;                       // cap = clamp(round(cbrt(area km2) / divisor), 1, 50)
    std::map<std::string, int> capOverrides;   // country key -> cap
    std::map<std::string, std::string> keyRenames;  // planned key -> the key the game uses
};

struct PlannedRegion {
    std::string key;
    std::string country;
    std::vector<int> members;  // unit indices, sorted
    int nameUnit = -1;         // unit whose names the region takes, -1 for a parent group
    std::string parentName;    // the parent's name for a parent group
    double areaKm2 = 0;
};

class MergePlan {
public:
    // Unit keys: the ISO 3166-2 code where it is well formed and unique, else the
    // adm1_code made file-name safe.
    static std::vector<std::string> UnitKeys(const std::vector<SourceUnit>& units);
    static int Cap(double areaKm2, const std::string& country, const MergeSettings& settings);

    // countryOf[u] is the unit's country key ("" leaves the unit out).
    static std::vector<PlannedRegion> Plan(const std::vector<SourceUnit>& units, const std::vector<std::string>& countryOf,
                                           const std::vector<double>& areaKm2, const Topology& topology,
                                           const MergeSettings& settings);
};

}  // namespace MapGen

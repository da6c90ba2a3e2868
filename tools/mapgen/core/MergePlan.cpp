/*
 * Turns the admin-1 units of each country into at most a capped number of regions. Plan first
 * makes one group per unit, then merges groups by their named parent if that does not go below the
 * cap, and last folds the smallest group into a neighbour until the cap is met. UnitKeys and Cap
 * supply the names and the limit it works with. Ties are settled by key, so the choices do not
 * hang on the order of the units.
 */
#include "MergePlan.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include <glm/geometric.hpp>

namespace MapGen {
namespace {

// Two capital letters, a hyphen, then one to three capitals or digits: "AB-12" passes, "AB-12~"
// and "ab-12" do not. The pattern is static, so it is compiled once.
bool WellFormedIso(const std::string& code) {
    static const std::regex pattern("^[A-Z]{2}-[A-Z0-9]{1,3}$");
    return std::regex_match(code, pattern);
}

// Characters other than letters, digits and - . _ + are dropped, and + turns into a hyphen: "AB+1
// ?" becomes "AB-1".
std::string SafeKey(const std::string& code) {
    std::string out;
    for (char c : code) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_') out += c;
        else if (c == '+') out += '-';
    }
    return out;
}

// A run of other ASCII characters becomes one underscore, and none is left at either end: " New
// South-Wales." gives "NEW_SOUTH_WALES". A name wholly outside ASCII gives an empty string.
std::string Slug(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) continue;  // letters outside ASCII are left out
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// A region while it is being merged. members is never empty, since members[0] is read to find the
// parent; centre is a unit vector (or zero), and nameUnit is -1 when parentName supplies the name.
struct Group {
    std::string key;
    std::vector<int> members;
    int nameUnit;
    std::string parentName;
    double area;
    glm::dvec3 centre;
};

}  // namespace

std::vector<std::string> MergePlan::UnitKeys(const std::vector<SourceUnit>& units) {
    std::map<std::string, int> isoCount;
    // Counting comes before choosing, so when two units share a code both fall back to their
    // adm1Code, not just the second.
    for (const auto& u : units) ++isoCount[u.iso3166_2];
    std::vector<std::string> keys;
    for (const auto& u : units)
        keys.push_back(WellFormedIso(u.iso3166_2) && isoCount[u.iso3166_2] == 1 ? u.iso3166_2 : SafeKey(u.adm1Code));
    return keys;
}

int MergePlan::Cap(double areaKm2, const std::string& country, const MergeSettings& settings) {
    // An override is returned as it stands; the 1 to 50 clamp covers only the computed cap.
    if (auto it = settings.capOverrides.find(country); it != settings.capOverrides.end()) return it->second;
    // 1,000,000 km2 with divisor 10 gives cbrt 100 / 10 = 10 regions; 100 km2 gives 0.46, which
    // rounds to 0 and is clamped to 1.
    const long cap = std::lround(std::cbrt(areaKm2) / settings.divisor);
    return static_cast<int>(std::clamp(cap, 1L, 50L));
}

std::vector<PlannedRegion> MergePlan::Plan(const std::vector<SourceUnit>& units, const std::vector<std::string>& countryOf,
                                           const std::vector<double>& areaKm2, const Topology& topology,
                                           const MergeSettings& settings) {
    const auto unitKeys = UnitKeys(units);
    // Holds the keys of all countries' units, so that a parent's code can be refused if a unit
    // already has it.
    std::set<std::string> allUnitKeys(unitKeys.begin(), unitKeys.end());
    std::map<std::string, std::vector<int>> byCountry;
    for (int u = 0; u < static_cast<int>(units.size()); ++u)
        if (!countryOf[u].empty()) byCountry[countryOf[u]].push_back(u);

    // Area-weighted centre of a unit, for islands that share no border.
    auto unitCentre = [&](int u) {
        // Each corner of a polygon's first ring adds one unit vector, which works across the 180
        // degree meridian where averaging longitudes would not. A sum of zero length is returned
        // as it is, to avoid dividing by zero.
        glm::dvec3 c(0.0);
        for (const auto& polygon : units[u].polygons)
            for (auto p : polygon[0]) c += UnitVector(p);
        const double l = glm::length(c);
        return l > 0 ? c / l : c;
    };

    std::vector<PlannedRegion> out;
    for (auto& [country, members] : byCountry) {
        std::sort(members.begin(), members.end(), [&](int a, int b) { return unitKeys[a] < unitKeys[b]; });
        std::vector<Group> groups;
        double countryArea = 0;
        for (int u : members) {
            groups.push_back({unitKeys[u], {u}, u, {}, areaKm2[u], unitCentre(u)});
            countryArea += areaKm2[u];
        }
        const int cap = Cap(countryArea, country, settings);

        // Named parents first, when that still leaves at least cap regions.
        if (static_cast<int>(groups.size()) > cap) {
            std::map<std::string, std::vector<int>> parents;  // parent name -> group indices
            // Units without a parent name; each stays a group of its own in this step.
            int loose = 0;
            for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
                const auto& u = units[groups[g].members[0]];
                if (u.region.empty()) ++loose;
                else parents[u.region].push_back(g);
            }
            const int grouped = static_cast<int>(parents.size()) + loose;
            // With 40 units, 12 parents and 3 loose units the step would leave 15 groups: it runs
            // for a cap of 10 and is skipped for a cap of 20. It is also skipped when it would
            // merge nothing.
            if (!parents.empty() && grouped >= cap && grouped < static_cast<int>(groups.size())) {
                std::vector<Group> next;
                std::map<std::string, int> codeUse;
                // A parent's code is read from its first unit. Two parents with the same code both
                // lose it, as the key must be unique.
                for (auto& [name, list] : parents) ++codeUse[units[groups[list[0]].members[0]].regionCode];
                for (auto& [name, list] : parents) {
                    Group merged{{}, {}, -1, name, 0, glm::dvec3(0.0)};
                    for (int g : list) {
                        merged.members.insert(merged.members.end(), groups[g].members.begin(), groups[g].members.end());
                        merged.area += groups[g].area;
                        merged.centre += groups[g].centre * groups[g].area;
                    }
                    // The sum is weighted by area and so has to be brought back to unit length
                    // before centres are compared by distance.
                    if (glm::length(merged.centre) > 0) merged.centre = glm::normalize(merged.centre);
                    const std::string code = units[groups[list[0]].members[0]].regionCode;
                    // The country test holds only when the country key equals the code's first two
                    // letters. A refused code is replaced by the country and the slugged name,
                    // such as "AB-NORTH_COAST".
                    const bool codeOk = WellFormedIso(code) && code.compare(0, 2, country) == 0 && codeUse[code] == 1 &&
                                        !allUnitKeys.count(code);
                    merged.key = codeOk ? code : country + "-" + Slug(name);
                    if (list.size() == 1) {
                        // A parent of one unit keeps the unit's own key and names.
                        merged.key = groups[list[0]].key;
                        merged.nameUnit = groups[list[0]].nameUnit;
                        merged.parentName.clear();
                    }
                    next.push_back(std::move(merged));
                }
                for (auto& g : groups)
                    if (units[g.members[0]].region.empty()) next.push_back(g);
                groups = std::move(next);
            }
        }

        // Then the smallest region joins the neighbour it shares most border with.
        std::vector<int> groupOf(units.size(), -1);
        // Maps a unit to its group's current index. Units of other countries keep -1, which is how
        // the border loop below skips them.
        auto rebuildIndex = [&] {
            for (int g = 0; g < static_cast<int>(groups.size()); ++g)
                for (int u : groups[g].members) groupOf[u] = g;
        };
        rebuildIndex();
        // Each pass removes exactly one group.
        while (static_cast<int>(groups.size()) > cap) {
            int smallest = 0;
            for (int g = 1; g < static_cast<int>(groups.size()); ++g)
                if (groups[g].area < groups[smallest].area ||
                    (groups[g].area == groups[smallest].area && groups[g].key < groups[smallest].key))
                    smallest = g;
            std::map<int, double> shared;
            for (const auto& [pair, km] : topology.adjacency) {
                const int a = groupOf[pair.first], b = groupOf[pair.second];
                if (a < 0 || b < 0 || a == b) continue;
                if (a == smallest && countryOf[pair.second] == country) shared[b] += km;
                if (b == smallest && countryOf[pair.first] == country) shared[a] += km;
            }
            int target = -1;
            double best = -1;
            // best starts below any length, so the first neighbour is taken before groups[target]
            // is read with a target of -1.
            for (auto [g, km] : shared)
                if (km > best || (km == best && groups[g].key < groups[target].key)) best = km, target = g;
            // No shared border, as with an island: the group whose centre is nearest in a straight
            // line is used instead.
            if (target < 0) {
                double bestDistance = 1e300;
                for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
                    if (g == smallest) continue;
                    const double d = glm::length(groups[g].centre - groups[smallest].centre);
                    if (d < bestDistance || (d == bestDistance && groups[g].key < groups[target].key))
                        bestDistance = d, target = g;
                }
            }
            Group& into = groups[target];
            Group& from = groups[smallest];
            if (from.area > into.area) {
                std::swap(into.key, from.key);
                std::swap(into.nameUnit, from.nameUnit);
                std::swap(into.parentName, from.parentName);
            }
            into.members.insert(into.members.end(), from.members.begin(), from.members.end());
            // Has to run before the area is added up, because it needs the old area as weight:
            // areas 30 and 10 weigh the centres 3 to 1.
            into.centre = into.centre * into.area + from.centre * from.area;
            into.area += from.area;
            if (glm::length(into.centre) > 0) into.centre = glm::normalize(into.centre);
            // Erasing shifts every later group down by one and leaves into and from unusable, so
            // the index is rebuilt before the next pass.
            groups.erase(groups.begin() + smallest);
            std::fill(groupOf.begin(), groupOf.end(), -1);
            rebuildIndex();
        }

        // Renaming waits until merging is done, so ties above compare planned keys, and comes
        // before the sort, so the output follows the final keys.
        for (auto& g : groups)
            if (auto it = settings.keyRenames.find(g.key); it != settings.keyRenames.end()) g.key = it->second;
        std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.key < b.key; });
        for (auto& g : groups) {
            std::sort(g.members.begin(), g.members.end());
            out.push_back({g.key, country, g.members, g.nameUnit, g.parentName, g.area});
        }
    }
    return out;
}

}  // namespace MapGen

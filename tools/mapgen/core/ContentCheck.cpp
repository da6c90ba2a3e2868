/*
 * Reads the data files, meshes and images of a generated planet and collects faults as lines in a
 * ContentReport. Run first gathers keys, names and middle positions in data order; that order is
 * the index shared by regionKeys, regionCountry, middles, the meshes of a level and the hits of
 * its PickIndex. It then tests picks, capitals and borders on the meshes, and ends with palettes,
 * flags, localization and country lists. ReadJson turns a missing or unparsable file into an error
 * line, but a key absent from parsed JSON makes at() throw out of Run.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <tuple>
#include <unordered_map>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "MeshQueries.h"
#include "PngInfo.h"
#include "engine/assets/MeshFile.h"

namespace fs = std::filesystem;

namespace MapGen {
namespace {

// Detail levels checked, LOD0 and LOD1. The capital figures print both by fixed index, so a change
// here has to reach that text too.
constexpr int Levels = 2;

// An empty result has already been reported, so callers just skip the checks that need the file.
std::optional<nlohmann::json> ReadJson(const fs::path& path, ContentReport& report) {
    std::ifstream in(path);
    if (!in) {
        report.errors.push_back("missing " + path.string());
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        report.errors.push_back("malformed " + path.string() + ": " + e.what());
        return std::nullopt;
    }
}


// Same axes as UnitVector in MapData.h, scaled to the planet radius of 5: longitude 0, latitude 0
// gives (0, 0, 5), and longitude 90 gives (5, 0, 0).
glm::dvec3 PointAt(double lonDeg, double latDeg) {
    const double lon = lonDeg * std::numbers::pi / 180, lat = latDeg * std::numbers::pi / 180;
    return glm::dvec3(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)) * 5.0;
}

double SegmentDistance(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b) {
    const glm::dvec3 ab = b - a;
    const double len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point between a and b; a segment of zero length takes t = 0 and
    // so measures the distance to a.
    const double t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return glm::length(p - (a + ab * t));
}

// A border point of one region that lies on another region's border must be one of
// that region's border points too: shared borders carry identical vertices.
void CheckSharedBorders(const std::vector<std::string>& keys, const std::vector<Engine::MeshData>& meshes, int level,
                        ContentReport& report) {
    // Both are in planet units, where the radius is 5: cell is the side of a grid cube, near the
    // distance at which a point counts as lying on an edge.
    constexpr double cell = 0.05, near = 1e-6;
    struct EdgeRef {
        int region;
        glm::vec3 a, b;
    };
    // Maps a grid cube to the indices in edges of the border edges that may pass through it, so a
    // point is compared with a few edges instead of all of them.
    std::unordered_map<Key3, std::vector<int>, Key3Hash> grid;
    std::vector<EdgeRef> edges;
    std::vector<std::vector<glm::vec3>> borderPoints(meshes.size());
    // Floors to a signed cell number and stores it as unsigned for the key: -0.01 gives cell -1,
    // kept as 4294967295. The loops below cast back to signed, since a range from -1 to 0 would
    // otherwise start above its end and run zero times.
    auto cellOf = [&](double v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(v / cell))); };
    for (int r = 0; r < static_cast<int>(meshes.size()); ++r) {
        // A border vertex belongs to more than one edge; the set keeps each index once, so a point
        // is tested once per region.
        std::set<std::uint32_t> pts;
        for (auto [a, b] : BoundaryEdges(meshes[r])) {
            const glm::vec3 pa = meshes[r].Vertices[a], pb = meshes[r].Vertices[b];
            pts.insert(a);
            pts.insert(b);
            const int id = static_cast<int>(edges.size());
            edges.push_back({r, pa, pb});
            // The box is widened by near, so an edge is also filed in a neighbouring cube that it
            // almost touches. That is why the lookup below can make do with the point's own cube.
            const glm::vec3 lo = glm::min(pa, pb) - float(near), hi = glm::max(pa, pb) + float(near);
            for (auto x = std::int32_t(cellOf(lo.x)); x <= std::int32_t(cellOf(hi.x)); ++x)
                for (auto y = std::int32_t(cellOf(lo.y)); y <= std::int32_t(cellOf(hi.y)); ++y)
                    for (auto z = std::int32_t(cellOf(lo.z)); z <= std::int32_t(cellOf(hi.z)); ++z)
                        grid[{std::uint32_t(x), std::uint32_t(y), std::uint32_t(z)}].push_back(id);
        }
        for (auto i : pts) borderPoints[r].push_back(meshes[r].Vertices[i]);
    }
    int faults = 0;
    // Stores the first 20 texts but keeps counting, so 25 faults give 20 lines and a closing "5
    // more".
    auto fault = [&](const std::string& text) {
        if (++faults <= 20) report.errors.push_back(text);
    };
    for (int r = 0; r < static_cast<int>(meshes.size()); ++r)
        for (const auto& p : borderPoints[r]) {
            auto it = grid.find({cellOf(p.x), cellOf(p.y), cellOf(p.z)});
            if (it == grid.end()) continue;
            for (int id : it->second) {
                const auto& e = edges[id];
                // Skips the region's own edges, and edges that have this very point as an end,
                // which is how a properly shared border looks. The comparison is exact, so an end
                // that differs in the last bit does not count as shared and goes on to the
                // distance test.
                if (e.region == r || Bits(e.a) == Bits(p) || Bits(e.b) == Bits(p)) continue;
                // The message turns the point back into degrees: atan2(x, z) and asin(y / length)
                // undo PointAt, and 57.29578 is 180 / pi.
                if (SegmentDistance(glm::dvec3(p), glm::dvec3(e.a), glm::dvec3(e.b)) < near)
                    fault(fmt::format("LOD{}: border point of {} lies on the border of {} without being one of its points "
                                      "(lon {:.5f}, lat {:.5f})",
                                      level, keys[r], keys[e.region], std::atan2(p.x, p.z) * 57.29578,
                                      std::asin(p.y / glm::length(p)) * 57.29578));
            }
        }
    if (faults > 20) report.errors.push_back(fmt::format("LOD{}: {} more shared-border faults", level, faults - 20));
}

// No border point of one region lies inside another region's mesh: borders that were
// simplified apart, or coasts cut across a strait, would make regions overlap.
void CheckOverlaps(const std::vector<std::string>& keys, const std::vector<Engine::MeshData>& meshes, int level,
                   ContentReport& report) {
    // In a pair, first is the region whose border point was found and second the region it lies
    // in; both index keys.
    const auto pairs = FindOverlaps(meshes);
    for (std::size_t i = 0; i < pairs.size() && i < 20; ++i)
        report.errors.push_back(
            fmt::format("LOD{}: a border point of {} lies inside {}", level, keys[pairs[i].first], keys[pairs[i].second]));
    if (pairs.size() > 20) report.errors.push_back(fmt::format("LOD{}: {} more overlapping regions", level, pairs.size() - 20));
}

// Every country's capital is one of its regions and is the one the capital list gives
// (Capitals.json, written with the planet); every listed city inside its country's
// outline lands in that country at the fine level.
void CheckCapitals(const fs::path& root, const nlohmann::json& data, const std::vector<std::string>& regionKeys,
                   const std::vector<std::string>& regionCountry, const std::vector<PickIndex>& picks, ContentReport& report) {
    auto list = ReadJson(root / "Capitals.json", report);
    if (!list) return;
    std::map<std::string, std::string> expected;  // country -> capital region
    int inside = 0, total = 0;
    std::array<int, Levels> inCountry{}, insideInCountry{};
    for (const auto& c : list->at("capitals")) {
        const std::string country = c.at("country").get<std::string>(), key = c.at("regionKey").get<std::string>();
        const glm::dvec3 p = PointAt(c.at("lon").get<double>(), c.at("lat").get<double>());
        // Exactly 0 marks a city inside the outline. Cities farther out still count in the
        // figures, but missing their country is no error for them.
        const bool within = c.at("kmOutside").get<double>() == 0;
        ++total;
        inside += within;
        for (int level = 0; level < Levels; ++level) {
            // A negative hit means that no region was struck, so it has to be tested before it
            // indexes regionCountry.
            const int hit = picks[level].Pick(p);
            const bool ok = hit >= 0 && regionCountry[hit] == country;
            inCountry[level] += ok;
            insideInCountry[level] += ok && within;
            // Only the fine level raises an error; at LOD1 a miss just lowers the figure.
            if (level == 0 && within && !ok)
                report.errors.push_back(fmt::format("capital {} of {} picks {} at LOD0", c.at("city").get<std::string>(), country,
                                                    hit < 0 ? std::string("nothing") : regionKeys[hit]));
        }
        // A city listed under another country's code does not set the expected capital; such a
        // country needs an entry under fallbacks.
        if (c.at("listedCountry") == c.at("country")) expected[country] = key;
    }
    // Runs after the listed cities, so a fallback replaces a capital already noted for the same
    // country.
    for (const auto& f : list->at("fallbacks")) expected[f.at("country").get<std::string>()] = f.at("regionKey").get<std::string>();
    for (const auto& c : data.at("_countries")) {
        // A missing _capitalKey reads as an empty string and is then reported as not being one of
        // the regions.
        const std::string key = c.at("_countryKey").get<std::string>(), capital = c.value("_capitalKey", std::string());
        // A country without regions cannot have a capital among them, so it is left out of the
        // comparison.
        if (c.at("_countryRegions").empty()) continue;
        bool own = false;
        for (const auto& r : c.at("_countryRegions")) own = own || r.at("_regionKey") == capital;
        // The three tests go from the most basic fault to the most specific, so a country gets at
        // most one of these lines.
        if (!own) report.errors.push_back("capital of " + key + " is not one of its regions: \"" + capital + "\"");
        else if (!expected.count(key)) report.errors.push_back("capital of " + key + " is not in the capital list");
        else if (expected[key] != capital)
            report.errors.push_back(fmt::format("capital of {} is {}, the capital list says {}", key, capital, expected[key]));
    }
    report.figures.push_back(fmt::format("capitals: {} listed, {} inside their country's outline; in their country at LOD0 {} "
                                         "({} of those inside), at LOD1 {} ({}); {} countries take a fallback",
                                         total, inside, inCountry[0], insideInCountry[0], inCountry[1], insideInCountry[1],
                                         list->at("fallbacks").size()));
}

}  // namespace

std::string ContentReport::Text() const {
    std::string out = fmt::format("{} countries, {} regions (allowed {}..{})\n", countries, regions,
                                  ContentCheck::MinRegions, ContentCheck::MaxRegions);
    std::string row;
    for (std::size_t i = 0; i < countryLines.size(); ++i) {
        row += fmt::format("{:<14}", countryLines[i]);
        // A row is written out after eight entries or at the last one, so ten countries give a row
        // of eight and a row of two. Entries are padded to 14 characters to line up in columns.
        if (i % 8 == 7 || i + 1 == countryLines.size()) out += row + "\n", row.clear();
    }
    for (const auto& f : figures) out += f + "\n";
    for (const auto& e : errors) out += "ERROR " + e + "\n";
    out += Passed() ? "planet check passed\n" : fmt::format("planet check FAILED with {} errors\n", errors.size());
    return out;
}

// Gives up early only when CountriesData.json cannot be read, as the later checks depend on its
// keys. Other faults are added to the report and the checks go on, so one run shows as many as it
// can.
ContentReport ContentCheck::Run(const fs::path& assets, const std::string& planet, const std::vector<std::string>& locales) {
    ContentReport report;
    const fs::path root = assets / "Planets" / planet;
    auto data = ReadJson(root / "LOD0" / "CountriesData.json", report);
    if (!data) return report;

    std::vector<std::string> countryKeys, countryNames, regionKeys, regionNames;
    std::vector<glm::dvec3> middles;
    std::vector<std::string> regionCountry;
    // Holds country and region keys together, so a region key equal to a country key is a
    // duplicate as well. The void list at the end is looked up in this same set.
    std::set<std::string> seen;
    for (const auto& c : data->at("_countries")) {
        const std::string key = c.at("_countryKey").get<std::string>();
        countryKeys.push_back(key);
        countryNames.push_back(c.at("_countryName").get<std::string>());
        if (!seen.insert(key).second) report.errors.push_back("duplicate country key " + key);
        int count = 0;
        for (const auto& r : c.at("_countryRegions")) {
            const std::string rk = r.at("_regionKey").get<std::string>();
            if (!seen.insert(rk).second) report.errors.push_back("duplicate key " + rk);
            regionKeys.push_back(rk);
            regionCountry.push_back(key);
            regionNames.push_back(r.at("_regionName").get<std::string>());
            const auto& m = r.at("_middlePosition");
            middles.push_back({m.at("x").get<double>(), m.at("y").get<double>(), m.at("z").get<double>()});
            ++count;
        }
        report.countryLines.push_back(fmt::format("{} {}", key, count));
    }
    report.countries = static_cast<int>(countryKeys.size());
    report.regions = static_cast<int>(regionKeys.size());
    if (report.regions < MinRegions || report.regions > MaxRegions)
        report.errors.push_back(fmt::format("{} regions, outside {}..{}", report.regions, MinRegions, MaxRegions));

    std::array<std::vector<Engine::MeshData>, Levels> meshes;
    for (int level = 0; level < Levels; ++level) {
        const fs::path dir = root / fmt::format("LOD{}", level);
        std::string why;
        // The planet mesh is read just to learn whether it loads; its contents are not used.
        if (!Engine::MeshFile::Read(dir / "Planet.mesh", &why)) report.errors.push_back(fmt::format("LOD{} planet mesh: {}", level, why));
        std::set<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir / "Borders", std::filesystem::directory_options::none))
            files.insert(entry.path().stem().string());
        for (const auto& key : regionKeys) {
            auto mesh = Engine::MeshFile::Read(dir / "Borders" / (key + ".mesh"), &why);
            if (!mesh || mesh->Indices.empty()) {
                report.errors.push_back(fmt::format("LOD{}: no usable mesh for {} ({})", level, key, mesh ? "empty" : why));
                // An empty mesh holds the place of an unusable one. Without it the following
                // meshes would move down by one and picks would name the wrong regions.
                meshes[level].emplace_back();
                continue;
            }
            files.erase(key);
            meshes[level].push_back(std::move(*mesh));
        }
        for (const auto& stray : files) report.errors.push_back(fmt::format("LOD{}: mesh {} names no region", level, stray));
    }

    // Picks go as in the game: the nearest hit of a ray from outside, over all regions.
    std::vector<PickIndex> picks;
    // One index per level, in level order, so picks[level] answers for meshes[level].
    for (int level = 0; level < Levels; ++level) picks.emplace_back(meshes[level]);
    for (std::size_t r = 0; r < regionKeys.size(); ++r) {
        const auto& m = middles[r];
        // Guards the pick: a NaN or a point near the centre gives no usable direction. A length
        // below 1 is far from the surface, which lies at about 5.
        if (std::isnan(m.x) || std::isnan(m.y) || std::isnan(m.z) || glm::length(m) < 1) {
            report.errors.push_back("middle position of " + regionKeys[r] + " is not on the planet");
            continue;
        }
        for (int level = 0; level < Levels; ++level) {
            double d = 0;
            const int hit = picks[level].Pick(m, &d);
            if (hit != static_cast<int>(r))
                report.errors.push_back(fmt::format("middle position of {} picks {} at LOD{}", regionKeys[r],
                                                    hit < 0 ? std::string("nothing") : regionKeys[hit], level));
            else if (level == 0 && std::abs(d - glm::length(m)) > 1e-3)
                report.errors.push_back("middle position of " + regionKeys[r] + " is off its surface");
        }
    }
    // No neighbour reaches into a region: the middle of each of its triangles picks it, for
    // triangles whose middle lies at least 30 m inside (slivers along a border are left out).
    for (int level = 0; level < Levels; ++level) {
        int faults = 0;
        for (int r = 0; r < static_cast<int>(regionKeys.size()); ++r) {
            const auto& mesh = meshes[level][r];
            for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
                const glm::dvec3 a(mesh.Vertices[mesh.Indices[t]]), b(mesh.Vertices[mesh.Indices[t + 1]]),
                    c(mesh.Vertices[mesh.Indices[t + 2]]);
                const double longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
                // The cross product's length is twice the area, and divided by the longest side it
                // gives the lowest height of the triangle. The factor 6371 / 5.01 turns planet
                // units into km.
                const double lowestKm = glm::length(glm::cross(b - a, c - a)) / longest * 6371.0 / 5.01;
                // The centroid lies a third of the height above a side, so a lowest height of 0.09
                // km puts it 0.03 km, or 30 m, from the longest side, which is the nearest one.
                if (lowestKm < 0.09) continue;
                const int hit = picks[level].Pick((a + b + c) / 3.0);
                // The count goes up only when the pick is wrong, because && stops before ++faults
                // on a correct hit.
                if (hit != r && ++faults <= 20)
                    report.errors.push_back(fmt::format("LOD{}: {} reaches into {}", level,
                                                        hit < 0 ? std::string("nothing") : regionKeys[hit], regionKeys[r]));
            }
        }
        if (faults > 20) report.errors.push_back(fmt::format("LOD{}: {} more triangles reached into", level, faults - 20));
    }
    CheckCapitals(root, *data, regionKeys, regionCountry, picks, report);
    for (int level = 0; level < Levels; ++level) {
        CheckSharedBorders(regionKeys, meshes[level], level, report);
        CheckOverlaps(regionKeys, meshes[level], level, report);
    }

    // The country palette needs one pixel column per country, so adding a country without
    // redrawing it fails here. For the regions palette below, being readable is enough.
    const auto palette = PngInfo::Read(root / "LOD0" / "Materials" / "country_palette.png");
    if (!palette) report.errors.push_back("country palette missing");
    else if (palette->width != report.countries)
        report.errors.push_back(fmt::format("country palette is {} wide for {} countries", palette->width, report.countries));
    if (!PngInfo::Read(root / "LOD0" / "Materials" / "regions_palette.png")) report.errors.push_back("regions palette missing");
    for (const auto& key : countryKeys)
        if (!PngInfo::Read(root / "Flags" / (key + ".png"))) report.errors.push_back("no flag for " + key);

    // Names are looked up in square brackets, so a country named Germany needs the key
    // "[Germany]". If one of the two files cannot be read, ReadJson reports that once and its
    // names are not checked.
    for (const auto& loc : locales) {
        const fs::path dir = assets / "Localization" / loc;
        auto countries = ReadJson(dir / "Country Localization.json", report);
        auto regions = ReadJson(dir / "Region Localization.json", report);
        if (countries)
            for (const auto& n : countryNames)
                if (!countries->contains("[" + n + "]")) report.errors.push_back(loc + ": no country name for " + n);
        if (regions)
            for (const auto& n : regionNames)
                if (!regions->contains("[" + n + "]")) report.errors.push_back(loc + ": no region name for " + n);
    }

    const fs::path settings = assets / "CountrySettings";
    if (auto black = ReadJson(settings / "CountryBlacklist.json", report)) {
        const auto& ids = black->at("_countryIdentifiers");
        // The empty test must come first, as ids[0] needs at least one element.
        if (ids.empty() || ids[0] != "UNDEFINED") report.errors.push_back("blacklist does not start with UNDEFINED");
    }
    if (auto voids = ReadJson(settings / "CountryVoidList.json", report))
        for (const auto& id : voids->at("_countryIdentifiers"))
            if (!seen.count(id.get<std::string>())) report.errors.push_back("void list names unknown " + id.get<std::string>());
    // UNDEFINED has to stay at index 0 of the country data; an empty country list fails this test
    // too.
    if (countryKeys.empty() || countryKeys[0] != "UNDEFINED") report.errors.push_back("UNDEFINED is not the first country");
    return report;
}

}  // namespace MapGen

// The shipped planet through the real loader, picked as the game picks: the nearest hit
// of a ray that comes straight down from outside the planet.
#include "PlanetFixture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace WorldTest;

namespace {

constexpr int Lod1Layer = 7;

// Longitude 0 lies on +z, longitude 90 on +x and the north pole on +y, at radius 5. PointAt(90, 0)
// is therefore about (5, 0, 0). The picks hold only while this matches the axes of the shipped
// meshes.
glm::vec3 PointAt(double lonDeg, double latDeg) {
    const double lon = glm::radians(lonDeg), lat = glm::radians(latDeg);
    return glm::vec3(float(std::cos(lat) * std::sin(lon)), float(std::sin(lat)), float(std::cos(lat) * std::cos(lon))) * 5.0f;
}

Engine::Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    // A file that can't be opened gives a null value, so the callers' contains() checks fail with
    // a readable assertion instead of a parse exception.
    return in ? Engine::Json::parse(in) : Engine::Json();
}

// Adds up half the cross product of two edges per triangle. The sum is in squared mesh units of
// flat triangles, which is enough to compare regions with one another.
double TriangleArea(const Engine::Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    double area = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        area += glm::length(glm::cross(glm::dvec3(v[idx[t + 1]] - v[idx[t]]), glm::dvec3(v[idx[t + 2]] - v[idx[t]]))) / 2;
    return area;
}

// Even-odd test in lon/lat on one GeoJSON ring.
bool InRing(const Engine::Json& ring, double lon, double lat) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too. An empty
    // ring skips the loop and counts as outside.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const double xi = ring[i][0], yi = ring[i][1], xj = ring[j][0], yj = ring[j][1];
        // The first condition holds only when the edge's ends lie on different sides of lat, so yj
        // - yi can't be zero in the division. For a square from 0 to 2 and the point (1, 1), the
        // edge at x = 2 flips the flag and the one at x = 0 does not, which leaves it inside.
        if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Ring 0 is the outline and the later rings are holes, so a point must be in the first and in none
// of the others.
bool InPolygon(const Engine::Json& polygon, double lon, double lat) {
    if (!InRing(polygon[0], lon, lat)) return false;
    for (size_t h = 1; h < polygon.size(); ++h)
        if (InRing(polygon[h], lon, lat)) return false;
    return true;
}

}  // namespace

class EarthContent : public PlanetFixture {
protected:
    void SetUp() override {
        // The base call comes first because it saves the previous root for TearDown and points the
        // assets at the fixture folder. The lines after it replace that root and drop anything
        // cached.
        PlanetFixture::SetUp();
        Engine::Assets::SetRoot(AssetRoot());
        Engine::Assets::ClearCache();
        withTestTables = false;  // the shipped balance data and country lists
    }
    static std::filesystem::path AssetRoot() {
        // ORB_ASSETS in the environment takes precedence over the folder compiled in.
        return std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS;
    }

    void Load() {
        // Build runs without initializing because it names the planet "Test"; the name has to
        // change before Initialize loads the content.
        Build({}, false);
        loader->SetPlanetName("Earth");
        planet->Initialize(*systems);
        ASSERT_TRUE(planet->Initialized) << "errors: " << log.Count(Engine::LogLevel::Error);
        for (auto* b : planet->CountryBorders) regionOf[b->Object()] = b->Key();
    }
    // The coarse meshes get colliders of their own on a layer of their own.
    void AddCoarseColliders() {
        // Needs Load first. The separate layer lets a ray mask choose one detail level, although
        // both levels lie at nearly the same height. The child objects join regionOf, so a hit on
        // either level leads back to the same region key.
        for (auto* b : planet->CountryBorders) {
            ASSERT_GE(b->Meshes().size(), 2u);
            auto* child = runtime.CreateObject(b->Key() + " LOD1", b->Object());
            auto* collider = child->AddComponent<Engine::MeshCollider>();
            collider->SetLayer(Lod1Layer);
            collider->SetSharedMesh(b->Meshes()[1]);
            regionOf[child] = b->Key();
        }
    }
    // The region a ray straight down onto p hits first at a detail level, "" for none; the
    // ray stops under the surface, so a miss does not find the far side of the planet.
    std::string Pick(const glm::vec3& p, int level) {
        const glm::vec3 dir = glm::normalize(p);
        const unsigned mask = 1u << (level == 0 ? 0 : Lod1Layer);
        // The ray starts at radius 20 and is 15.1 long, so it ends at radius 4.9, just under the
        // surface at 5. A coarse triangle that sags more than 0.1 below the sphere would be
        // missed.
        auto hit = Engine::Physics::Raycast(Engine::Ray{dir * 20.0f, -dir}, 15.1f, mask);
        if (!hit) return "";
        auto it = regionOf.find(hit->gameObject());
        // "?" marks a hit on an object that is not a known border, which keeps it apart from the
        // empty string of a miss.
        return it == regionOf.end() ? "?" : it->second;
    }
    std::string CountryOf(const std::string& regionKey) {
        // A miss stays empty, while a region that leads to no country gives "?", so failure
        // messages tell the two apart.
        if (regionKey.empty()) return "";
        auto region = handler->GetRegionByKey(regionKey);
        auto country = region ? handler->GetCountryByRegion(region) : nullptr;
        return country ? country->Key() : "?";
    }

    std::map<Engine::GameObject*, std::string> regionOf;
};

TEST_F(EarthContent, LoadsWithABorderPerRegionAndAPaletteColumnPerCountry) {
    Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(planet->CountryBorders.size(), planet->Regions.size());
    EXPECT_GE(planet->Regions.size(), 1000u);
    EXPECT_EQ(planet->CountryPalette->Width(), int(planet->Countries.size()));
    // The placeholder country comes first and owns no region, yet it still takes a palette column,
    // which is why the width above equals the full country count.
    EXPECT_EQ(planet->Countries.front()->Key(), planet->Exceptor().GetUndefinedCountry());
    EXPECT_TRUE(planet->Countries.front()->Regions().empty());
}

TEST_F(EarthContent, EveryRegionsMiddlePicksThatRegionAtBothDetailLevels) {
    Load();
    AddCoarseColliders();
    for (int level = 0; level < 2; ++level) {
        int wrong = 0;
        for (const auto& region : planet->Regions) {
            const std::string hit = Pick(region->MiddlePosition(), level);
            // The counter goes up for each wrong region, but only the first ten per level are
            // printed; the check after the loop still sees the full number.
            if (hit != region->Key() && ++wrong <= 10)
                ADD_FAILURE() << "LOD" << level << ": the middle of " << region->Key() << " picks \"" << hit << "\"";
        }
        EXPECT_EQ(wrong, 0) << "LOD" << level;
    }
}

// The capital list written with the planet names each capital city and the region it
// chose; the loaded countries must agree with it and with the city's coordinates.
TEST_F(EarthContent, EveryCountrysCapitalRegionHoldsItsCapitalCity) {
    Load();
    const auto list = ReadJson(AssetRoot() / "Planets/Earth/Capitals.json");
    ASSERT_TRUE(list.contains("capitals"));
    std::map<std::string, Engine::Json> cityOf, fallbackOf;
    for (const auto& c : list["capitals"])
        if (c["listedCountry"] == c["country"]) cityOf[c["country"]] = c;
    for (const auto& f : list["fallbacks"]) fallbackOf[f["country"]] = f;
    int byPoint = 0, byNearest = 0, byLargest = 0;
    for (const auto& country : planet->Countries) {
        if (country->Regions().empty()) continue;
        const std::string key = country->Key();
        auto capital = country->Capital();
        ASSERT_TRUE(capital) << key;
        auto city = cityOf.find(key);
        auto fallback = fallbackOf.find(key);
        // Three cases follow from kmOutside. At 0 the city's own point decides and no fallback may
        // be listed; above 0 and up to 5 the nearest region does; beyond 5, or with no city at
        // all, the largest region does.
        if (city != cityOf.end() && city->second["kmOutside"].get<double>() == 0) {
            ++byPoint;
            EXPECT_EQ(fallback, fallbackOf.end()) << key;
            EXPECT_EQ(capital->Key(), city->second["regionKey"].get<std::string>()) << key;
            const glm::vec3 p = PointAt(city->second["lon"].get<double>(), city->second["lat"].get<double>());
            EXPECT_EQ(Pick(p, 0), capital->Key()) << key << ": " << city->second["city"].get<std::string>();
            continue;
        }
        ASSERT_NE(fallback, fallbackOf.end()) << key << " has neither its capital city nor a listed fallback";
        EXPECT_EQ(capital->Key(), fallback->second["regionKey"].get<std::string>()) << key;
        if (fallback->second["by"] == "nearest region") {
            // The city lies off the coast of the map, within a few km of the region.
            ++byNearest;
            ASSERT_NE(city, cityOf.end()) << key;
            EXPECT_GT(city->second["kmOutside"].get<double>(), 0) << key;
            EXPECT_LE(city->second["kmOutside"].get<double>(), 5) << key;
            const glm::vec3 p = PointAt(city->second["lon"].get<double>(), city->second["lat"].get<double>());
            float nearest = 1e9f;
            // Vertices are pushed onto the radius 5 sphere first so that their height doesn't
            // count, and the straight distance is then scaled to kilometres. The 8 km limit is
            // about 0.0063 units. Distances are taken to vertices, so they can exceed the distance
            // to the outline between them.
            for (const auto& v : Border(capital->Key())->Meshes()[0]->Vertices())
                nearest = std::min(nearest, glm::distance(glm::normalize(v) * 5.0f, p));
            EXPECT_LT(nearest * 6371.0f / 5.0f, 8.0f) << key;
        } else {
            ++byLargest;
            EXPECT_EQ(fallback->second["by"], "largest region") << key;
            EXPECT_TRUE(city == cityOf.end() || city->second["kmOutside"].get<double>() > 5) << key;
            // The chosen region's area is the yardstick for all regions of the country; the 0.1%
            // margin below absorbs rounding between near-equal areas.
            const double own = TriangleArea(*Border(capital->Key())->Meshes()[0]);
            for (const auto& r : country->Regions())
                EXPECT_LE(TriangleArea(*Border(r->Key())->Meshes()[0]), own * 1.001) << key << ": " << r->Key() << " is larger";
        }
    }
    std::printf("capital regions: %d by the city's point, %d by the nearest region, %d by the largest region\n", byPoint,
                byNearest, byLargest);
    // Keeps the test from passing on fallbacks alone.
    EXPECT_GE(byPoint, 200);
}

// Every capital city of the list that lies inside its country's outline lands in that
// country at the fine level, territories' capitals included (in the country that holds them).
TEST_F(EarthContent, EveryCapitalCityLandsInItsCountryAtTheFineLevel) {
    Load();
    AddCoarseColliders();
    const auto list = ReadJson(AssetRoot() / "Planets/Earth/Capitals.json");
    ASSERT_TRUE(list.contains("capitals"));
    int inside = 0, landed[2] = {0, 0};
    for (const auto& c : list["capitals"]) {
        const glm::vec3 p = PointAt(c["lon"].get<double>(), c["lat"].get<double>());
        const bool within = c["kmOutside"].get<double>() == 0;
        inside += within;
        for (int level = 0; level < 2; ++level) {
            const std::string country = CountryOf(Pick(p, level));
            // Cities outside the outline count too when they land in the right country, so landed
            // can exceed inside. Coarse misses are only tallied and printed; a failure needs the
            // fine level and a city within its outline.
            if (country == c["country"].get<std::string>()) ++landed[level];
            else if (level == 0 && within)
                ADD_FAILURE() << c["city"].get<std::string>() << " (" << c["country"].get<std::string>() << ") lands in \""
                              << country << "\"";
        }
    }
    std::printf("capital cities: %zu listed, %d inside their country's outline; in their country at LOD0 %d, LOD1 %d\n",
                list["capitals"].size(), inside, landed[0], landed[1]);
    EXPECT_GE(inside, 220);
}

// Points spread evenly over the source outline of every country under 500 km2 (cut from
// the map input by fixtures/make_small_countries.py) pick that country.
TEST_F(EarthContent, SmallCountriesPickThemselvesOverTheirSourceOutline) {
    Load();
    AddCoarseColliders();
    const auto source = ReadJson(std::filesystem::path(ORB_TEST_DATA) / "fixtures/small-countries.geojson");
    ASSERT_TRUE(source.contains("features"));
    struct Piece {
        // Points into the parsed source, which therefore has to stay alive and unchanged while the
        // pieces are in use.
        const Engine::Json* polygon;
        double lo[2], hi[2], weight;
    };
    std::map<std::string, std::vector<Piece>> pieces;
    for (const auto& f : source["features"])
        for (const auto& polygon : f["geometry"]["coordinates"]) {
            // The box starts inside out, so the first point sets both its low and its high corner.
            Piece piece{&polygon, {1e9, 1e9}, {-1e9, -1e9}, 0};
            for (const auto& pt : polygon[0])
                for (int k = 0; k < 2; ++k)
                    piece.lo[k] = std::min(piece.lo[k], pt[k].get<double>()), piece.hi[k] = std::max(piece.hi[k], pt[k].get<double>());
            // A degree of longitude shrinks with the cosine of the latitude. At 60 degrees a box 2
            // wide and 1 high weighs 2 * 1 * 0.5 = 1, the same as a 1 by 1 box on the equator.
            const double midLat = glm::radians((piece.lo[1] + piece.hi[1]) / 2);
            piece.weight = (piece.hi[0] - piece.lo[0]) * (piece.hi[1] - piece.lo[1]) * std::cos(midLat);
            pieces[f["properties"]["country"].get<std::string>()].push_back(piece);
        }
    ASSERT_GE(pieces.size(), 30u);
    const std::set<std::string> micro{"AD", "LI", "MC", "MT", "NR", "SM", "TV", "VA"};
    for (const auto& key : micro) EXPECT_TRUE(pieces.count(key)) << key;
    // The fixed seed gives the same points on each run. Level 1 continues the sequence, so its
    // points differ from those of level 0.
    std::mt19937_64 random(14);
    // Dropping 11 of 64 bits leaves 53, which a double holds exactly, so the result lies in [0, 1)
    // and doesn't depend on a library's distribution.
    auto unit = [&] { return double(random() >> 11) / double(1ull << 53); };
    constexpr int Samples = 400;
    for (int level = 0; level < 2; ++level) {
        int worst = Samples;
        std::string worstKey, microLine;
        for (const auto& [country, list] : pieces) {
            double total = 0;
            for (const auto& p : list) total += p.weight;
            int own = 0, tried = 0;
            while (tried < Samples) {
                // A piece by its box's area on the sphere, then a point of the box inside it.
                double pickAt = unit() * total;
                // The last piece is the default in case rounding keeps pickAt from dropping below
                // zero. With weights 3 and 1 and a draw of 3.2, the first subtraction leaves 0.2
                // and the second -0.8, which picks the second piece.
                const Piece* piece = &list.back();
                for (const auto& p : list)
                    if ((pickAt -= p.weight) < 0) {
                        piece = &p;
                        break;
                    }
                const double lon = piece->lo[0] + unit() * (piece->hi[0] - piece->lo[0]);
                const double lat = piece->lo[1] + unit() * (piece->hi[1] - piece->lo[1]);
                // A rejected point goes back to choosing a piece and isn't counted. Redrawing
                // within the same piece would give pieces that fill little of their box too many
                // points.
                if (!InPolygon(*piece->polygon, lon, lat)) continue;
                ++tried;
                own += CountryOf(Pick(PointAt(lon, lat), level)) == country;
            }
            // 400 * 9 / 10 asks for at least 360 hits.
            EXPECT_GE(own, Samples * 9 / 10) << country << " at LOD" << level << ": " << own << " of " << Samples;
            if (own < worst) worst = own, worstKey = country;
            if (micro.count(country)) microLine += " " + country + " " + std::to_string(own);
        }
        std::printf("small countries at LOD%d (of %d points):%s; the worst, %s, %d\n", level, Samples, microLine.c_str(),
                    worstKey.c_str(), worst);
    }
}

// The committed planet, loaded headless through the game's loader and country handler:
// the content rules of the planet files, then what the generators added.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>

#include "ContentCheck.h"
#include "PlanetSession.h"
#include "engine/assets/Assets.h"
#include "engine/physics/Physics.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/TransformData.h"
#include "world/Generation/CountriesDataWriter.h"
#include "world/Units/UnitLoader.h"

namespace {

using namespace TQ::Gameplay::Planet;

// The ORB_ASSETS environment variable wins over the path compiled in as ORB_SOURCE_ASSETS, so the
// same binary can check another asset tree.
std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("ORB_ASSETS")) return env;
    return ORB_SOURCE_ASSETS;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether the line from far out straight down through p crosses the region's own
// border mesh (p lies over the region), and where.
bool Over(const glm::vec3& p, const Engine::GameObject* region, glm::vec3* at = nullptr) {
    // Only the direction of p counts, not its height: the ray starts 10 units from the centre and
    // runs inward. p must not be the zero vector, since normalizing it gives no direction.
    glm::vec3 dir = glm::normalize(p);
    // All hits are gone through rather than the nearest alone, because another object may lie on
    // the same line in front of the region.
    for (const auto& hit : Engine::Physics::RaycastAll({dir * 10.0f, -dir}))
        if (hit.gameObject() == region) {
            if (at) *at = hit.point;
            return true;
        }
    return false;
}

// Holds one loaded planet for the whole suite, so the tests share its state and should leave it as
// they found it.
class CommittedPlanetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The root has to be set and the cache emptied before the session is made, or it could
        // load from another root or get assets cached by an earlier suite.
        Engine::Assets::SetRoot(AssetRoot());
        Engine::Assets::ClearCache();
        session = new Generators::PlanetSession("Earth", true);
    }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }
    PlanetSystem& Planet() { return session->Planet(); }
    static Generators::PlanetSession* session;
};

Generators::PlanetSession* CommittedPlanetTest::session = nullptr;

TEST_F(CommittedPlanetTest, TheFilesPassTheContentCheck) {
    const auto report = MapGen::ContentCheck::Run(AssetRoot());
    // Every content error becomes a failure of its own, so one run lists them all.
    for (const auto& e : report.errors) ADD_FAILURE() << e;
    EXPECT_TRUE(report.Passed());
}

TEST_F(CommittedPlanetTest, TheLoaderBuildsOneBorderPerUniqueRegionWithBothLevels) {
    // Asserted, not expected: the checks below read borders, the palette and the front country,
    // which mean nothing after a failed load.
    ASSERT_TRUE(session->Loaded());
    ASSERT_TRUE(session->Handler());
    std::set<std::string> keys;
    // insert().second is false when the key is already in the set, which is how a repeated region
    // shows up.
    for (const auto& r : Planet().Regions) EXPECT_TRUE(keys.insert(r->Key()).second) << "twice: " << r->Key();
    ASSERT_EQ(Planet().CountryBorders.size(), Planet().Regions.size());
    for (auto* border : Planet().CountryBorders) {
        EXPECT_TRUE(keys.count(border->Key())) << border->Key();
        // One mesh for each level of detail; the loop below then wants vertices and texture
        // coordinates in both.
        ASSERT_EQ(border->Meshes().size(), 2u) << border->Key();
        for (const auto& mesh : border->Meshes())
            EXPECT_TRUE(mesh && mesh->VertexCount() > 0 && !mesh->UV().empty()) << border->Key();
    }
    ASSERT_TRUE(Planet().CountryPalette);
    // The palette is as many pixels wide as there are countries, so a country added without
    // widening it fails here.
    EXPECT_EQ(Planet().CountryPalette->Width(), int(Planet().Countries.size()));
    EXPECT_EQ(Planet().Exceptor().GetUndefinedCountry(), "UNDEFINED");
    // The undefined country must come first in the list and own no region.
    EXPECT_EQ(Planet().Countries.front()->Key(), "UNDEFINED");
    EXPECT_TRUE(Planet().Countries.front()->Regions().empty());

    int total = 0;
    std::string lines;
    for (const auto& c : Planet().Countries) {
        total += int(c->Regions().size());
        lines += c->Key() + " " + std::to_string(c->Regions().size()) + "\n";
    }
    std::cout << lines << "total " << total << " regions in " << Planet().Countries.size() << " countries\n";
    EXPECT_GE(total, MapGen::ContentCheck::MinRegions);
    EXPECT_LE(total, MapGen::ContentCheck::MaxRegions);
}

TEST_F(CommittedPlanetTest, EveryMiddlePositionLiesOnItsOwnRegion) {
    // Border objects by region key. Looking up a key that has no border gives a null pointer,
    // which Over then compares with the objects it hits.
    std::map<std::string, const Engine::GameObject*> objects;
    for (auto* b : Planet().CountryBorders) objects[b->Key()] = b->Object();
    int outside = 0;
    for (const auto& r : Planet().Regions) {
        ASSERT_TRUE(Finite(r->MiddlePosition())) << r->Key();
        // The count rises for each region that fails, but only the first ten are named: with 12
        // outside there are ten messages, and the check after the loop reports 12.
        if (!Over(r->MiddlePosition(), objects[r->Key()]) && ++outside <= 10)
            ADD_FAILURE() << r->Key() << " has its middle outside its region";
    }
    EXPECT_EQ(outside, 0);
}

TEST_F(CommittedPlanetTest, EveryRegionHasArmiesPowerAndPlacedBuildings) {
    std::map<std::string, const Engine::GameObject*> objects;
    for (auto* b : Planet().CountryBorders) objects[b->Key()] = b->Object();
    const auto& armies = Planet().Units().ArmiesDictionary();
    const auto& buildings = Planet().Units().BuildingsDictionary();
    int faults = 0;
    // Counts every fault but prints only the first 20, so one broken table does not flood the log;
    // the final check still shows the full number.
    auto fault = [&](const std::string& text) {
        if (++faults <= 20) ADD_FAILURE() << text;
    };
    // The authored data as the loader hands it out.
    for (const auto& country : session->Importer().StartCountries()) {
        // A voidlisted country is excused from the army power rule only; its regions still need
        // army types, a town hall and a factory.
        const bool voided = Planet().Exceptor().IsVoidlisted(*country);
        for (const auto& r : country->Regions()) {
            if (!voided && r->ArmyPower() <= 0) fault(r->Key() + ": no base army power");
            if (r->Armies().empty()) fault(r->Key() + ": no army types");
            for (const auto& a : r->Armies())
                if (!armies.count(a->Key())) fault(r->Key() + ": unknown army " + a->Key());
            bool townHall = false, factory = false;
            for (const auto& b : r->Buildings()) {
                // An unknown key has no table entry to read, so the rest of the checks are skipped
                // for that building.
                auto type = buildings.find(b->Key());
                if (type == buildings.end()) {
                    fault(r->Key() + ": unknown building " + b->Key());
                    continue;
                }
                townHall |= b->Key() == "TOWN_HALL";
                // A factory is recognised by the class of its table entry, not by its key, so any
                // building backed by GenerationFactoryData counts.
                factory |= dynamic_cast<const GenerationFactoryData*>(type->second.get()) != nullptr;
                const auto& t = b->GetTransformData();
                // Written as a negated comparison so that a NaN scale fails too: NaN > 0 is false.
                if (!t || !Finite(t->Position) || !Finite(t->Rotation) || !(t->Scale.x > 0.0f)) {
                    fault(r->Key() + ": " + b->Key() + " has no usable placement");
                    continue;
                }
                // Receives the hit on the region's mesh. The lift is the building's distance from
                // the centre minus that of the hit, allowed from -0.001 to 0.01: on a surface at
                // 5.0 a building at 5.005 passes, and one at 5.02 floats.
                glm::vec3 surface;
                if (!Over(t->Position, objects[r->Key()], &surface))
                    fault(r->Key() + ": " + b->Key() + " stands off its region");
                else if (float lift = glm::length(t->Position) - glm::length(surface); lift < -1e-3f || lift > 0.01f)
                    fault(r->Key() + ": " + b->Key() + " floats " + std::to_string(lift) + " off the surface");
            }
            if (!townHall) fault(r->Key() + ": no town hall");
            if (!factory) fault(r->Key() + ": no factory");
        }
    }
    EXPECT_EQ(faults, 0);
}

TEST_F(CommittedPlanetTest, TheCountryDataRoundTrips) {
    // Read through the loader and written back, the file comes out byte for byte.
    auto text = Engine::Assets::ReadText("Planets/Earth/LOD0/CountriesData");
    ASSERT_TRUE(text);
    // Flattened in country order, then region order, since the writer takes a single list.
    std::vector<std::shared_ptr<IRegion>> regions;
    for (const auto& c : session->Importer().StartCountries())
        for (const auto& r : c->Regions()) regions.push_back(r);
    // Compared inside EXPECT_TRUE, so a mismatch does not print both whole texts as EXPECT_EQ
    // would.
    EXPECT_TRUE(CountriesDataWriter::Write(*text, regions) == *text);
}

}  // namespace

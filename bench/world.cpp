// The world model at Earth's scale: a synthetic planet of 1,500 regions (30 countries of
// 50) with two detail levels, written in the content layout to a temporary folder.
//   BM_LoadPlanet      the loader with border colliders, plus the country handler's start
//   BM_LoadEarth       the same for the shipped Earth
//   BM_GetRegionByKey  one registry look-up
//   BM_RayPick         one ray against every region collider, nearest hit to border object
//   BM_RayPickAfterAMove  the same right after another object moved (placements re-checked)
//   BM_EarthSubloadStep  one sub-loading step on the shipped Earth, at the widest and narrowest view
//   BM_EarthBorderMaterialChange  one change of the selection filters on the shipped Earth: every
//                      region's border gets its filter's material or the default one
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/MeshFile.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Runtime.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "engine/render/Camera.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/Subload/ObjectSubloadSystem.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "presentation/Planet/PlanetMeshFactory.h"
#include "presentation/Planet/SelectionBorderMaterialController.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"

using namespace TQ::Gameplay::Planet;
namespace fs = std::filesystem;

namespace {

// Countries * RegionsPerCountry and Rows * Columns must both come to the same total, 1,500 here,
// since one running index serves as region number and grid cell. As a country has as many regions
// as a row has columns, each country fills exactly one band of latitude.
constexpr int Countries = 30;
constexpr int RegionsPerCountry = 50;
constexpr int Rows = 30, Columns = 50;  // a lat/lon grid of 1,500 patches
constexpr float Radius = 5.0f;

// Y is the polar axis. Latitude 0 with longitude 0 gives (0, 0, r), and longitude 90 gives (r, 0,
// 0). Angles come in degrees and may go past 360.
glm::vec3 OnSphere(float latDeg, float lonDeg, float r) {
    float la = glm::radians(latDeg), lo = glm::radians(lonDeg);
    return {r * std::cos(la) * std::sin(lo), r * std::sin(la), r * std::cos(la) * std::cos(lo)};
}

// Builds a grid of (steps + 1) squared vertices and 2 * steps squared triangles: 10 steps give 121
// vertices and 200 triangles, 4 steps give 25 and 32. The sphere is centred on the origin, so a
// vertex's direction is also its normal. steps must be at least 1, as it divides.
Engine::MeshData Patch(float lat0, float lat1, float lon0, float lon1, int steps, float r) {
    Engine::MeshData m;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j) {
            // The float difference is multiplied before the division, so i / steps never becomes
            // an integer division that would drop the fraction.
            glm::vec3 p = OnSphere(lat0 + (lat1 - lat0) * i / steps, lon0 + (lon1 - lon0) * j / steps, r);
            m.Vertices.push_back(p);
            m.Normals.push_back(glm::normalize(p));
            m.UV2.push_back({0, 0});
        }
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j) {
            // Corners of one cell: b is the next in longitude, c the next in latitude. With 4
            // steps, i = 1 and j = 2 give a = 7, b = 8, c = 12, d = 13. The two triangles wind the
            // same way, which must stay so for the patch to face one side.
            uint32_t a = uint32_t(i * (steps + 1) + j), b = a + 1, c = a + uint32_t(steps + 1), d = c + 1;
            m.Indices.insert(m.Indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

// The one source of region keys: mesh file names, the JSON records and the look-up benchmark must
// agree on them.
std::string RegionKey(int index) { return "R" + std::to_string(index); }

// Writes the planet "Bench" once per process.
const fs::path& Content() {
    // The static's initialiser runs on the first call, and later calls only return the path. The
    // process id in the folder name keeps concurrent runs apart, and remove_all clears what an
    // earlier process with the same id may have left.
    static fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("orb_world_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::path planet = dir / "Planets/Bench";
        for (const char* level : {"LOD0", "LOD1"}) fs::create_directories(planet / level / "Borders");
        fs::create_directories(planet / "LOD0/Materials");
        // The globe stops one degree short of each pole, where a whole row of vertices would fall
        // together in one point.
        Engine::MeshFile::Write(planet / "LOD0/Planet.mesh", Patch(-89, 89, 0, 360, 64, Radius));
        Engine::MeshFile::Write(planet / "LOD1/Planet.mesh", Patch(-89, 89, 0, 360, 24, Radius));
        Engine::Json countries = Engine::Json::array();
        // An entry without regions, which World puts on the blacklist. It brings the country list
        // to 31 entries while the region count stays at 1,500.
        countries.push_back({{"_countryName", "UNDEFINED"}, {"_countryKey", "UNDEFINED"}, {"_countryRegions", Engine::Json::array()}});
        for (int c = 0; c < Countries; ++c) {
            Engine::Json regions = Engine::Json::array();
            for (int k = 0; k < RegionsPerCountry; ++k) {
                // For c = 2 and k = 3 the index is 103, so row 2 and column 3: latitude -65 to
                // -60, longitude 21.6 to 28.8. Over all rows the grid reaches from -75 to 75
                // degrees and leaves the polar caps without regions.
                int index = c * RegionsPerCountry + k;
                int row = index / Columns, column = index % Columns;
                float lat0 = -75.0f + 150.0f * row / Rows, lat1 = lat0 + 150.0f / Rows;
                float lon0 = 360.0f * column / Columns, lon1 = lon0 + 360.0f / Columns;
                // About the size of a mid-sized real region mesh at each level.
                Engine::MeshFile::Write(planet / "LOD0/Borders" / (RegionKey(index) + ".mesh"), Patch(lat0, lat1, lon0, lon1, 10, Radius + 0.02f));
                // Both levels cover the same patch and differ only in steps. The extra 0.02 lifts
                // the borders just above the globe's radius, so the two surfaces don't coincide.
                Engine::MeshFile::Write(planet / "LOD1/Borders" / (RegionKey(index) + ".mesh"), Patch(lat0, lat1, lon0, lon1, 4, Radius + 0.02f));
                glm::vec3 mid = OnSphere((lat0 + lat1) / 2, (lon0 + lon1) / 2, Radius);
                regions.push_back({{"_regionKey", RegionKey(index)},
                                   {"_regionName", RegionKey(index)},
                                   {"_armyPower", 10 + k},
                                   {"_middlePosition", {{"x", mid.x}, {"y", mid.y}, {"z", mid.z}}},
                                   {"_buildings", Engine::Json::array()},
                                   {"_armies", Engine::Json::array()}});
            }
            countries.push_back({{"_countryName", "C" + std::to_string(c)}, {"_countryKey", "C" + std::to_string(c)},
                                 {"_countryRegions", regions}});
        }
        // The temporary stream closes at the end of this statement, so the data is on file before
        // anything loads it.
        std::ofstream(planet / "LOD0/CountriesData.json") << Engine::Json{{"$type", "CountryHolder"}, {"_countries", countries}}.dump();
        // One row of 31 RGBA pixels, one for each country entry including UNDEFINED: 124 bytes,
        // which is also the stride passed below.
        std::vector<unsigned char> px(size_t(Countries + 1) * 4, 200);
        stbi_write_png((planet / "LOD0/Materials/country_palette.png").c_str(), Countries + 1, 1, 4, px.data(), (Countries + 1) * 4);
        stbi_write_png((planet / "LOD0/Materials/regions_palette.png").c_str(), Countries + 1, 1, 4, px.data(), (Countries + 1) * 4);
        return dir;
    }();
    return root;
}

// A runtime with one planet and the systems around it. The constructor only wires them up and Load
// does the loading, so a benchmark can time Load alone or add further components in between. The
// raw pointers are for access only; World deletes none of them.
struct World {
    Engine::Runtime runtime;
    Engine::GameObject* planetObject = nullptr;
    PlanetSystem* planet = nullptr;
    SystemHandler* systems = nullptr;
    CountryHandler* handler = nullptr;

    explicit World(const char* planetName = "Bench") {
        // The asset root is shared by the whole process, so each new World redirects it, and the
        // cache is cleared to keep one planet's assets from being served to another. The first
        // "Bench" world also writes the synthetic content here.
        Engine::Assets::SetRoot(std::string(planetName) == "Bench" ? Content() : fs::path(ORB_SOURCE_ASSETS));
        Engine::Assets::ClearCache();
        auto* systemsObject = runtime.CreateObject("Systems");
        systems = systemsObject->AddComponent<SystemHandler>();
        planetObject = runtime.CreateObject("Planet");
        planet = planetObject->AddComponent<PlanetSystem>();
        auto black = std::make_shared<CountryBlacklist>();
        black->SetIdentifiers({"UNDEFINED"});
        planet->Exceptor().SetLists(black, std::make_shared<CountryVoidList>());
        auto loader = std::make_shared<MeshImporterComponent>();
        loader->SetPlanetName(planetName);
        loader->SetCreatePhysics(true);
        planet->Add(loader);
        planet->Add(std::make_shared<PlanetMeshFactory>());
        handler = planet->Add(std::make_shared<CountryHandler>());
        systems->AddSystem(planetObject);
    }
    void Load() { planet->Initialize(*systems); }
};

// Each iteration loads into a fresh world. Building it and tearing it down happen while the timer
// is paused, so only Load is measured.
void BM_LoadPlanet(benchmark::State& state) {
    Engine::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        // Clears the cache once more after the set-up, so that Load starts without anything the
        // constructor may have brought in.
        Engine::Assets::ClearCache();
        state.ResumeTiming();
        world->Load();
        benchmark::DoNotOptimize(world->planet->CountryBorders.data());
        state.PauseTiming();
        if (world->planet->CountryBorders.size() != size_t(Countries * RegionsPerCountry)) state.SkipWithError("planet not loaded");
        world.reset();
        state.ResumeTiming();
    }
}
// The fixed count stops the library from choosing its own number of iterations, each of which also
// costs an untimed set-up and teardown.
BENCHMARK(BM_LoadPlanet)->Unit(benchmark::kMillisecond)->Iterations(5);

// The shipped Earth, for comparison: its region meshes are larger than the synthetic ones.
void BM_LoadEarth(benchmark::State& state) {
    Engine::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>("Earth");
        Engine::Assets::ClearCache();
        state.ResumeTiming();
        world->Load();
        state.PauseTiming();
        if (!world->planet->Initialized) state.SkipWithError("Earth did not load");
        // Written anew in each iteration, so the report shows the last world's count.
        state.counters["regions"] = double(world->planet->Regions.size());
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadEarth)->Unit(benchmark::kMillisecond)->Iterations(3);

// One synthetic world shared by the look-up, ray and sync benchmarks, built on first use and kept
// until the process ends. Callers fetch it before their timed loop, so the load stays out of the
// figures. The sync at the end settles the new colliders' placements, which the first measured ray
// would otherwise pay for.
World& Loaded() {
    static World* world = [] {
        auto* w = new World();
        Engine::LogCapture quiet;
        w->Load();
        Engine::Physics::SyncTransforms();
        return w;
    }();
    return *world;
}

void BM_GetRegionByKey(benchmark::State& state) {
    auto& world = Loaded();
    std::vector<std::string> keys;
    // Every seventh key from R0 to R1498, 215 in all, spreads the look-ups over the countries.
    // They are built beforehand so that string building isn't timed.
    for (int i = 0; i < Countries * RegionsPerCountry; i += 7) keys.push_back(RegionKey(i));
    size_t i = 0;
    for (auto _ : state) {
        auto r = world.handler->GetRegionByKey(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(r.get());
    }
}
BENCHMARK(BM_GetRegionByKey);

// Casts 256 prepared rays in turn. The fixed seed gives the same rays on each run, and latitudes
// within 70 degrees keep them inside the region grid, which ends at 75.
void BM_RayPick(benchmark::State& state) {
    Loaded();
    Engine::Random random(7);
    std::vector<Engine::Ray> rays;
    for (int i = 0; i < 256; ++i) {
        glm::vec3 at = OnSphere(random.Range(-70.0f, 70.0f), random.Range(0.0f, 360.0f), 20.0f);
        // Aimed from 20 units out straight at the centre, a ray meets the borders after about 15
        // units, well within the 50 allowed below.
        rays.push_back({at, -glm::normalize(at)});
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = Engine::Physics::Raycast(rays[i++ % rays.size()], 50.0f);
        if (hit && hit->GetComponent<CountryBorderGroup>()) ++hits;
        benchmark::DoNotOptimize(hit);
    }
    // Without a single hit the loop would have timed nothing but misses, so the result is
    // rejected.
    if (hits == 0) state.SkipWithError("no region was hit");
    state.counters["colliders"] = double(Engine::Physics::ColliderCount());
}
BENCHMARK(BM_RayPick)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// Times a sync with no transform changed since the last one, as a baseline for the pick after a
// move below.
void BM_SyncUnmoved(benchmark::State& state) {
    Loaded();
    for (auto _ : state) Engine::Physics::SyncTransforms();
}
BENCHMARK(BM_SyncUnmoved)->Unit(benchmark::kMicrosecond);

// The first pick after something in the scene moved (a camera, say): every collider's
// placement is checked once before the ray is cast.
void BM_RayPickAfterAMove(benchmark::State& state) {
    auto& world = Loaded();
    // The library may call this function several times while it settles on an iteration count; the
    // static keeps that from adding another camera to the shared world each time.
    static Engine::GameObject* camera = world.runtime.CreateObject("Camera");
    Engine::Ray ray{OnSphere(10, 40, 20), -glm::normalize(OnSphere(10, 40, 20))};
    float x = 0;
    for (auto _ : state) {
        // x grows at every step, so the position really differs from the last one. The ray stays
        // the same, so the pick itself doesn't vary.
        camera->transform().SetLocalPosition({x += 0.001f, 0, -30});
        auto hit = Engine::Physics::Raycast(ray, 50.0f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RayPickAfterAMove)->Unit(benchmark::kMicrosecond);
}  // namespace

namespace {
// Marks a fixed list of regions, as the game's filters do with theirs.
class MarkedRegions : public BaseFilter {
public:
    MarkedRegions(std::vector<std::string> keys, std::shared_ptr<Engine::Material> material)
        : _keys(std::move(keys)), _material(std::move(material)) {}
    // Accepts whatever it is asked about; the choice of regions lies in GetRegions alone, which
    // hands out a copy of the list.
    bool Check(const std::string&, const std::string&, SystemHandler*) override { return true; }
    std::optional<std::vector<std::string>> GetRegions(SystemHandler*) override { return _keys; }
    std::shared_ptr<Engine::Material> GetBorderMaterial() override { return _material; }

private:
    std::vector<std::string> _keys;
    std::shared_ptr<Engine::Material> _material;
};

void BM_EarthBorderMaterialChange(benchmark::State& state) {
    Engine::LogCapture quiet;
    World world("Earth");
    // Added before Load, so it is already part of the planet when Initialize runs.
    auto* materials = world.planet->Add(std::make_shared<SelectionBorderMaterialController>());
    world.Load();
    if (!world.planet->Initialized) {
        state.SkipWithError("Earth did not load");
        return;
    }
    // The two largest countries' regions take turns in a material of their own, so every
    // change moves both countries' borders; the rest keep the default material.
    auto countries = world.planet->Countries;
    // Sorts a copy of the list, largest first, and leaves the planet's own order alone.
    std::sort(countries.begin(), countries.end(), [](const auto& a, const auto& b) { return a->Regions().size() > b->Regions().size(); });
    auto marked = std::make_shared<Engine::Material>("Marked", "Planet/Border");
    SelectionFilter::FilterList turns[2];
    size_t moved = 0;
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> keys;
        for (const auto& r : countries[size_t(i)]->Regions()) keys.push_back(r->Key());
        // Counts both countries, as a change marks one and unmarks the other. Only the very first
        // change has nothing to unmark.
        moved += keys.size();
        turns[i] = {std::make_shared<MarkedRegions>(keys, marked)};
    }
    size_t n = 0;
    // n alternates between the two lists, so no call repeats the filters of the one before.
    for (auto _ : state) materials->FiltersChanged(turns[n++ % 2]);
    auto first = countries[0]->Regions().front()->Key(), second = countries[1]->Regions().front()->Key();
    // Finds a border by key with a linear search and returns its first renderer's material, or
    // null when no border has that key. It runs only after the timed loop.
    auto material = [&](const std::string& key) {
        for (auto* b : world.planet->CountryBorders)
            if (b->Key() == key) return CountryBorderGroup::Of(b)->Renderers[0]->SharedMaterial();
        return std::shared_ptr<Engine::Material>();
    };
    // Whichever turn came last, just one of the two countries should be marked, so equal materials
    // mean the changes had no effect.
    if (material(first) == material(second)) state.SkipWithError("the turns did not move the borders");
    state.counters["regions"] = double(world.planet->CountryBorders.size());
    state.counters["moved"] = double(moved);
}
BENCHMARK(BM_EarthBorderMaterialChange)->Unit(benchmark::kMicrosecond);
}  // namespace

namespace {
// One sub-loading step on the shipped Earth: the camera 15 units out looking at the centre,
// the game's trigger box, at the start zoom's field of view (68) and the closest one (6).
void BM_EarthSubloadStep(benchmark::State& state) {
    Engine::LogCapture quiet;
    World world("Earth");
    world.Load();
    if (!world.planet->Initialized) {
        state.SkipWithError("Earth did not load");
        return;
    }
    // The rig carries the camera and the camera carries the trigger box, so turning the rig moves
    // all three together.
    auto* rig = world.runtime.CreateObject("CameraRig");
    rig->transform().SetPosition({0, 0, -15});
    auto* cameraObject = world.runtime.CreateObject("Camera", rig);
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(float(state.range(0)));
    auto* trigger = world.runtime.CreateObject("SubloadTrigger", cameraObject);
    // The game scene's box: from just before the nearest surface to the far limb.
    trigger->transform().SetLocalPosition({0, 0, 11.5f});
    trigger->transform().SetLocalScale({0.22f, 0.22f, 4.2f});
    auto* controller = rig->AddComponent<TQ::Gameplay::CameraSystem::CameraController>();
    controller->SetCamera(camera);
    auto subload = std::make_shared<TQ::Gameplay::SubloadSystem::ObjectSubloadSystem>();
    subload->SetTrigger(trigger);
    controller->AddEntityComponent(subload);
    // The world is loaded and the sub-loading component attached by now, so the controller starts
    // with both in place.
    controller->Initialize(*world.systems);
    float yaw = 0.0f;
    double shown = 0.0, steps = 0.0;
    for (auto _ : state) {
        // The view turns a little at every step, as a drag turns it.
        rig->transform().SetRotation(glm::angleAxis(glm::radians(yaw += 0.5f), glm::vec3(0, 1, 0)));
        // Uses the rotation just set, so the order matters: the offset turns with the rig, which
        // stays 15 units out and faces the centre. At a yaw of 90 degrees the position is (-15, 0,
        // 0). At half a degree a step, 720 steps make a full circle.
        rig->transform().SetPosition(rig->transform().Rotation() * glm::vec3(0, 0, -15));
        controller->StepComponents(0.02f);
        shown += double(subload->ShownCount());
        steps += 1.0;
    }
    // A trigger that never met a border would make the steps look cheap, so such a run is
    // rejected.
    if (shown == 0.0) state.SkipWithError("nothing was shown");
    state.counters["shown"] = shown / steps;  // borders shown per step, on average
    state.counters["regions"] = double(world.planet->CountryBorders.size());
}
// Each field of view is a run of its own that loads the Earth again, outside the timed loop.
BENCHMARK(BM_EarthSubloadStep)->Arg(68)->Arg(6)->Unit(benchmark::kMicrosecond);
}  // namespace

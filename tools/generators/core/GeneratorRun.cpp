/*
 * Fills a loaded planet with armies and buildings by driving the creator components in a fixed
 * order. Run seeds the shared random generator, then the Make functions copy settings and masks
 * into a component that works on the planet. The result is changed in place on the planet's
 * regions; nothing is written to disk here. A last step checks each building with a ray and moves
 * those that missed their region.
 */
#include "GeneratorRun.h"

#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "world/Countries/TransformData.h"
#include "world/Generation/MaskSampling.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"

namespace Generators {

using namespace TQ::Gameplay::Planet;

namespace {

// Throws rather than returning null, so a generator never starts with a mask absent.
std::shared_ptr<Engine::Texture2D> LoadMask(const std::string& planet, const std::string& file) {
    auto texture = Engine::Texture2D::Load(GeneratorConfig::MasksFolder(planet) + "/" + file);
    if (!texture) throw std::runtime_error("Missing mask " + file + " (run generators --masks first)");
    return texture;
}

// A key that is in no table counts as no factory, so its mask stays in the economy pass.
bool IsFactoryKey(const UnitLoader& units, const std::string& key) {
    const auto& table = units.BuildingsDictionary();
    auto it = table.find(key);
    return it != table.end() && dynamic_cast<const GenerationFactoryData*>(it->second.get());
}

}  // namespace

// The centre of the planet has no direction, and normalizing it would divide by zero, hence the
// early false. A point at length 1 is probed from length 11 inwards. All hits are searched because
// another object may lie in front of the border.
bool GeneratorRun::OverRegion(const glm::vec3& p, const ICountryBorder& border) {
    if (glm::length(p) <= 0.0f) return false;
    glm::vec3 dir = glm::normalize(p);
    for (const auto& hit : Engine::Physics::RaycastAll({dir * (glm::length(p) + 10.0f), -dir}))
        if (hit.gameObject() == border.Object()) return true;
    return false;
}

// Regions and borders are matched by key. Borders without a level-0 mesh, a whole triangle or a
// region are passed over, as are buildings with no transform.
int GeneratorRun::PlaceOnTriangles(PlanetSystem& planet, float normalScale) {
    std::map<std::string, std::shared_ptr<IRegion>> regions;
    for (const auto& r : planet.Regions) regions[r->Key()] = r;
    int moved = 0;
    for (auto* border : planet.CountryBorders) {
        const Engine::Mesh* mesh = MaskSampling::LevelMesh(*border, 0);
        auto it = regions.find(border->Key());
        if (!mesh || mesh->Indices().size() < 3 || it == regions.end()) continue;
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        for (const auto& b : it->second->Buildings()) {
            auto& t = b->GetTransformData();
            if (!t || OverRegion(t->Position, *border)) continue;
            // Each triangle takes three consecutive indices, so triangle 2 reads entries 6, 7 and
            // 8. A number is drawn only for a building that has to move, from the generator Run
            // seeded.
            size_t tri = size_t(Engine::Random::Global().Range(0, int(idx.size() / 3)));
            glm::vec3 a = v[idx[3 * tri]], c = v[idx[3 * tri + 1]], d = v[idx[3 * tri + 2]];
            glm::vec3 centroid = (a + c + d) / 3.0f;
            // Lifted straight up: along the triangle's own normal a narrow triangle, whose
            // plane is tilted, would leave the building beside it.
            t->Position = centroid + glm::normalize(centroid) * normalScale;
            ++moved;
        }
    }
    return moved;
}

// Every mask is loaded, even for an army that goes to all regions, so its file must exist as well.
ArmyCreatorComponent GeneratorRun::MakeArmyCreator(const GeneratorConfig& c, const std::string& planet) {
    ArmyCreatorComponent armies;
    armies.SetDefaultLevel(c.armyDefaultLevel);
    armies.SetMaxTextureArmyPower(c.maxTextureArmyPower);
    armies.SetArmyMultiplierRange({c.multiplierMin, c.multiplierMax});
    armies.SetArmyTexture(LoadMask(planet, c.powerMap));
    std::vector<ArmyCreatorComponent::VisualBuildingData> masks;
    for (const auto& m : c.armies) masks.push_back({LoadMask(planet, m.file), m.includeToAll, m.type});
    armies.SetArmiesData(std::move(masks));
    return armies;
}

// With factories false, masks whose key belongs to a factory are dropped and the component places
// only the economy. All other settings are the same for both forms.
BuildingCreatorComponent GeneratorRun::MakeBuildingCreator(const GeneratorConfig& c, const std::string& planet,
                                                           bool factories) {
    BuildingCreatorComponent buildings;
    buildings.SetDefaultLevel(c.buildingDefaultLevel);
    buildings.SetMaxScale(c.maxScale);
    buildings.SetBuildingsDistanceScale(c.distanceScale);
    buildings.SetNormalScale(c.normalScale);
    buildings.SetBorderPaddingScale(c.paddingScale);
    buildings.SetAllRegionsBuilding(!c.allRegionsBuilding.empty(), c.allRegionsBuilding);
    buildings.SetGrailBuilding(c.grailBuilding);
    std::vector<BuildingCreatorComponent::VisualBuildingData> masks;
    const UnitLoader units;
    for (const auto& m : c.buildings)
        if (factories || !IsFactoryKey(units, m.type)) masks.push_back({LoadMask(planet, m.file), m.type});
    buildings.SetBuildingData(std::move(masks));
    return buildings;
}

// Seeding has to come before any step that draws, or the same settings would give different data
// from run to run.
void GeneratorRun::Run(PlanetSystem& planet, const GeneratorConfig& c, const std::string& planetName) {
    Engine::Random::Global().Seed(c.seed);
    auto armies = MakeArmyCreator(c, planetName);
    armies.GenerateArmies(planet);
    armies.GenerateArmyPowerFromTexture(planet);
    Engine::Log::Message("generators: armies and army power for {} regions", planet.Regions.size());

    // Economy first, ringed around each centre; then the factories stand on their spots,
    // and the surface scan spreads everything over the region.
    MakeBuildingCreator(c, planetName, false).GenerateBuildings(planet);
    // This second component holds the factory masks too, and serves both the factory types and the
    // placement.
    auto all = MakeBuildingCreator(c, planetName, true);
    all.UpdateFactoriesTypes(planet);
    all.UpdateBuildingsPositions(planet);
    // Must follow the surface scan, since it tests the positions the scan has left and replaces
    // only the bad ones.
    int moved = PlaceOnTriangles(planet, c.normalScale);
    Engine::Log::Message("generators: buildings placed ({} on triangles where the scan found no spot)", moved);
}

}  // namespace Generators

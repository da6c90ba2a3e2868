#include "GeneratorRun.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "world/Units/UnitLoader.h"

namespace Generators {

using namespace TQ::Gameplay::Planet;

namespace {

std::shared_ptr<Engine::Texture2D> LoadMask(const std::string& planet, const std::string& file) {
    auto texture = Engine::Texture2D::Load(GeneratorConfig::MasksFolder(planet) + "/" + file);
    if (!texture) throw std::runtime_error("Missing mask " + file + " (run generators --masks first)");
    return texture;
}

bool IsFactoryKey(const std::string& key) {
    const auto& table = UnitLoader::BuildingsDictionary();
    auto it = table.find(key);
    return it != table.end() && dynamic_cast<const GenerationFactoryData*>(it->second.get());
}

}  // namespace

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
    for (const auto& m : c.buildings)
        if (factories || !IsFactoryKey(m.type)) masks.push_back({LoadMask(planet, m.file), m.type});
    buildings.SetBuildingData(std::move(masks));
    return buildings;
}

void GeneratorRun::Run(PlanetSystem& planet, const GeneratorConfig& c, const std::string& planetName) {
    Engine::Random::Global().Seed(c.seed);
    auto armies = MakeArmyCreator(c, planetName);
    armies.GenerateArmies(planet);
    armies.GenerateArmyPowerFromTexture(planet);
    Engine::Log::Message("generators: armies and army power for {} regions", planet.Regions.size());

    // Economy first, ringed around each centre; then the factories stand on their spots,
    // and the surface scan spreads everything over the region.
    MakeBuildingCreator(c, planetName, false).GenerateBuildings(planet);
    auto all = MakeBuildingCreator(c, planetName, true);
    all.UpdateFactoriesTypes(planet);
    all.UpdateBuildingsPositions(planet);
    Engine::Log::Message("generators: buildings placed");
}

}  // namespace Generators

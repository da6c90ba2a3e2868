#pragma once
// One authoring pass over a loaded planet: army types from their masks and base power
// from the grey map, then building types, factory types and surface placements.
#include <glm/vec3.hpp>

#include <string>

#include "GeneratorConfig.h"
#include "world/Generation/ArmyCreatorComponent.h"
#include "world/Generation/BuildingCreatorComponent.h"
#include "world/Planet/PlanetSystem.h"

namespace Generators {

class GeneratorRun {
public:
    // The components as the settings configure them, masks loaded from the planet's folder.
    static TQ::Gameplay::Planet::ArmyCreatorComponent MakeArmyCreator(const GeneratorConfig& config, const std::string& planet);
    static TQ::Gameplay::Planet::BuildingCreatorComponent MakeBuildingCreator(const GeneratorConfig& config, const std::string& planet,
                                                        bool factories);
    // Whether the line from far out straight down through p crosses the border's own mesh.
    static bool OverRegion(const glm::vec3& p, const TQ::Gameplay::Planet::ICountryBorder& border);
    // Buildings the surface scan left off their region (scattered islets finer than its grid)
    // move to the centre of a random triangle of the region's own mesh; returns how many.
    static int PlaceOnTriangles(TQ::Gameplay::Planet::PlanetSystem& planet, float normalScale);
    // Seeds the shared generator, so the same planet and settings give the same data.
    static void Run(TQ::Gameplay::Planet::PlanetSystem& planet, const GeneratorConfig& config, const std::string& planetName);
};

}  // namespace Generators

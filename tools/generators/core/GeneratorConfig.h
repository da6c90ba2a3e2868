#pragma once
// The committed settings of the generators ("Planets/<name>/Masks/Generators"): the seed,
// the tuning of both generators and, per mask, the noise that paints it.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Generators {

struct MaskSpec {
    std::string type;          // key of the army or building type
    std::string file;          // PNG name in the masks folder, without extension
    bool includeToAll = false;  // armies: every region, whatever the mask
    float threshold = 0.0f;    // fractal noise above it marks the pixel
    float frequency = 2.0f;
    float offset = 0.0f;       // moves the noise field, so masks differ
    bool coastal = false;      // only regions on a coast
};

struct GeneratorConfig {
    std::uint64_t seed = 1;
    int width = 1024, height = 512;
    // Army generator.
    int armyDefaultLevel = 0;
    float maxTextureArmyPower = 12000.0f;
    float multiplierMin = 1.0f, multiplierMax = 1.0f;
    std::string powerMap = "ArmyPower";
    float powerGrey = 0.975f, powerGreySpread = 0.015f, powerFrequency = 1.5f, powerOffset = 0.0f;
    std::vector<MaskSpec> armies;
    // Building generator.
    int buildingDefaultLevel = 0;
    float maxScale = 0.15f;
    float distanceScale = 0.25f;
    float normalScale = 0.002f;
    float paddingScale = 0.1f;
    std::string allRegionsBuilding;
    std::string grailBuilding;
    std::vector<MaskSpec> buildings;

    static GeneratorConfig FromJson(const nlohmann::json& j);
    // "Planets/<planet>/Masks/Generators" under the asset root.
    static GeneratorConfig Load(const std::string& planet);
    static std::string MasksFolder(const std::string& planet) { return "Planets/" + planet + "/Masks"; }
};

}  // namespace Generators

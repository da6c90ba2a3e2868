/*
 * Turns the generators' JSON settings into a GeneratorConfig. Load finds the planet's file and
 * passes it to FromJson, which reads the army and building sections and uses Masks for the mask
 * list in each.
 */
#include "GeneratorConfig.h"

#include <stdexcept>

#include "engine/assets/Assets.h"

namespace Generators {
namespace {

// Only "type" is required, and at() throws without it. The file name falls back to the type, so an
// army "GUN" with no "file" reads the mask GUN.
std::vector<MaskSpec> Masks(const nlohmann::json& list) {
    std::vector<MaskSpec> out;
    for (const auto& m : list) {
        MaskSpec s;
        s.type = m.at("type").get<std::string>();
        s.file = m.value("file", s.type);
        s.includeToAll = m.value("includeToAll", false);
        s.threshold = m.value("threshold", 0.0f);
        s.frequency = m.value("frequency", 2.0f);
        s.offset = m.value("offset", 0.0f);
        s.coastal = m.value("coastal", false);
        out.push_back(s);
    }
    return out;
}

}  // namespace

// Optional settings fall back to the value already in c, so the defaults live in the struct alone.
// Both sections, their mask lists and the multiplier range have no fallback and throw when absent.
GeneratorConfig GeneratorConfig::FromJson(const nlohmann::json& j) {
    GeneratorConfig c;
    c.seed = j.value("seed", c.seed);
    c.width = j.value("width", c.width);
    c.height = j.value("height", c.height);
    const auto& a = j.at("armies");
    c.armyDefaultLevel = a.value("defaultLevel", c.armyDefaultLevel);
    c.maxTextureArmyPower = a.value("maxTextureArmyPower", c.maxTextureArmyPower);
    // The range is a two-element array, minimum first; [0.8, 1.2] gives 0.8 and 1.2.
    c.multiplierMin = a.at("multiplierRange").at(0).get<float>();
    c.multiplierMax = a.at("multiplierRange").at(1).get<float>();
    c.powerMap = a.value("powerMap", c.powerMap);
    c.powerGrey = a.value("powerGrey", c.powerGrey);
    c.powerGreySpread = a.value("powerGreySpread", c.powerGreySpread);
    c.powerFrequency = a.value("powerFrequency", c.powerFrequency);
    c.powerOffset = a.value("powerOffset", c.powerOffset);
    c.armies = Masks(a.at("masks"));
    const auto& b = j.at("buildings");
    c.buildingDefaultLevel = b.value("defaultLevel", c.buildingDefaultLevel);
    c.maxScale = b.value("maxScale", c.maxScale);
    c.distanceScale = b.value("distanceScale", c.distanceScale);
    c.normalScale = b.value("normalScale", c.normalScale);
    c.paddingScale = b.value("paddingScale", c.paddingScale);
    // An absent name stays empty, which MakeBuildingCreator turns into a switched-off flag.
    c.allRegionsBuilding = b.value("allRegionsBuilding", std::string());
    c.grailBuilding = b.value("grailBuilding", std::string());
    c.buildings = Masks(b.at("masks"));
    return c;
}

GeneratorConfig GeneratorConfig::Load(const std::string& planet) {
    auto json = Engine::Assets::LoadJson(MasksFolder(planet) + "/Generators");
    if (!json) throw std::runtime_error("No generator settings under " + MasksFolder(planet));
    return FromJson(*json);
}

}  // namespace Generators

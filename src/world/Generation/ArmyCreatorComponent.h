#pragma once
// Authoring tool on the planet's component list: fills the live regions with the army
// types their masks show, army levels and base army power. The game never calls it.
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class ArmyCreatorComponent : public Engine::Object, public IPlanetComponent {
public:
    // One mask per army type; white pixels mean the type is absent there.
    struct VisualBuildingData {
        std::shared_ptr<Engine::Texture2D> GenerationTexture;
        bool IncludeToAll = false;
        std::string Type;  // asset name of an army type (equal to its key)
    };

    // Asset names of the army types, for picking a mask's type.
    static std::vector<std::string> Names();
    // Grey value of the most frequent three-decimal grey of the pixels under uvs; 0 without uvs.
    static float RegionGrey(const Engine::Texture2D& texture, const std::vector<glm::vec2>& uvs);

    // Rebuilds every region's army types from the masks.
    void GenerateArmies(PlanetSystem& planet);
    // Every army of every region gets a random level below its type's maximum.
    void RandomLevels(PlanetSystem& planet);
    // Every region gets a random base army power from the range, a multiple of 10.
    void RandomArmyPower(PlanetSystem& planet);
    // Every region gets its base army power from the grey power map: darker is stronger.
    void GenerateArmyPowerFromTexture(PlanetSystem& planet);

    void SetDefaultLevel(int level) { _defaultLevel = level; }
    void SetDefaultArmyPower(glm::ivec2 range) { _defaultArmyPower = range; }
    void SetArmyTexture(std::shared_ptr<Engine::Texture2D> texture) { _armyTexture = std::move(texture); }
    void SetMaxTextureArmyPower(float power) { _maxTextureArmyPower = power; }
    void SetArmyMultiplierRange(glm::vec2 range) { _armyMultiplierRange = range; }
    void SetDebug(bool on) { _debug = on; }
    void SetArmiesData(std::vector<VisualBuildingData> data) { _armiesData = std::move(data); }

private:
    int _defaultLevel = 0;
    int _defaultMaxLevel = 0;
    glm::ivec2 _defaultArmyPower{100, 1000};
    std::shared_ptr<Engine::Texture2D> _armyTexture;
    float _maxTextureArmyPower = 12000.0f;
    glm::vec2 _armyMultiplierRange{1.0f, 1.0f};
    bool _debug = false;
    std::vector<VisualBuildingData> _armiesData;
};

}  // namespace TQ::Gameplay::Planet

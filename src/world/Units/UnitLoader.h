#pragma once
// The army and building tables, loaded on first use from "Balance/Armies" and
// "Balance/Buildings" (a folder of typed assets, or one file whose "assets" array
// holds them), and the army power rule every battle and view uses.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "world/Countries/IRegion.h"
#include "world/Units/GenerationArmyData.h"
#include "world/Units/GenerationBuildingData.h"

class UnitLoader {
public:
    static constexpr const char* ArmiesPath = "Balance/Armies";
    static constexpr const char* BuildingsPath = "Balance/Buildings";
    using Armies = std::vector<std::shared_ptr<GenerationArmyData>>;
    using Buildings = std::vector<std::shared_ptr<GenerationBuildingData>>;

    // Tables read from the two folders on first use and kept by this loader (the planet
    // holds the game's, PlanetSystem::Units).
    UnitLoader() = default;
    // Tables given whole (tests, tools); nothing is read.
    UnitLoader(Armies armies, Buildings buildings);

    const Armies& ArmyData() const;
    // Factories included.
    const Buildings& BuildingData() const;
    // A duplicate key is a data error: building the dictionary throws.
    const std::map<std::string, std::shared_ptr<GenerationArmyData>>& ArmiesDictionary() const;
    const std::map<std::string, std::shared_ptr<GenerationBuildingData>>& BuildingsDictionary() const;
    std::vector<std::string> ArmyKeys() const;

    // Power of one unit; throws std::out_of_range for a key the army table lacks.
    int UnitPower(const std::string& armyKey, int level) const;
    // Troop power of the region; maxPower gets the capacity of its built factories.
    float GetArmyPower(const IRegion& region, float& maxPower) const;
    float GetArmyPower(const IRegion& region) const {
        float unused = 0;
        return GetArmyPower(region, unused);
    }

private:
    // Filled on first use; reading balance data does not change what the loader answers.
    mutable std::optional<Armies> _armyData;
    mutable std::optional<Buildings> _buildingData;
    mutable std::optional<std::map<std::string, std::shared_ptr<GenerationArmyData>>> _armiesDictionary;
    mutable std::optional<std::map<std::string, std::shared_ptr<GenerationBuildingData>>> _buildingsDictionary;
};

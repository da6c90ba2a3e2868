#pragma once
// The army and building tables, loaded on first use from "Balance/Armies" and
// "Balance/Buildings" (a folder of typed assets, or one file whose "assets" array
// holds them), and the army power rule every battle and view uses.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/Countries/IRegion.h"
#include "world/Units/GenerationArmyData.h"
#include "world/Units/GenerationBuildingData.h"

class UnitLoader {
public:
    static constexpr const char* ArmiesPath = "Balance/Armies";
    static constexpr const char* BuildingsPath = "Balance/Buildings";

    static const std::vector<std::shared_ptr<GenerationArmyData>>& ArmyData();
    // Factories included.
    static const std::vector<std::shared_ptr<GenerationBuildingData>>& BuildingData();
    // A duplicate key is a data error: building the dictionary throws.
    static const std::map<std::string, std::shared_ptr<GenerationArmyData>>& ArmiesDictionary();
    static const std::map<std::string, std::shared_ptr<GenerationBuildingData>>& BuildingsDictionary();
    static std::vector<std::string> ArmyKeys();

    // Power of one unit; throws std::out_of_range for a key the army table lacks.
    static int UnitPower(const std::string& armyKey, int level);
    // Troop power of the region; maxPower gets the capacity of its built factories.
    static float GetArmyPower(const IRegion& region, float& maxPower);
    static float GetArmyPower(const IRegion& region) {
        float unused = 0;
        return GetArmyPower(region, unused);
    }

    // Tests: install tables directly, or drop them so the next use loads again.
    static void SetData(std::vector<std::shared_ptr<GenerationArmyData>> armies,
                        std::vector<std::shared_ptr<GenerationBuildingData>> buildings);
    static void Reset();
};

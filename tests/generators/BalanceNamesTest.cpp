// The committed generator settings against the committed balance data: the masks name
// their types by asset name while the generators create units by key, so the two must
// be the same strings; and the economy starts.
#include <gtest/gtest.h>

#include <set>

#include "GeneratorConfig.h"
#include "engine/assets/Assets.h"
#include "world/Generation/ArmyCreatorComponent.h"
#include "world/Generation/BuildingCreatorComponent.h"
#include "world/Units/UnitLoader.h"

namespace {

using namespace TQ::Gameplay::Planet;

class BalanceNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Assets::ClearCache();
        config = Generators::GeneratorConfig::Load("Earth");
    }
    Generators::GeneratorConfig config;
    const UnitLoader units;
};

TEST_F(BalanceNamesTest, MaskTypesAreKeysOfTheBalanceData) {
    std::set<std::string> armyKeys, buildingKeys;
    for (const auto& a : units.ArmyData()) armyKeys.insert(a->Key());
    for (const auto& b : units.BuildingData()) buildingKeys.insert(b->Key());
    ASSERT_FALSE(armyKeys.empty());
    ASSERT_FALSE(buildingKeys.empty());
    for (const auto& m : config.armies) {
        EXPECT_TRUE(armyKeys.count(m.type)) << m.type;
        EXPECT_EQ(m.file, m.type);
        EXPECT_TRUE(Engine::Assets::Exists(Generators::GeneratorConfig::MasksFolder("Earth") + "/" + m.file + ".png")) << m.file;
    }
    for (const auto& m : config.buildings) {
        EXPECT_TRUE(buildingKeys.count(m.type)) << m.type;
        EXPECT_EQ(m.file, m.type);
        EXPECT_TRUE(Engine::Assets::Exists(Generators::GeneratorConfig::MasksFolder("Earth") + "/" + m.file + ".png")) << m.file;
    }
    EXPECT_TRUE(buildingKeys.count(config.allRegionsBuilding));
    EXPECT_TRUE(buildingKeys.count(config.grailBuilding));
    // Every building type and every army type but the plain strength has its mask.
    std::set<std::string> masked;
    for (const auto& m : config.buildings) masked.insert(m.type);
    EXPECT_EQ(masked, buildingKeys);
    masked.clear();
    for (const auto& m : config.armies) masked.insert(m.type);
    armyKeys.erase("ENEMY");
    EXPECT_EQ(masked, armyKeys);
}

TEST_F(BalanceNamesTest, AssetNamesAreTheKeysInLoadOrder) {
    std::vector<std::string> armyKeys, buildingKeys;
    for (const auto& a : units.ArmyData()) armyKeys.push_back(a->Key());
    for (const auto& b : units.BuildingData()) buildingKeys.push_back(b->Key());
    EXPECT_EQ(ArmyCreatorComponent::Names(), armyKeys);
    EXPECT_EQ(BuildingCreatorComponent::Names(), buildingKeys);
    // Keys are unique, or the dictionaries would refuse them.
    EXPECT_EQ(units.ArmiesDictionary().size(), armyKeys.size());
    EXPECT_EQ(units.BuildingsDictionary().size(), buildingKeys.size());
}

TEST_F(BalanceNamesTest, TheTownHallEarnsFromLevelOne) {
    const auto& table = units.BuildingsDictionary();
    auto it = table.find(config.allRegionsBuilding);
    ASSERT_NE(it, table.end());
    EXPECT_EQ(it->second->GetIncome(0), 0.0f);
    EXPECT_GT(it->second->GetIncome(1), 0.0f);
}

}  // namespace

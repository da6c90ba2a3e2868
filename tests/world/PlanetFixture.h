#pragma once
// The unit-test planet "Test" (tests/world/fixtures, made by make_fixture.py) loaded
// through the real loader on a headless runtime. Countries in order: AA (AA-1, AA-2),
// UNDEFINED (none), BB (BB-1..3, capital BB-3), CC (CC-1). Region i of the six stands
// at longitude -60 + 30 i on the equator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Runtime.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSaveSubject.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "world/Units/UnitLoader.h"
#include "support/PlainPlanetMeshes.h"

namespace WorldTest {

using namespace TQ::Gameplay::Planet;

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(ORB_TEST_DATA) / "fixtures"; }

// A ray that comes straight down onto the middle of region i.
inline Engine::Ray RayOnto(int regionIndex) {
    float lon = glm::radians(-60.0f + 30.0f * float(regionIndex));
    glm::vec3 dir(std::sin(lon), 0.0f, std::cos(lon));
    return Engine::Ray{dir * 20.0f, -dir};
}

inline std::shared_ptr<GenerationBuildingData> BuildingType(const char* type, const char* key, Engine::Json extra = {}) {
    Engine::Json fields{{"_key", key}, {"_maxLevel", 10}};
    if (extra.is_object()) fields.update(extra);
    return std::shared_ptr<GenerationBuildingData>(Engine::TypeRegistry::Instance().CreateAs<GenerationBuildingData>(type, fields));
}

class PlanetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(FixtureRoot());
        Engine::Assets::ClearCache();
    }
    void TearDown() override {
        Engine::Assets::SetRoot(_previousRoot);
        Engine::Assets::ClearCache();
    }

    // The test planet's tables: infantry worth 2 a unit at level 1; the placeholder country blacklisted.
    void InstallTestTables() {
        auto infantry = std::shared_ptr<GenerationArmyData>(Engine::TypeRegistry::Instance().CreateAs<GenerationArmyData>(
            "GenerationArmyData", {{"_key", "INFANTRY"}, {"_power", {{"type", 1}, {"startValue", 2}, {"denominator", 1}}}}));
        planet->Units() = UnitLoader({infantry}, {BuildingType("GenerationBuildingData", "TOWN_HALL"),
                                                  BuildingType("GenerationFactoryData", "BARRACKS", {{"_armyKey", "INFANTRY"}, {"_maxUnitsCount", 20}})});
        auto black = std::make_shared<CountryBlacklist>();
        black->SetIdentifiers({"UNDEFINED"});
        planet->Exceptor().SetLists(black, std::make_shared<CountryVoidList>());
    }

    // Builds the planet with the usual component order; extra components go after the handler.
    void Build(std::vector<std::shared_ptr<IPlanetComponent>> extra = {}, bool init = true,
               std::shared_ptr<PlanetSaveSubject> save = nullptr) {
        systemsObject = runtime.CreateObject("Systems");
        systems = systemsObject->AddComponent<SystemHandler>();
        planetObject = runtime.CreateObject("Planet");
        planet = planetObject->AddComponent<PlanetSystem>();
        if (withTestTables) InstallTestTables();
        loader = std::make_shared<MeshImporterComponent>();
        loader->SetPlanetName("Test");
        loader->SetCreatePhysics(true);
        planet->Add(loader);
        meshes = planet->Add(std::make_shared<TestSupport::PlainPlanetMeshFactory>());
        chunks = planet->Add(std::make_shared<PlanetChunkSystem>());
        handler = planet->Add(std::make_shared<CountryHandler>());
        this->save = planet->Add(save ? save : std::make_shared<PlanetSaveSubject>());
        filters = planet->Add(std::make_shared<SelectionFilter>());
        for (auto& c : extra) planet->Add(c);
        systems->AddSystem(systemsObject);
        systems->AddSystem(planetObject);
        if (init) planet->Initialize(*systems);
    }

    TestSupport::PlainCountryBorder* Border(const std::string& key) const { return TestSupport::PlainBorder(*planet, key); }

    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::GameObject* systemsObject = nullptr;
    SystemHandler* systems = nullptr;
    Engine::GameObject* planetObject = nullptr;
    PlanetSystem* planet = nullptr;
    std::shared_ptr<MeshImporterComponent> loader;
    TestSupport::PlainPlanetMeshFactory* meshes = nullptr;
    PlanetChunkSystem* chunks = nullptr;
    CountryHandler* handler = nullptr;
    SelectionFilter* filters = nullptr;
    PlanetSaveSubject* save = nullptr;
    // Off: the planet reads the tables and lists of the asset root.
    bool withTestTables = true;

private:
    std::filesystem::path _previousRoot;
};

}  // namespace WorldTest

// The planet's save records through the real save observer, save manager and file.
#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "PlanetFixture.h"

#include <stdlib.h>

#include <fstream>

#include "engine/io/DataDirectory.h"
#include "framework/SaveSystem/SaveLoad/EntitySaveObserver.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "support/TempDir.h"

using namespace WorldTest;
using Game::SaveSystem::Core::SaveManager;

class PlanetSaveFile : public PlanetFixture {
protected:
    void SetUp() override {
        Engine::DataDirectory::Set(dir);
        // The game's save manager (its SaveLoad is made in the fixture's runtime) reads its
        // configuration from the shipped assets on first use.
        Saves().Module();
        PlanetFixture::SetUp();
    }
    void TearDown() override {
        PlanetFixture::TearDown();
    }
    // One session: the observer loads the planet's subject, then the planet starts.
    void StartSession() {
        Build({}, false);
        auto* observerObject = runtime.CreateObject("SaveObserver");
        auto* observer = observerObject->AddComponent<TQ::Gameplay::SaveLoad::EntitySaveObserver>();
        systems->AddSystem(observerObject);
        observer->Initialize(*systems);
        planet->Initialize(*systems);
    }
    Engine::Json SavedFile() {
        Saves().SaveCacheToDisk();
        std::ifstream in(dir / "save.json");
        if (!in) return Engine::Json::object();
        return Engine::Json::parse(in);
    }
    static SaveManager& Saves() { return *TQ::Gameplay::SaveLoad::SaveLoad::Saves(); }
    static bool Has(const Engine::Json& file, const std::string& key) { return file.dump().find("\"" + key + "\"") != std::string::npos; }
    TestSupport::TempDir temp{"orb-world-save"};
    const std::filesystem::path dir = temp.Path();
};

TEST_F(PlanetSaveFile, RecordsReachTheFileUnderSlotKeysAndComeBackNextSession) {
    StartSession();
    EXPECT_FALSE(Has(SavedFile(), "Slot0_Planet"));  // a new game stores nothing for the planet
    auto region = handler->GetRegionByKey("BB-2");
    for (int i = 0; i < 10; ++i) region->SetExplored(true);
    auto troops = std::make_shared<RegionArmyData>();
    troops->Data = {{"INFANTRY", 3, 1}};
    region->AddMetaData(RegionMetaData::Army, troops, false);
    RegionBattleMark::Set(*region);
    handler->SwitchRegion(handler->GetCountry("BB"), region, handler->GetCountry("AA"), true);
    auto file = SavedFile();
    ASSERT_TRUE(Has(file, "Slot0_BB-2")) << file.dump();
    ASSERT_TRUE(Has(file, "Slot0_Planet"));
    EXPECT_EQ(file.dump().find("\"4\""), std::string::npos);  // the battle mark's key never appears

    runtime.DestroyImmediate(planetObject);
    runtime.DestroyImmediate(systemsObject);
    StartSession();
    auto back = handler->GetRegionByKey("BB-2");
    EXPECT_EQ(handler->GetCountryByRegion(back)->Key(), "AA");
    EXPECT_TRUE(back->Explored());
    ASSERT_TRUE(save->Countries());
    EXPECT_EQ(save->Countries()->size(), 1u);  // listed once after many changes
    // Saved under a computer owner: troops back to the start strength.
    auto army = RegionTroops::Of(*back);
    ASSERT_TRUE(army);
    EXPECT_EQ(army->Data[0].Amount, 40.0f);
    EXPECT_FALSE(RegionBattleMark::Has(*back));
}

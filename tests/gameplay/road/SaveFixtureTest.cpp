// A save written by an earlier build of the game loads into the same state. The fixture
// (fixtures/save.json) was left by a short game on the shipped scene: Belgium approved,
// two unit groups on Brussels, the explored North Brabant conquered from the Netherlands
// and made a factory with grown troops (one of its groups keyed "ENEMY"), a rebellion in
// Flanders and a reinforcement of Flanders still running at the end (its battle mark is
// never saved), Wallonia with its troops lost to the Netherlands, money in the wallet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "engine/core/TypeReflection.h"

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::Controllers;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {

Engine::Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Engine::Json::parse(in);
}

// A record without its buildings' placements, which the buildings handler settles again at start.
Engine::Json WithoutPlacements(Engine::Json record) {
    if (record.contains("value") && record["value"].is_object() && record["value"].contains("Buildings"))
        for (auto& b : record["value"]["Buildings"]) b.erase("TransformInfo");
    return record;
}

struct Troop {
    std::string key;
    float amount;
    int level;
};

std::vector<Troop> TroopsOf(const IRegion& region) {
    std::vector<Troop> out;
    if (auto army = RegionTroops::Of(region))
        for (const auto& e : army->Data) out.push_back({e.ArmyKey, e.Amount, e.Level});
    return out;
}

std::string TypeOf(const IRegion& region) {
    const IRegionType* type = RegionTypes::Of(region);
    return type ? type->RegionType() : "none";
}

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        std::filesystem::copy_file(std::filesystem::path(ORB_TEST_DATA) / "fixtures" / "save.json", dir / "save.json");
        Engine::DataDirectory::Set(dir);
        Engine::Assets::ClearCache();
        runtime = std::make_unique<Engine::Runtime>();
        ASSERT_TRUE(runtime->LoadBuildScenes());
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadSceneNow(1));
        systems = runtime->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        // The state as loaded: no periodic component (the rebellion in Flanders among them)
        // acts on it in the frames these tests run.
        systems->SetTickablesActive(false);
        runtime->Step(0.25);
        player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
        countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        ASSERT_TRUE(player && countries);
    }
    void TearDown() override {
        runtime.reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }
    std::shared_ptr<IRegion> Region(const std::string& key) const { return countries->GetRegionByKey(key); }
    std::string Owner(const std::string& regionKey) const { return countries->GetCountryByRegion(Region(regionKey))->Key(); }

    TestSupport::TempDir temp{"orb-save-fixture"};
    const std::filesystem::path dir = temp.Path();
    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    SystemHandler* systems = nullptr;
    PlayerCountryHandler* player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* countries = nullptr;
};

}  // namespace

TEST_F(SaveFixture, AnEarlierSaveLoadsTheSameState) {
    ASSERT_FALSE(player->Selecting());
    ASSERT_TRUE(player->PlayerCountry());
    EXPECT_EQ(player->PlayerCountry()->Key(), "BE");
    EXPECT_EQ(countries->PlayerCountry(), player->PlayerCountry());
    EXPECT_EQ(player->PlayerNewRegions(), 0) << "three regions at approval, three now";
    EXPECT_EQ(player->PlayerCountry()->Capital()->Key(), "BE-BRU");
    EXPECT_EQ(Owner("NL-NB"), "BE");
    EXPECT_EQ(Owner("BE-WALLOON"), "NL");
    EXPECT_EQ(countries->GetCountry("NL")->Capital()->Key(), "NL-GE");

    struct Expected {
        std::string region;
        std::string type;
        std::vector<Troop> troops;
        float power;
    };
    // Infantry is worth 3 a unit at level 1 and 4 at level 2, a tank 9 at level 1; "ENEMY"
    // is 1 at level 0 when it is one group among others. Wallonia's troops went back to its
    // start strength of 240, as every computer country's do at a load.
    const std::vector<Expected> cases = {
        {"BE-BRU", "FactoryRegionType", {{"INFANTRY", 16, 1}, {"TANK", 2, 1}}, 16 * 3 + 2 * 9},
        {"BE-FLEMISH", "EconomicRegionType", {{"INFANTRY", 4, 1}}, 12},
        {"NL-NB", "FactoryRegionType", {{"INFANTRY", 5.5f, 2}, {"ENEMY", 3, 0}}, 5.5f * 4 + 3},
        {"BE-WALLOON", "EconomicRegionType", {{"INFANTRY", 240, 1}}, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        auto region = Region(c.region);
        ASSERT_TRUE(region);
        EXPECT_TRUE(region->Explored());
        EXPECT_EQ(TypeOf(*region), c.type);
        auto troops = TroopsOf(*region);
        ASSERT_EQ(troops.size(), c.troops.size());
        for (size_t i = 0; i < troops.size(); ++i) {
            EXPECT_EQ(troops[i].key, c.troops[i].key);
            EXPECT_FLOAT_EQ(troops[i].amount, c.troops[i].amount);
            EXPECT_EQ(troops[i].level, c.troops[i].level);
        }
        EXPECT_FLOAT_EQ(countries->Units().GetArmyPower(*region), c.power);
        EXPECT_FALSE(RegionBattleMark::Has(*region));
    }
    auto rebellion = std::dynamic_pointer_cast<RebellionData>(Region("BE-FLEMISH")->GetMetaData(RegionMetaData::Rebellion));
    ASSERT_TRUE(rebellion);
    EXPECT_FLOAT_EQ(rebellion->CurrentProgress, 0.25f);
    // The capital keeps its one town hall at level 1; the approval set everything else to 0.
    std::vector<std::pair<std::string, int>> buildings;
    for (const auto& b : Region("BE-BRU")->Buildings()) buildings.emplace_back(b->Key(), b->Level());
    EXPECT_EQ(buildings, (std::vector<std::pair<std::string, int>>{
                             {"TOWN_HALL", 0}, {"FARM", 0}, {"OIL_RIG", 0}, {"BARRACKS", 0}, {"TOWN_HALL", 1}}));

    Wallet* wallet = Wallet::Instance();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value().ToString(), "1.5K");
    EXPECT_EQ(wallet->Get(ResourceType::Hard).Value().ToString(), "25");
    EXPECT_EQ(SystemHandlerExtension::GetEntitySystemComponent<GlobalEventStatistics>(*systems)->PlayerFightsCount(), 1);
    EXPECT_EQ(SystemHandlerExtension::GetEntitySystemComponent<GlobalEventStatistics>(*systems)->PlayerLevel(), 1);
}

// Written again from the loaded state, the records are what the file held.
TEST_F(SaveFixture, ALoadedGameWritesTheSameRecordsBack) {
    const Engine::Json before = ReadJson(std::filesystem::path(ORB_TEST_DATA) / "fixtures" / "save.json")["values"];
    for (const char* key : {"BE-BRU", "BE-FLEMISH", "NL-NB", "BE-WALLOON"}) Region(key)->TriggerChangeEvent();
    runtime->Step(0.25);
    runtime->Quit();
    const Engine::Json after = ReadJson(dir / "save.json")["values"];
    for (const char* key : {"Slot0_BE-BRU", "Slot0_BE-FLEMISH", "Slot0_NL-NB", "Slot0_Player", "Slot0_PlayerStartRegions", "Slot0_Wallet",
                            "Slot0_GlobalEventStatistics", "Slot0_Earth"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(after.contains(key));
        EXPECT_EQ(WithoutPlacements(after[key]), WithoutPlacements(before[key]));
    }
    // Wallonia is the Netherlands' now: its troops are written at their start strength.
    Engine::Json walloon = before["Slot0_BE-WALLOON"];
    walloon["value"]["MetaData"]["1"]["Data"][0]["Amount"] = 240.0;
    EXPECT_EQ(WithoutPlacements(after["Slot0_BE-WALLOON"]), WithoutPlacements(walloon));
}

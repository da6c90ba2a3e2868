// The main road of play in the shipped game scene, headless: approve a country, drag
// from its capital's orbling to a neighbouring enemy region through the real input path
// (pointer events at the screen points of the two regions' middles, through the orbit
// camera), let the battle run to the conquest, then start again on the same save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/input/Input.h"
#include "framework/InputSystem/InputSystem.h"
#include "world/Presentation/CountryBorderGroup.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/GlobalEventStatistics.h"
#include "presentation/CameraSystem/CameraController.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::Controllers;

namespace {

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orb-road-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Engine::Log::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::DataDirectory::Set(dir);
    }
    void TearDown() override {
        runtime.reset();
        Game::SaveSystem::Core::SaveManager::Shutdown();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::Log::SetConsole(true);
        std::filesystem::remove_all(dir);
    }
    void Start() {
        runtime.reset();
        Game::SaveSystem::Core::SaveManager::Shutdown();
        TQ::Gameplay::SaveLoad::SaveLoad::ResetTimeStamp();
        Engine::Assets::ClearCache();
        UnitLoader::Reset();
        CountryExceptor::Reset();
        runtime = std::make_unique<Engine::Runtime>();
        ASSERT_TRUE(runtime->LoadBuildScenes());
        ASSERT_TRUE(runtime->LoadScene(1));
        runtime->Step(1.0 / 60.0);
        systems = runtime->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
        countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
        ASSERT_TRUE(player && countries && rig && rig->Camera());
        camera = rig->Camera();
        planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
        ASSERT_NE(planet, nullptr);
        // The camera settles on its start view first.
        for (int i = 0; i < 180; ++i) runtime->Step(1.0 / 60.0);
    }
    // The region's middle in the world: middles are in the space of the region's border object.
    glm::vec3 World(const IRegion& region) const {
        for (auto* border : planet->CountryBorders)
            if (border->REGION_KEY == region.Key()) return border->transform().TransformPoint(region.MiddlePosition());
        return region.MiddlePosition();
    }
    glm::vec2 Screen(const IRegion& region) const {
        glm::vec3 p = camera->WorldToScreenPoint(World(region));
        return glm::vec2(p.x, p.y);
    }
    float Facing(const IRegion& region) const {
        return glm::dot(glm::normalize(World(region)), glm::normalize(camera->transform().Position()));
    }
    bool OnScreen(const IRegion& region) const {
        glm::vec3 p = camera->WorldToScreenPoint(World(region));
        glm::vec2 size = camera->PixelSize();
        return p.z > 0 && p.x > 20 && p.y > 20 && p.x < size.x - 20 && p.y < size.y - 20 && Facing(region) > 0.85f;
    }

    std::filesystem::path dir, previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    SystemHandler* systems = nullptr;
    PlayerCountryHandler* player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* countries = nullptr;
    Engine::Camera* camera = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* planet = nullptr;
};

}  // namespace

TEST_F(Road, ApproveDragConquerAndKeepTheConquestAcrossARestart) {
    Start();
    ASSERT_TRUE(player->Selecting());
    // A playable country whose capital faces the camera, with a foreign region next to it.
    std::shared_ptr<ICountry> home;
    std::shared_ptr<IRegion> capital, target;
    float best = -2;
    for (const auto& c : countries->Countries()) {
        if (c->Regions().size() < 2 || CountryExceptor::IsBlacklisted(*c) || !OnScreen(*c->Capital())) continue;
        float facing = Facing(*c->Capital());
        if (facing <= best) continue;
        std::shared_ptr<IRegion> near;
        float nearest = 0.6f;
        for (const auto& other : countries->Countries()) {
            if (other == c || CountryExceptor::IsBlacklisted(*other)) continue;
            for (const auto& r : other->Regions()) {
                float d = glm::distance(World(*r), World(*c->Capital()));
                if (d < nearest && OnScreen(*r)) nearest = d, near = r;
            }
        }
        if (!near) continue;
        best = facing, home = c, capital = c->Capital(), target = near;
    }
    ASSERT_TRUE(home && target);
    const std::string targetKey = target->Key();
    player->SelectCountryByKey(home->Key());
    player->ApprovePlayerCountry();
    ASSERT_EQ(player->PlayerCountry(), home);
    runtime->Step(1.0 / 60.0);

    // Troops as army growth and an inspection would leave them.
    auto army = std::make_shared<RegionArmyData>();
    army->Data.emplace_back("INFANTRY", 30, 1);
    capital->AddMetaData(RegionMetaData::Army, army, false);
    target->SetExplored(true);
    auto enemy = std::make_shared<RegionArmyData>();
    enemy->Data.emplace_back("ENEMY", 35, 0);
    target->AddMetaData(RegionMetaData::Army, enemy, false);

    Engine::UITestDriver driver(*runtime);
    driver.Press(Screen(*capital));
    auto* drag = SystemHandlerExtension::GetEntitySystemComponent<OrblingDragCollector>(*systems);
    ASSERT_TRUE(drag->InDrag()) << "the press on " << capital->Key() << " was refused";
    driver.Release(Screen(*target));
    auto* funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems);
    ASSERT_EQ(funnels->Funnels().size(), 1u) << "no route from " << capital->Key() << " to " << targetKey;
    EXPECT_EQ(funnels->Funnels()[0]->EndRegion(), target);
    EXPECT_TRUE(target->GetMetaData(RegionMetaData::Battle));

    driver.PumpFrames(60 * 8);  // four payments of 10, one per second
    EXPECT_EQ(countries->GetCountryByRegion(target), home);
    EXPECT_EQ(countries->SelectedRegion(), target);
    EXPECT_EQ(GlobalEventStatistics::PlayerLevel(), 1);
    driver.PumpFrames(310);  // the next flush of the deferred saves

    Start();
    EXPECT_FALSE(player->Selecting());
    ASSERT_TRUE(player->PlayerCountry());
    EXPECT_EQ(player->PlayerCountry()->Key(), home->Key());
    EXPECT_EQ(countries->GetCountryByRegion(countries->GetRegionByKey(targetKey))->Key(), home->Key());
    EXPECT_EQ(GlobalEventStatistics::PlayerFightsCount(), 1);
}

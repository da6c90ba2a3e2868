// The main road in an offscreen window: screenshots of the country selection, the approved
// country, a running battle and the conquered region. The drag itself is covered headless
// through the input path; here the route is added directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Presentation/CountryBorderGroup.h"

using namespace TQ::Gameplay::Controllers;

TEST(RoadScreenshots, SelectionApprovalBattleAndConquest) {
    if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    char pattern[] = "/tmp/orb-road-shots-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Engine::DataDirectory::Set(pattern);
    Game::SaveSystem::Core::SaveManager::Shutdown();
    const auto out = std::filesystem::current_path();
    Engine::Runtime rt;
    Engine::SdlBackend backend;
    ASSERT_TRUE(backend.Open(rt));
    ASSERT_TRUE(rt.LoadBuildScenes());
    ASSERT_TRUE(rt.LoadScene(1));
    auto frames = [&](int n, const std::string& shot = "") {
        for (int i = 0; i < n; ++i) {
            rt.Step(backend.BeginFrame(rt));
            ASSERT_TRUE(backend.EndFrame(rt, i == n - 1 && !shot.empty() ? (out / shot).string() : ""));
        }
    };
    frames(120, "road_1_selection.png");
    auto* systems = rt.FindObjectOfType<SystemHandler>();
    ASSERT_NE(systems, nullptr);
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
    auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    auto* camera = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>()->Camera();
    ASSERT_TRUE(player && countries && planet && camera);
    auto world = [&](const IRegion& r) {
        for (auto* b : planet->CountryBorders)
            if (b->REGION_KEY == r.Key()) return b->transform().TransformPoint(r.MiddlePosition());
        return r.MiddlePosition();
    };
    auto facing = [&](const IRegion& r) { return glm::dot(glm::normalize(world(r)), glm::normalize(camera->transform().Position())); };
    // The country whose capital faces the camera most, with a foreign region next to the capital.
    std::shared_ptr<ICountry> home;
    std::shared_ptr<IRegion> target;
    float best = -2;
    for (const auto& c : countries->Countries()) {
        if (c->Regions().size() < 2 || CountryExceptor::IsBlacklisted(*c) || facing(*c->Capital()) <= best) continue;
        std::shared_ptr<IRegion> near;
        float nearest = 0.6f;
        for (const auto& other : countries->Countries()) {
            if (other == c || CountryExceptor::IsBlacklisted(*other)) continue;
            for (const auto& r : other->Regions()) {
                float d = glm::distance(world(*r), world(*c->Capital()));
                if (d < nearest) nearest = d, near = r;
            }
        }
        if (near) best = facing(*c->Capital()), home = c, target = near;
    }
    ASSERT_TRUE(home && target);
    player->SelectCountryByKey(home->Key());
    frames(30);
    player->ApprovePlayerCountry();
    frames(60, "road_2_approved.png");

    auto capital = home->Capital();
    auto army = std::make_shared<RegionArmyData>();
    army->Data.emplace_back("INFANTRY", 30, 1);
    capital->AddMetaData(RegionMetaData::Army, army, false);
    target->SetExplored(true);
    auto enemy = std::make_shared<RegionArmyData>();
    enemy->Data.emplace_back("ENEMY", 35, 0);
    target->AddMetaData(RegionMetaData::Army, enemy, false);
    SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems)->AddFunell(capital, target);
    countries->SelectCountryAndRegion(countries->GetCountryByRegion(target)->Key(), target->Key());
    frames(5, "road_3_battle.png");
    EXPECT_TRUE(target->GetMetaData(RegionMetaData::Battle));
    frames(300, "road_4_conquered.png");
    EXPECT_EQ(countries->GetCountryByRegion(target), home);
    backend.Close();
    Game::SaveSystem::Core::SaveManager::Shutdown();
    std::filesystem::remove_all(pattern);
    for (const char* shot : {"road_1_selection.png", "road_2_approved.png", "road_3_battle.png", "road_4_conquered.png"})
        EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

// Attack routes in an offscreen window: two of the player's factory regions dragged towards
// a foreign region (arcs following the finger), then the routes aimed and released (flying
// effects carrying the player's flag). Screenshots routes_1_drag.png, routes_2_release.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/WeakRef.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/UIService.h"
#include "framework/InputSystem/InputSystem.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "gameplay/Controllers/NukeController.h"
#include "presentation/Planet/FunnelWorldVisual.h"
#include "presentation/Planet/NukeVisual.h"
#include "presentation/Cutscenes/CutsceneSystem.h"
#include "presentation/Cutscenes/NukeCutscene.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "../../gameplay/window/WindowGame.h"

using namespace TQ::Gameplay::Controllers;

TEST(RouteLinesScreenshots, ArcsDuringADragThenFlyingEffects) {
    TestSupport::WindowGame game("orb-route-shots");
    ASSERT_NO_FATAL_FAILURE(game.Open("en"));
    Engine::Runtime& rt = *game.rt;
    auto frames = [&](int n, const std::string& shot = "") { game.Frames(n, shot); };
    frames(60);
    ASSERT_NO_FATAL_FAILURE(game.FindParts());
    auto* countries = game.countries;
    TQ::Gameplay::Planet::FunnelWorldVisual* visual = nullptr;
    game.planet->TryGetEntityComponent(visual);
    auto* funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*game.systems);
    ASSERT_TRUE(visual && funnels);
    auto facing = [&](const IRegion& r) {
        return glm::dot(glm::normalize(game.World(r)), glm::normalize(game.rig->Camera()->transform().Position()));
    };

    // A country of a few regions facing the camera, approved through its button.
    std::shared_ptr<ICountry> home;
    float best = -2;
    for (const auto& c : countries->Countries())
        if (c->Regions().size() >= 3 && c->Regions().size() <= 12 && !countries->Exceptor().IsBlacklisted(*c) && facing(*c->Capital()) > best)
            best = facing(*c->Capital()), home = c;
    ASSERT_TRUE(home);
    game.player->SelectCountryByKey(home->Key());
    game.Settle();
    auto* approve = rt.Find("UI/Content/SelectCountryPanel/Footer/Approve", true);
    ASSERT_TRUE(approve && approve->ActiveInHierarchy());
    Engine::Canvas::LayoutAll();
    glm::vec2 button = Engine::RectTransform::Of(approve)->ScreenCenter();
    for (bool down : {true, false}) {
        Engine::Input::InjectPointerMove(button);
        down ? Engine::Input::InjectPointerDown(0, button) : Engine::Input::InjectPointerUp(0, button);
        frames(1);
    }
    ASSERT_EQ(game.player->PlayerCountry(), home);
    game.Settle();

    // Two own regions made factories (an airfield and barracks), the farthest apart on screen.
    auto onScreen = [&](const IRegion& r) {
        const glm::vec2 p = game.Screen(r);
        return p.x > 60 && p.x < 460 && p.y > 250 && p.y < 800;  // clear of the HUD
    };
    std::vector<std::shared_ptr<IRegion>> starts;
    for (const auto& r : home->Regions())
        if (onScreen(*r)) starts.push_back(r);
    ASSERT_GE(starts.size(), 2u);
    std::sort(starts.begin(), starts.end(), [&](const auto& a, const auto& b) { return game.Screen(*a).x < game.Screen(*b).x; });
    starts = {starts.front(), starts.back()};
    const char* factories[] = {"AIRFIELD", "BARRACKS"};
    for (size_t i = 0; i < 2; ++i) {
        starts[i]->AddBuildingType(factories[i]);
        starts[i]->Buildings().back()->SetLevel(1);
        RegionTypes::SetFactory(*starts[i]);
    }
    // The foreign region on screen nearest to a point across the sea, above the two.
    const glm::vec2 across = (game.Screen(*starts[0]) + game.Screen(*starts[1])) * 0.5f + glm::vec2(0, -220);
    std::shared_ptr<IRegion> target;
    float nearest = 1e9f;
    for (const auto& other : countries->Countries()) {
        if (other == home || countries->Exceptor().IsBlacklisted(*other)) continue;
        for (const auto& r : other->Regions()) {
            if (!onScreen(*r)) continue;
            float d = glm::distance(game.Screen(*r), across);
            if (d < nearest) nearest = d, target = r;
        }
    }
    ASSERT_TRUE(target);
    std::vector<std::shared_ptr<TQ::Gameplay::Base::Funnel>> routes;
    for (const auto& s : starts) {
        // The battle engine drops routes from regions without troops.
        RegionTroops::Replace(*s, RegionTroops::PlainStrength(300));
        funnels->AddFunell(s, nullptr);
        ASSERT_FALSE(funnels->Funnels().empty());
        routes.push_back(funnels->Funnels().back());
    }
    ASSERT_EQ(visual->RouteCount(), 2u);

    // The finger held a little beyond the target: every open route draws its arcs there.
    glm::vec2 at = game.Screen(*target);
    Engine::Input::InjectPointerMove(at);
    Engine::Input::InjectPointerDown(0, at);
    frames(1);
    frames(2, "routes_1_drag.png");
    ASSERT_TRUE(InputSystem::Instance() && InputSystem::Instance()->IsPointerDown());
    for (const auto& route : routes) {
        auto arcs = visual->Arcs(*route);
        ASSERT_EQ(arcs.size(), 3u);
        for (auto* arc : arcs) {
            EXPECT_TRUE(arc->Renderer()->Enabled());
            EXPECT_GE(arc->Renderer()->PositionCount(), 2u);
        }
    }

    // Aimed and released: the kept arcs turn into effects flying towards the target.
    for (const auto& route : routes) route->SetEndRegion(target);
    visual->DragStopped();
    // Let go after a short slide, so the release is no tap on the target.
    target->SetExplored(true);
    Engine::Input::InjectPointerMove(at + glm::vec2(30, 0));
    frames(1);
    Engine::Input::InjectPointerUp(0, at + glm::vec2(30, 0));
    frames(40, "routes_2_release.png");
    int flying = 0;
    for (const auto& route : routes)
        for (auto* arc : visual->Arcs(*route)) {
            EXPECT_FALSE(arc->Renderer()->Enabled());
            flying += arc->Effect()->ParticleCount() > 0;
        }
    EXPECT_GT(flying, 0);
    rt.Quit();
    game.backend->Close();
}

// The strike's target selection: the crosshair above the centre picks the region under it
// and its label names the owner; a foreign region is aimed and the approved strike plays its
// cut-scene, the blast in the middle of the screen. Screenshots strike_1_crosshair.png, strike_2_explosion.png.
TEST(StrikeScreenshots, CrosshairWithItsLabelThenTheStrike) {
    TestSupport::WindowGame game("orb-strike-shots");
    ASSERT_NO_FATAL_FAILURE(game.Open("en"));
    Engine::Runtime& rt = *game.rt;
    auto frames = [&](int n, const std::string& shot = "") { game.Frames(n, shot); };
    frames(60);
    ASSERT_NO_FATAL_FAILURE(game.FindParts());
    auto* countries = game.countries;
    TQ::Gameplay::Planet::NukeVisual* visual = nullptr;
    game.planet->TryGetEntityComponent(visual);
    auto* nuke = SystemHandlerExtension::GetEntitySystemComponent<NukeController>(*game.systems);
    ASSERT_TRUE(visual && nuke);
    // A country facing the camera, approved through its button.
    std::shared_ptr<ICountry> home;
    float best = -2;
    for (const auto& c : countries->Countries()) {
        if (c->Regions().size() < 3 || c->Regions().size() > 12 || countries->Exceptor().IsBlacklisted(*c)) continue;
        float f = glm::dot(glm::normalize(game.World(*c->Capital())), glm::normalize(game.camera->transform().Position()));
        if (f > best) best = f, home = c;
    }
    ASSERT_TRUE(home);
    game.player->SelectCountryByKey(home->Key());
    game.Settle();
    auto* approve = rt.Find("UI/Content/SelectCountryPanel/Footer/Approve", true);
    ASSERT_TRUE(approve && approve->ActiveInHierarchy());
    Engine::Canvas::LayoutAll();
    glm::vec2 button = Engine::RectTransform::Of(approve)->ScreenCenter();
    for (bool down : {true, false}) {
        Engine::Input::InjectPointerMove(button);
        down ? Engine::Input::InjectPointerDown(0, button) : Engine::Input::InjectPointerUp(0, button);
        frames(1);
    }
    ASSERT_EQ(game.player->PlayerCountry(), home);
    game.Settle();

    nuke->SetNukeSelection(true);
    game.Settle();
    EXPECT_TRUE(visual->NukeMode());
    auto* targeting = rt.Find("UI/NukeTargeting", true);
    ASSERT_TRUE(targeting && targeting->ActiveInHierarchy());
    frames(1, "strike_1_crosshair.png");
    auto selected = countries->SelectedRegion();
    ASSERT_TRUE(selected) << "the crosshair picked nothing";
    EXPECT_FALSE(visual->LabelText().empty());

    // The strike needs a foreign target: the nearest foreign region to the pick is aimed.
    std::shared_ptr<IRegion> foreign = countries->GetCountryByRegion(selected) != home ? selected : nullptr;
    float nearest = 1e9f;
    for (const auto& other : countries->Countries()) {
        if (foreign == selected || other == home || countries->Exceptor().IsBlacklisted(*other)) continue;
        for (const auto& r : other->Regions())
            if (float d = glm::distance(game.World(*r), game.World(*selected)); d < nearest) nearest = d, foreign = r;
    }
    ASSERT_TRUE(foreign);
    if (foreign != selected) countries->SelectCountryAndRegion(countries->GetCountryByRegion(foreign)->Key(), foreign->Key());
    ASSERT_EQ(nuke->CurrentRegion(), foreign);

    nuke->Nuke();
    EXPECT_TRUE(visual->InCutscene());
    TQ::Gameplay::Cutscenes::CutsceneSystem* cutscenes = nullptr;
    ASSERT_TRUE(game.rig->TryGetEntityComponent(cutscenes) && cutscenes);
    ASSERT_EQ(cutscenes->Cutscenes().size(), 1u);
    auto* strike = dynamic_cast<TQ::Gameplay::Cutscenes::NukeCutscene*>(cutscenes->Cutscenes().front());
    ASSERT_TRUE(strike && strike->Effect());
    Engine::WeakRef<Engine::GameObject> effect(strike->Effect());
    // The blast shows from two seconds on, in the middle of the screen.
    frames(130, "strike_2_explosion.png");
    ASSERT_TRUE(effect && effect->ActiveInHierarchy());
    const glm::vec3 blast = game.camera->WorldToScreenPoint(effect->transform().Position());
    EXPECT_GT(blast.z, 0.0f);
    EXPECT_LT(std::abs(blast.x - 270.0f), 135.0f);
    EXPECT_LT(std::abs(blast.y - 480.0f), 240.0f);
    // The blast stands on the struck region, its cap over the region's middle on screen.
    const glm::vec3 struck = game.camera->WorldToScreenPoint(game.World(*foreign));
    EXPECT_LT(glm::distance(glm::vec2(blast), glm::vec2(struck)), 20.0f);
    rt.Quit();
    game.backend->Close();
}

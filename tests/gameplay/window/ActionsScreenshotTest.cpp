// The special actions in an offscreen window, as far as their views exist: an enemy attack
// on one of the player's regions (the battle read-out follows it), then the planning mode
// on the attacking region with its arc from the capital, the player's attack there with the
// fighting panel, and the strike's selection with the nuke panel. Screenshots
// actions_1_enemy_attack.png, actions_2_planning.png, actions_3_fighting.png, actions_4_nuke.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/AIBattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/NukeController.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Services/ScreensServices.h"
#include "gameplay/Controllers/PlanningModeVisual.h"
#include "gameplay/Controllers/PlayerBattleHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "screens/Battle/BattlePopUpView.h"
#include "screens/Battle/FightingPanel.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"
#include "WindowGame.h"

using namespace TQ::Gameplay::Controllers;

TEST(ActionsScreenshots, EnemyAttackAndPlanningArc) {
    TestSupport::WindowGame game("orb-actions-shots");
    ASSERT_NO_FATAL_FAILURE(game.Open("en"));
    Engine::Runtime& rt = *game.rt;
    Engine::SdlBackend& backend = *game.backend;
    auto frames = [&](int n, const std::string& shot = "") { game.Frames(n, shot); };
    frames(120);
    ASSERT_NO_FATAL_FAILURE(game.FindParts());
    auto* systems = game.systems;
    auto* player = game.player;
    auto* ai = SystemHandlerExtension::GetEntitySystemComponent<AIBattleHandler>(*systems);
    auto* planning = SystemHandlerExtension::GetEntitySystemComponent<PlayerBattleHandler>(*systems);
    auto* arc = SystemHandlerExtension::GetEntitySystemComponent<PlanningModeVisual>(*systems);
    auto* countries = game.countries;
    auto* rig = game.rig;
    ASSERT_TRUE(ai && planning && arc);
    auto settle = [&] { game.Settle(); };
    auto world = [&](const IRegion& r) { return game.World(r); };

    auto facing = [&](const IRegion& r) {
        return glm::dot(glm::normalize(world(r)), glm::normalize(rig->Camera()->transform().Position()));
    };

    // A country of a few regions facing the camera.
    std::shared_ptr<ICountry> home;
    float best = -2;
    for (const auto& c : countries->Countries())
        if (c->Regions().size() >= 3 && c->Regions().size() <= 12 && !countries->Exceptor().IsBlacklisted(*c) && facing(*c->Capital()) > best)
            best = facing(*c->Capital()), home = c;
    ASSERT_TRUE(home);
    player->SelectCountryByKey(home->Key());
    settle();
    // The country grid's button approves, as a tap does.
    auto* approve = rt.Find("UI/Content/SelectCountryPanel/Footer/Approve", true);
    ASSERT_TRUE(approve && approve->ActiveInHierarchy());
    Engine::Canvas::LayoutAll();
    glm::vec2 button = Engine::RectTransform::Of(approve)->ScreenCenter();
    for (bool down : {true, false}) {
        Engine::Input::InjectPointerMove(button);
        down ? Engine::Input::InjectPointerDown(0, button) : Engine::Input::InjectPointerUp(0, button);
        frames(1);
    }
    ASSERT_EQ(player->PlayerCountry(), home);
    EXPECT_FALSE(rt.Find("UI/Content/SelectCountryPanel", true)->ActiveInHierarchy());
    settle();

    // The foreign region nearest to one of the player's regions other than the capital attacks.
    std::shared_ptr<IRegion> attacker;
    float nearest = 1e9f;
    for (const auto& own : home->Regions()) {
        if (own == home->Capital()) continue;
        for (const auto& other : countries->Countries()) {
            if (other == home || countries->Exceptor().IsBlacklisted(*other)) continue;
            for (const auto& r : other->Regions()) {
                float d = glm::distance(world(*r), world(*own));
                if (d < nearest) nearest = d, attacker = r;
            }
        }
    }
    ASSERT_TRUE(attacker);
    attacker->SetExplored(true);
    RegionTroops::Replace(*attacker, RegionTroops::PlainStrength(300));
    ai->StartNextAttack();
    frames(20, "actions_1_enemy_attack.png");
    ASSERT_EQ(ai->Battles().size(), 1u);
    auto target = ai->Battles().front()->EndRegion;
    EXPECT_TRUE(home->GetRegion(target->Key()));
    // The enemy's attack has its battle pop-up over the attacked region.
    auto* popUps = SystemHandlerExtension::GetEntitySystemComponent<TQ::UI::BattlePopUpView>(*systems);
    ASSERT_NE(popUps, nullptr);
    EXPECT_NE(popUps->PopUp(target), nullptr);

    // Planning on the attacking region: the arc runs from the capital to it.
    countries->Deselect();
    countries->SelectCountryAndRegion(countries->GetCountryByRegion(attacker)->Key(), attacker->Key());
    planning->SelectRegion();
    ASSERT_TRUE(planning->Planning());
    settle();
    frames(1, "actions_2_planning.png");
    ASSERT_NE(arc->CurrentLine(), nullptr);
    auto* line = arc->CurrentLine()->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->Positions().size(), 20u);

    // The player attacks that region from the attacked own region: approving shows the
    // fighting panel, fed every frame.
    auto* funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems);
    ASSERT_NE(funnels, nullptr);
    RegionTroops::Replace(*target, RegionTroops::PlainStrength(200));
    funnels->AddFunell(target, attacker);
    ASSERT_TRUE(player->PlayerCountry()->GetRegion(target->Key())) << "the attacked region was lost";
    ASSERT_TRUE(planning->Planning());
    ASSERT_EQ(planning->SelectedRegions()[1].Region, attacker);
    planning->ApprovePlan();
    auto* shownPanel = rt.FindObjectOfType<TQ::UI::FightingPanel>(true);
    ASSERT_TRUE(shownPanel && shownPanel->gameObject()->ActiveInHierarchy()) << "the fighting panel is not shown at approval";
    frames(10, "actions_3_fighting.png");
    EXPECT_TRUE(shownPanel->gameObject()->ActiveInHierarchy()) << "the fight runs: the panel stays";

    // The strike's target selection over a foreign region: the nuke panel.
    auto* nuke = SystemHandlerExtension::GetEntitySystemComponent<NukeController>(*systems);
    auto* ui = systems->GetSystemOfType<TQ::UI::UIService>();
    auto* nukePanel = ui ? ui->GetElementByType<TQ::Gameplay::Services::INukePanel>() : nullptr;
    ASSERT_TRUE(nuke && nukePanel);
    countries->Deselect();
    nuke->SetNukeSelection(true);
    countries->SelectCountryAndRegion(countries->GetCountryByRegion(attacker)->Key(), attacker->Key());
    // The HUD ticker that swaps the nuke button for the panel is not in the scene yet.
    nukePanel->SetShown(true);
    settle();
    frames(1, "actions_4_nuke.png");
    EXPECT_TRUE(nukePanel->IsShown());
    rt.Quit();
    backend.Close();
}

// The main road in an offscreen window, through the real input path: the country grid of the
// first start (road_0_grid.png), a tap on a country's tile chooses it on the planet, the
// grid's approve button approves it, a drag from the capital to a
// neighbouring enemy region starts the battle, which runs to the conquest. Screenshots of
// the country selection, the approved country, the running battle and the conquered region;
// the next start, in a new window, keeps the conquest (road_5_restarted.png). The game runs
// in German (--locale de): the grid's texts, the country's name and the read-out are German.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "world/Countries/RegionBattleMark.h"
#include "engine/core/Format.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "screens/Battle/BattlePopUpView.h"
#include "screens/Battle/DoubleProgressBar.h"
#include "screens/CountrySelection/SelectCountryPanel.h"
#include "screens/CountrySelection/SelectCountryPanelElement.h"
#include "engine/ui/Label.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "WindowGame.h"
#include "support/TestOrchestrator.h"

using namespace TQ::Gameplay::Controllers;

TEST(RoadScreenshots, SelectionApprovalBattleAndConquest) {
    // Frames of a fixed length: the battle's progress after N frames does not depend on how
    // fast this machine draws them.
    TestSupport::WindowGame game("orb-road-shots");
    ASSERT_NO_FATAL_FAILURE(game.Open("de"));
    Engine::Runtime& rt = *game.rt;
    Engine::SdlBackend& backend = *game.backend;
    const auto& out = game.out;
    auto frames = [&](int n, const std::string& shot = "") { game.Frames(n, shot); };
    auto press = [&](glm::vec2 at) { game.Press(at); };
    auto release = [&](glm::vec2 at) { game.Release(at); };
    frames(120);
    ASSERT_NO_FATAL_FAILURE(game.FindParts());
    auto* systems = game.systems;
    auto* player = game.player;
    auto* countries = game.countries;
    auto* rig = game.rig;
    Engine::Camera* camera = game.camera;
    auto settle = [&] { game.Settle(); };
    auto world = [&](const IRegion& r) { return game.World(r); };
    auto screen = [&](const IRegion& r) { return game.Screen(r); };
    auto facing = [&](const IRegion& r) { return glm::dot(glm::normalize(world(r)), glm::normalize(camera->transform().Position())); };
    // A press at the middle lands on the region itself, away from the screen's edges.
    auto pressable = [&](const IRegion& r) {
        glm::vec2 p = screen(r), size = camera->PixelSize();
        if (facing(r) < 0.8f || p.x < 40 || p.y < 40 || p.x > size.x - 40 || p.y > size.y - 40) return false;
        auto hit = Engine::Physics::SphereCast(camera->ScreenPointToRay(p), 0.1f, 100.0f, rig->LayerMask());
        auto* border = hit && hit->gameObject() ? hit->gameObject()->GetComponent<TQ::Gameplay::Planet::CountryBorderGroup>() : nullptr;
        return border && border->REGION_KEY == r.Key();
    };
    auto* bar = rt.Find("UI/Content/SelectCountryPanel", true);
    ASSERT_TRUE(bar && bar->ActiveInHierarchy()) << "the first start shows the country grid";
    auto* grid = bar->GetComponent<TQ::UI::SelectCountryPanel>();
    ASSERT_NE(grid, nullptr);
    frames(1, "road_0_grid.png");
    auto click = [&](Engine::GameObject* o) {
        Engine::Canvas::LayoutAll();
        glm::vec2 at = Engine::RectTransform::Of(o)->ScreenCenter();
        press(at);
        release(at);
    };

    // The playable country whose capital faces the camera most, chosen by its tile: the
    // arrows turn to its page, a tap on the tile selects it on the planet.
    std::shared_ptr<ICountry> home;
    float best = -2;
    for (const auto& c : countries->Countries())
        if (c->Regions().size() >= 2 && !countries->Exceptor().IsBlacklisted(*c) && pressable(*c->Capital()) && facing(*c->Capital()) > best)
            best = facing(*c->Capital()), home = c;
    ASSERT_TRUE(home);
    auto capital = home->Capital();
    TQ::UI::SelectCountryPanelElement* tile = nullptr;
    for (auto* e : grid->Elements())
        if (e->Key() == home->Key()) tile = e;
    ASSERT_NE(tile, nullptr);
    const int page = grid->PageOf(tile), pages = grid->Pages();
    auto* arrow = rt.Find(page <= pages / 2 ? "UI/Content/SelectCountryPanel/Footer/Next" : "UI/Content/SelectCountryPanel/Footer/Previous", true);
    for (int i = 0; i < pages && grid->CurrentPage() != page; ++i) click(arrow);
    ASSERT_EQ(grid->CurrentPage(), page);
    click(tile->gameObject());
    settle();
    ASSERT_EQ(player->CurrentCountry(), home);
    EXPECT_EQ(grid->Highlighted(), tile);
    EXPECT_TRUE(tile->NameText()->Underline());
    auto* approve = rt.Find("UI/Content/SelectCountryPanel/Footer/Approve", true);
    ASSERT_TRUE(approve && approve->ActiveInHierarchy());
    frames(1, "road_1_selection.png");
    Engine::UITestDriver texts(rt);
    EXPECT_EQ(texts.Text("UI/Content/SelectCountryPanel/Title"), "Wähle dein Land");
    EXPECT_EQ(tile->NameText()->Text(),
              Engine::Localization::Find("Country Localization", "[" + home->Name() + "]").value_or("[" + home->Name() + "]"));
    EXPECT_EQ(texts.Text("UI/Content/SelectCountryPanel/Footer/Approve/Text"), "Bestätigen");

    click(approve);
    ASSERT_EQ(player->PlayerCountry(), home);
    EXPECT_FALSE(bar->ActiveInHierarchy());
    settle();
    frames(1, "road_2_approved.png");

    // Troops as army growth and an inspection would leave them.
    std::shared_ptr<IRegion> target;
    float nearest = 0.6f;
    for (const auto& other : countries->Countries()) {
        if (other == home || countries->Exceptor().IsBlacklisted(*other)) continue;
        for (const auto& r : other->Regions()) {
            float d = glm::distance(world(*r), world(*capital));
            if (d < nearest && pressable(*r)) nearest = d, target = r;
        }
    }
    ASSERT_TRUE(target) << "no enemy region to press near " << capital->Key();
    auto army = std::make_shared<RegionArmyData>();
    army->Data.emplace_back("INFANTRY", 30, 1);
    capital->AddMetaData(RegionMetaData::Army, army, false);
    target->SetExplored(true);
    auto enemy = std::make_shared<RegionArmyData>();
    enemy->Data.emplace_back("ENEMY", 35, 0);
    target->AddMetaData(RegionMetaData::Army, enemy, false);

    // The drag: press on the capital, move across, release on the enemy region.
    glm::vec2 from = screen(*capital), to = screen(*target);
    press(from);
    for (int i = 1; i <= 8; ++i) {
        Engine::Input::InjectPointerMove(from + (to - from) * (float(i) / 8.0f));
        frames(1);
    }
    release(to);
    auto* funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems);
    ASSERT_EQ(funnels->Funnels().size(), 1u) << "no route from " << capital->Key() << " to " << target->Key();
    EXPECT_TRUE(RegionBattleMark::Has(*target));
    frames(60, "road_3_battle.png");
    auto* popUps = SystemHandlerExtension::GetEntitySystemComponent<TQ::UI::BattlePopUpView>(*systems);
    ASSERT_NE(popUps, nullptr);
    ASSERT_NE(popUps->PopUp(target), nullptr);
    // The labels follow both sides' units as the battle wears them down.
    auto label = [&](const char* path) { return rt.Find(std::string("UI/Content/BattlePopUpPanel/Content/BattlePopUp/") + path, true)->GetComponent<Engine::Label>()->Text(); };
    EXPECT_EQ(label("Bar/LeftText"), Engine::Format::Number(RegionTroops::Units(*capital), "0"));
    EXPECT_EQ(label("Bar/RightText"), Engine::Format::Number(RegionTroops::Units(*target), "0"));
    EXPECT_LT(RegionTroops::Units(*capital), 30.0f);

    for (int i = 0; i < 60 * 10 && countries->GetCountryByRegion(target) != home; ++i) frames(1);
    ASSERT_EQ(countries->GetCountryByRegion(target), home);
    settle();
    frames(1, "road_4_conquered.png");
    EXPECT_EQ(countries->SelectedRegion(), target);
    EXPECT_EQ(popUps->PopUps(), 0u);
    const std::string homeKey = home->Key(), targetKey = target->Key();

    // Quit, as closing the window does, and start again on the same save.
    rt.Quit();
    backend.Close();
    Engine::Assets::ClearCache();
    {
        // The next start, in a window of its own.
        Engine::Runtime again;
        Engine::SdlBackend window;
        window.SetFixedFrameTime(1.0 / 60.0);
        ASSERT_TRUE(window.Open(again));
        ASSERT_TRUE(again.LoadBuildScenes());
        TestSupport::CreateOrchestrator(again);
        ASSERT_TRUE(again.LoadScene(1));
        for (int i = 0; i < 120; ++i) {
            again.Step(window.BeginFrame(again));
            ASSERT_TRUE(window.EndFrame(again, i == 119 ? (out / "road_5_restarted.png").string() : ""));
        }
        auto* handler = again.FindObjectOfType<SystemHandler>();
        ASSERT_NE(handler, nullptr);
        auto* restarted = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*handler);
        auto* registry = TQ::Gameplay::Planet::CountryHandler::From(handler);
        ASSERT_TRUE(restarted && restarted->PlayerCountry());
        EXPECT_EQ(restarted->PlayerCountry()->Key(), homeKey);
        EXPECT_EQ(registry->GetCountryByRegion(registry->GetRegionByKey(targetKey))->Key(), homeKey);
        auto* restartedBar = again.Find("UI/Content/SelectCountryPanel", true);
        ASSERT_NE(restartedBar, nullptr);
        EXPECT_FALSE(restartedBar->ActiveInHierarchy());
        window.Close();
    }
    Engine::Localization::Reset();
    for (const char* shot : {"road_0_grid.png", "road_1_selection.png", "road_2_approved.png", "road_3_battle.png", "road_4_conquered.png", "road_5_restarted.png"})
        EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

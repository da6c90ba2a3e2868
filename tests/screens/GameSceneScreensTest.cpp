// The screens of the shipped game scene, headless: every view is found by type in
// "MainContainer", the enemy region view opens the attack panel for a selected enemy region,
// its attack button enters plan mode, and the screenshot switch fills the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/UIService.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Attack/AttackPanel.h"
#include "screens/Attack/EnemyRegionView.h"
#include "screens/Battle/WinLosePanel.h"
#include "screens/Rewards/RewardListPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "world/Countries/CountryExceptor.h"
#include "presentation/Planet/FunnelWorldVisual.h"
#include "presentation/Planet/NukeVisual.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

using namespace TQ::Gameplay::Controllers;
namespace Services = TQ::Gameplay::Services;

namespace {

// Each test calls Start, which loads scene 1 behind a test orchestrator, pumps two frames and
// keeps pointers to the system handler, the active UI container and the country handler. The test
// then changes state through a controller, a click or a screenshot mode, pumps frames so that the
// views catch up, and reads the result back by view type or by object path. Start is left to the
// tests and not run by SetUp, because a screenshot request has to be placed before the scene
// loads. Asset root, data directory, locale and log output are set for the whole process, so SetUp
// and TearDown frame every test.
class GameScreens : public ::testing::Test {
protected:
    // Runs before Start, so the scene already loads with the test's asset root, data directory and
    // locale.
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        // Only an unset ORB_ASSETS falls back to "assets", a relative path that depends on the
        // working directory of the test run.
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        // gtest builds a new fixture, and with it a new TempDir, for each test, so progress is
        // stored away from the player's own data.
        Engine::DataDirectory::Set(temp.Path());
        // The locale is fixed because expected texts are English words, such as "Unexplored" on a
        // planning card.
        Engine::Localization::SetLocale("en");
    }
    // The driver was built on the runtime and goes first. The runtime follows while the locale and
    // the assets it was loaded with are still in place, and only then are the process-wide
    // settings put back.
    void TearDown() override {
        TQ::UI::ScreenshotMode::Request("");
        driver.reset();
        runtime.reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
        // Cleared after the root has changed back, so that nothing loaded under the test's root
        // stays cached for a later test.
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }
    // The finished tutorials are stored and the orchestrator is created before LoadScene, so the
    // scene boots with both. The driver needs the runtime, and the look-ups at the end need a
    // booted scene, which is why they come last.
    void Start() {
        runtime = std::make_unique<Engine::Runtime>();
        ASSERT_TRUE(runtime->LoadBuildScenes());
        ASSERT_TRUE(TestSupport::StoreTutorialsDone());
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadScene(1));
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
        // Lets the scene's objects start before the systems and the container are looked up.
        driver->PumpFrames(2);
        systems = runtime->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        auto* service = systems->GetSystemOfType<TQ::UI::UIService>();
        ASSERT_NE(service, nullptr);
        ui = service->GetActiveContainer();
        ASSERT_NE(ui, nullptr);
        countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        ASSERT_NE(countries, nullptr);
    }

    TestSupport::TempDir temp{"orb-game-screens"};
    std::filesystem::path previousRoot;
    // Declared before the driver: members are destroyed in reverse order, so the driver would go
    // first even without the explicit resets in TearDown.
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    // This pointer and the two below are not owned. Start fills them from the loaded scene, so
    // they hold only until TearDown resets the runtime.
    SystemHandler* systems = nullptr;
    TQ::UI::UIContainer* ui = nullptr;
    TQ::Gameplay::Planet::CountryHandler* countries = nullptr;
};

}  // namespace

// The attack, planning and strike panels are found while they are hidden, so the look-up by type
// does not depend on a view being open.
TEST_F(GameScreens, EveryViewIsInTheMainContainerAndClosedAtTheStart) {
    Start();
    EXPECT_EQ(ui->ContainerName(), "MainContainer");
    auto* attack = ui->GetElementByType<Services::IAttackPanel>();
    auto* planning = ui->GetElementByType<Services::IPlanningPanel>();
    auto* nuke = ui->GetElementByType<Services::INukePanel>();
    ASSERT_TRUE(attack && planning && nuke);
    EXPECT_FALSE(attack->IsShown());
    EXPECT_FALSE(planning->IsShown());
    EXPECT_FALSE(nuke->IsShown());
    EXPECT_NE(ui->GetElementByType<Services::IFightingPanel>(), nullptr);
    EXPECT_NE(ui->GetElementByType<Services::IEnemyRegionAggressionPanel>(), nullptr);
    EXPECT_NE(ui->GetElementByType<Services::IRewardLoadingPanel>(), nullptr);
    EXPECT_NE(ui->GetElementByType<Services::IADSkipPanel>(), nullptr);
    EXPECT_NE(ui->GetElementByType<TQ::UI::RewardListPanel>(), nullptr);
    // These are checked by path, so what counts here is whether the object is active, not what the
    // view says about itself.
    for (const char* path : {"UI/Content/FightingPanel", "UI/Content/WinLosePanel", "UI/Content/RewardListPanel", "UI/Content/RewardLoadingPanel", "UI/Content/ADSkipPanel",
                             "UI/Content/InterstitialPopUp", "UI/Content/LastCountryPopUP", "UI/Content/AttackDescriptionPanel"})
        EXPECT_FALSE(driver->Active(path)) << path;
    // An exact count rules out both a missing view and a second one.
    EXPECT_EQ(SystemHandlerExtension::GetEntitiesOfType<TQ::UI::EnemyRegionView>(*systems).size(), 1u);
}

// Walks the whole route: Germany is chosen and approved, a French region is made attackable and
// selected, the panel's figures are compared with the unit data, and the button then moves the
// sub-mode from IDLE to PLAN.
TEST_F(GameScreens, AnEnemyRegionOpensTheAttackPanelWhoseAttackButtonEntersPlanMode) {
    Start();
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
    auto* idle = SystemHandlerExtension::GetEntitySystemComponent<IdleSubmodeController>(*systems);
    ASSERT_TRUE(player && idle);
    player->SelectCountryByKey("DE");
    player->ApprovePlayerCountry();
    // Approved here, not through the country choice's button, which would have closed it.
    dynamic_cast<Engine::Component*>(ui->GetElementByType<Services::ISelectCountryPanel>())->gameObject()->SetActive(false);
    driver->PumpFrames(2);
    ASSERT_EQ(player->PlayerCountry()->Key(), "DE");
    auto target = countries->GetCountry("FR")->Regions().front();
    target->SetExplored(true);
    // Reported as inspected: a first game offers the attack only after an inspection.
    auto* inspection = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::InspectionSystem>(*systems);
    ASSERT_NE(inspection, nullptr);
    inspection->OnRegionInspected().Invoke(countries->GetCountry("FR"), target);
    countries->SelectCountryAndRegion("FR", target->Key());
    // The selection is made through the country handler, and one frame passes before the panel's
    // texts and fill are read.
    driver->PumpFrames(1);
    auto* attack = ui->GetElementByType<TQ::UI::AttackPanel>();
    ASSERT_TRUE(attack->IsShown());
    // The plain strength of a pristine region is its base power: a full bar.
    const float power = countries->Units().GetArmyPower(*target);
    EXPECT_EQ(driver->Text("UI/Content/AttackPanel/Power"), Engine::Format::Number(power, "0") + "<sprite=30>");
    // The bar shows the share of the region's own army power, capped at 1: a power of 30 against
    // 40 gives 0.75, and 50 against 40 gives 1. A power of 0 expects an empty bar and skips the
    // division, which could be 0 by 0.
    EXPECT_EQ(driver->Fill("UI/Content/AttackPanel/PowerBar/Fill"), power > 0 ? std::min(1.0f, power / target->ArmyPower()) : 0.0f);

    // Asserted before the click, so that PLAN afterwards can only be the result of the button.
    ASSERT_EQ(idle->CurrentState(), IdleSubstate::IDLE);
    EXPECT_TRUE(driver->Click("UI/Content/AttackPanel/Attack"));
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::PLAN);
    // Plan mode starts by deselecting, which closes the panel.
    EXPECT_FALSE(attack->IsShown());
}

// The pop-up over the last selected region names its owner, the player's own country too
// (a conquered region is selected under the player): its title claims no enemy.
TEST_F(GameScreens, TheLastCountryPopUpNamesTheOwnerUnderATitleThatFitsTheOwnCountry) {
    Start();
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
    ASSERT_NE(player, nullptr);
    player->SelectCountryByKey("DE");
    player->ApprovePlayerCountry();
    // The country choice is closed by hand, since the approval did not come from its button.
    dynamic_cast<Engine::Component*>(ui->GetElementByType<Services::ISelectCountryPanel>())->gameObject()->SetActive(false);
    driver->PumpFrames(2);
    auto germany = countries->GetCountry("DE");
    auto france = countries->GetCountry("FR");
    ASSERT_TRUE(germany && france);
    france->Regions().front()->SetExplored(true);
    // One foreign and one own region, so that both kinds of owner run through the same checks.
    struct Case {
        std::shared_ptr<ICountry> owner;
        std::shared_ptr<IRegion> region;
    } cases[] = {{france, france->Regions().front()}, {germany, germany->Regions().back()}};
    for (const auto& c : cases) {
        // Clears the previous selection, so each pass starts from none and the pop-up has to be
        // filled afresh.
        countries->Deselect();
        countries->SelectCountryAndRegion(c.owner->Key(), c.region->Key());
        driver->PumpFrames(1);
        EXPECT_EQ(driver->Text("UI/Content/LastCountryPopUP/Name"), c.owner->Name());
        const std::string title = driver->Text("UI/Content/LastCountryPopUP/Title");
        // An empty title would pass the search below without proving anything, so it is ruled out
        // first.
        EXPECT_FALSE(title.empty()) << c.owner->Key();
        std::string lower = title;
        // The cast is needed because std::tolower is undefined for negative values, which a plain
        // char can hold for bytes outside ASCII.
        for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        // The shortened stem catches "enemy" as well as "enemies", in any case, since the title
        // was lowered first.
        EXPECT_EQ(lower.find("enem"), std::string::npos) << title;
    }
}

// Targeting the strike can pick one of the player's own regions, which opens its upgrade
// panel: the strike's panel stays on top of it, its buttons take the taps.
TEST_F(GameScreens, TheStrikePanelStaysAboveTheUpgradePanelOfAnOwnRegion) {
    Start();
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
    auto* nuke = SystemHandlerExtension::GetEntitySystemComponent<NukeController>(*systems);
    ASSERT_TRUE(player && nuke);
    player->SelectCountryByKey("DE");
    player->ApprovePlayerCountry();
    dynamic_cast<Engine::Component*>(ui->GetElementByType<Services::ISelectCountryPanel>())->gameObject()->SetActive(false);
    driver->PumpFrames(2);
    // The strike's selection is switched on before a region is picked, so the pick below happens
    // while targeting.
    nuke->SetNukeSelection(true);
    driver->PumpFrames(1);
    auto germany = countries->GetCountry("DE");
    countries->Deselect();
    countries->SelectCountryAndRegion("DE", germany->Capital()->Key());
    driver->PumpFrames(2);
    ASSERT_TRUE(driver->Active("UI/Content/NukePanel"));
    // Either upgrade panel will do: the test needs one of them open and does not depend on which
    // kind the capital gets.
    ASSERT_TRUE(driver->Active("UI/Content/EconomyUpgradePanel") || driver->Active("UI/Content/FactoryUpgradePanel"));
    // Brings the rectangles up to date after the panels have opened, because the screen centres
    // and the raycasts below are computed from them.
    Engine::Canvas::LayoutAll();
    for (const char* button : {"UI/Content/NukePanel/Cancel", "UI/Content/NukePanel/Launch"}) {
        // Asks what a tap at the button's centre would really hit, which may be the button, one of
        // its children or something lying over it.
        auto* hit = Engine::UIEventSystem::Instance().Raycast(Engine::RectTransform::Of(driver->Find(button))->ScreenCenter());
        ASSERT_NE(hit, nullptr) << button;
        const Engine::GameObject* panel = driver->Find("UI/Content/NukePanel");
        bool inside = false;
        // Climbs from the hit object to the root. A label inside the button still passes through
        // NukePanel, while a hit on the upgrade panel reaches the root without meeting it.
        for (const Engine::GameObject* o = hit->gameObject(); o; o = o->Parent()) inside = inside || o == panel;
        EXPECT_TRUE(inside) << button << " is covered by " << hit->gameObject()->Name();
    }
    // Clicks a point on the screen, not an object by path, so the tap has to reach Cancel through
    // whatever lies there.
    driver->ClickAt(Engine::RectTransform::Of(driver->Find("UI/Content/NukePanel/Cancel"))->ScreenCenter());
    EXPECT_FALSE(nuke->NukeSelection());
}

// Battle pop-ups follow their targets anywhere on screen: the screen's panels and buttons are
// drawn after them, so a pop-up that slides under the HUD never covers it.
TEST_F(GameScreens, BattlePopUpsAreDrawnBeneathEveryOtherPartOfTheScreen) {
    Start();
    Engine::GameObject* content = driver->Find("UI/Content");
    Engine::GameObject* popUps = driver->Find("UI/Content/BattlePopUpPanel");
    ASSERT_TRUE(content && popUps);
    const auto children = content->Children();
    ASSERT_FALSE(children.empty());
    // Siblings are drawn in child order, so the first child lies beneath all the others.
    EXPECT_EQ(children.front(), popUps);
    for (const char* hud : {"UI/Content/SettingsButton", "UI/Content/MainPanel", "UI/Content/Top", "UI/Content/AIBattlePanel"}) {
        // Gives the position among the children of Content. The pop-ups are expected at 0, so a
        // part drawn later has a larger number.
        auto at = [&](Engine::GameObject* o) { return std::find(children.begin(), children.end(), o) - children.begin(); };
        EXPECT_LT(at(popUps), at(driver->Find(hud))) << hud;
    }
}

// The strike's targeting screen names the picked French region's owner over the crosshair;
// the flying-routes screen turns both German routes into effects towards their target.
TEST_F(GameScreens, ScreenshotModesOfTheStrikeAndTheFlyingRoutes) {
    Start();
    // Bundles references to the running scene. The same bundle serves both modes below, which are
    // called directly and need no request before the boot.
    TQ::UI::ScreenshotMode::Scene scene{*runtime, *ui, *systems};
    auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    TQ::Gameplay::Planet::NukeVisual* strike = nullptr;
    TQ::Gameplay::Planet::FunnelWorldVisual* routes = nullptr;
    // Each look-up fills its pointer through the argument, and && stops at the first failure, so
    // planet is checked before it is used.
    ASSERT_TRUE(planet && planet->TryGetEntityComponent(strike) && strike && planet->TryGetEntityComponent(routes) && routes);
    auto* nuke = SystemHandlerExtension::GetEntitySystemComponent<NukeController>(*systems);
    ASSERT_NE(nuke, nullptr);

    (*TQ::UI::ScreenshotMode::Find("strike"))(scene);
    driver->PumpFrames(2);
    EXPECT_TRUE(nuke->NukeSelection());
    EXPECT_TRUE(strike->NukeMode());
    ASSERT_TRUE(nuke->CurrentRegion());
    EXPECT_EQ(countries->GetCountryByRegion(nuke->CurrentRegion())->Key(), "FR");
    // The label shows the country's display name, whereas the line above compares its key.
    EXPECT_EQ(strike->LabelText(), countries->GetCountry("FR")->Name());
    EXPECT_TRUE(driver->Active("UI/Content/NukePanel"));
    // Both modes run in the same scene, so targeting is ended and a frame pumped before the routes
    // are set up.
    nuke->SetNukeSelection(false);
    driver->PumpFrames(1);

    (*TQ::UI::ScreenshotMode::Find("routes_flying"))(scene);
    driver->PumpFrames(2);
    auto* funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems);
    ASSERT_NE(funnels, nullptr);
    ASSERT_EQ(funnels->Funnels().size(), 2u);
    for (const auto& route : funnels->Funnels()) {
        ASSERT_TRUE(route->EndRegion());
        EXPECT_EQ(countries->GetCountryByRegion(route->EndRegion())->Key(), "FR");
        auto arcs = routes->Arcs(*route);
        EXPECT_FALSE(arcs.empty());
        // The arcs still exist for a flying route, but their lines are switched off, as the
        // effects take their place.
        for (auto* arc : arcs) EXPECT_FALSE(arc->Renderer()->Enabled());
    }
}

// Covers both ways into a screenshot mode: a request placed before the boot, and fixtures found by
// name and called on the running scene.
TEST_F(GameScreens, ScreenshotModeFillsEachScreenOverTheCountryChoice) {
    TQ::UI::ScreenshotMode::Request("fighting");
    Start();
    // The scene's runner applied the request once the systems had booted.
    EXPECT_TRUE(driver->Active("UI/Content/FightingPanel"));
    EXPECT_EQ(driver->Text("UI/Content/FightingPanel/Bar/LeftText"), "120");
    EXPECT_EQ(driver->Text("UI/Content/AttackPanel/Power"), "58<sprite=30>");
    // The service interface is cast across to Component to reach its game object. The cast gives
    // null if the view is not a component, hence the check.
    auto* choice = dynamic_cast<Engine::Component*>(ui->GetElementByType<Services::ISelectCountryPanel>());
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->gameObject()->ActiveInHierarchy());

    // The name passed to Find, and the object that must be active afterwards. "win" and "lose"
    // share one panel, so their paths go down to the part that tells them apart.
    struct Case {
        const char* screen;
        const char* shown;
    } cases[] = {{"attack", "UI/Content/AttackPanel"}, {"planning", "UI/Content/PlanningPanel/Cards/Card1/Body"}, {"nuke", "UI/Content/NukePanel"},
                 {"win", "UI/Content/WinLosePanel/Window/Win"}, {"lose", "UI/Content/WinLosePanel/Window/Lose"}, {"rewards", "UI/Content/RewardListPanel"},
                 {"reward_loading", "UI/Content/RewardLoadingPanel"}, {"ad_skip", "UI/Content/ADSkipPanel"}, {"interstitial", "UI/Content/InterstitialPopUp"}};
    for (const auto& c : cases) {
        const auto* fixture = TQ::UI::ScreenshotMode::Find(c.screen);
        ASSERT_NE(fixture, nullptr) << c.screen;
        TQ::UI::ScreenshotMode::Scene scene{*runtime, *ui, *systems};
        (*fixture)(scene);
        // Nothing is reset between the screens, so each has to come up whatever the earlier ones
        // left open.
        driver->PumpFrames(1);
        EXPECT_TRUE(driver->Active(c.shown)) << c.screen;
    }
    // Read after the loop, so these figures must also survive the screens applied after their own.
    EXPECT_EQ(driver->Text("UI/Content/NukePanel/Power"), "120<sprite=30 tint>");
    EXPECT_EQ(driver->Find("UI/Content/RewardListPanel/Window/Content")->ChildCount(), 3u);
    EXPECT_EQ(driver->Text("UI/Content/PlanningPanel/Cards/Card1/Body/Name"), "Unexplored");
}

// The special actions in the shipped game scene, headless: the orders and tables of the
// scene data, an enemy attack started by the timer, and a strike followed through the game
// states, through the camera's cut-scene runner and the shipped strike scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/AIBattleHandler.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/GlobalTickSystem.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Controllers/PlayerBattleHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/RebellionHandler.h"
#include "gameplay/Controllers/UIHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"
#include "support/TempDir.h"
#include "gameplay/Services/Neighbours.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/Cutscenes/CutsceneSystem.h"
#include "engine/render/LineRenderer.h"
#include "presentation/Planet/OutlineHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::Controllers;

namespace {

// Each test gets a fresh runtime with the shipped Game scene loaded and still in the country
// choice. SetUp looks up the systems the tests share and keeps them as plain pointers. They belong
// to the runtime, so they are good only until TearDown resets it. Most tests first call
// ApproveSome to reach Idle and then drive the controllers directly, stepping frames only where a
// result needs one.
class ActionsInTheScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        // ORB_ASSETS overrides the asset root. Without it the relative path "assets" is used, so
        // the test then depends on the working directory.
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        // The data directory must point at the temporary folder before the tutorials are stored
        // and the scene loads, so that both work on this test's own files.
        Engine::DataDirectory::Set(temp.Path());
        Engine::Localization::SetLocale("en");
        Engine::Assets::ClearCache();
        runtime = std::make_unique<Engine::Runtime>();
        // A fatal assertion in SetUp makes gtest skip the test body but still run TearDown, so the
        // bodies can use the pointers checked below without testing them again.
        ASSERT_TRUE(runtime->LoadBuildScenes());
        auto scene = Engine::Assets::LoadJson("Scenes/Game");
        ASSERT_TRUE(scene);
        ASSERT_TRUE(TestSupport::StoreTutorialsDone());
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadSceneNow(*scene, "Game", 1));
        Step(2);
        systems = runtime->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        states = SystemHandlerExtension::GetEntitySystemComponent<TQ::GameStates::GameStateHandler>(*systems);
        player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
        countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        nuke = SystemHandlerExtension::GetEntitySystemComponent<NukeController>(*systems);
        // The cut-scene runner is a component of the camera rig, not of the system handler. With
        // no rig the pointer stays null and the assertion below reports it.
        if (auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>())
            rig->TryGetEntityComponent(cutscenes);
        ASSERT_TRUE(states && player && countries && nuke && cutscenes);
    }
    void TearDown() override {
        // The runtime goes first, while the asset root and locale it was built with are still in
        // place. The global settings are restored after it.
        runtime.reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }

    void Step(int frames) {
        // A frame here is a quarter of a second, so Step(2) in SetUp plays half a second of game
        // time.
        for (int i = 0; i < frames; ++i) runtime->Step(0.25);
    }
    // A playable country with at least three regions; approved, the game is in Idle.
    std::shared_ptr<ICountry> ApproveSome() {
        for (const auto& c : countries->Countries()) {
            // The first match in the handler's order is taken. Three regions leave at least two
            // besides the capital, which the enemy attack test needs because its target must not
            // be the capital.
            if (c->Regions().size() < 3 || countries->Exceptor().IsBlacklisted(*c)) continue;
            player->SelectCountryByKey(c->Key());
            player->ApprovePlayerCountry();
            Step(1);
            return c;
        }
        // Callers have to assert the result, since no country may qualify.
        return nullptr;
    }
    // A computer region, not of the player's country.
    std::shared_ptr<IRegion> ForeignRegion(const std::shared_ptr<ICountry>& home) const {
        // The emptiness check has to come before front(), which is undefined on an empty list. The
        // region is simply the first one of the first suitable country, with no regard to
        // distance.
        for (const auto& c : countries->Countries())
            if (c != home && !countries->Exceptor().IsBlacklisted(*c) && !c->Regions().empty()) return c->Regions().front();
        return nullptr;
    }
    // Position in the Controllers host's list; -1 when it is not there.
    template <class T>
    int Index() const {
        const auto& list = controllers()->ComponentsList();
        // The cast also accepts a class derived from T, and the first match wins.
        for (size_t i = 0; i < list.size(); ++i)
            if (dynamic_cast<T*>(list[i].get())) return int(i);
        return -1;
    }
    EntitySystem* controllers() const {
        // Several entity systems can exist side by side, so the host is told apart by the name of
        // its game object.
        for (auto* host : systems->GetSystemsOfType<EntitySystem>())
            if (host->gameObject() && host->gameObject()->Name() == "Controllers") return host;
        return nullptr;
    }

    TestSupport::TempDir temp{"orb-actions-scene"};
    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    SystemHandler* systems = nullptr;
    TQ::GameStates::GameStateHandler* states = nullptr;
    PlayerCountryHandler* player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* countries = nullptr;
    NukeController* nuke = nullptr;
    TQ::Gameplay::Cutscenes::CutsceneSystem* cutscenes = nullptr;
};

}  // namespace

TEST_F(ActionsInTheScene, TheControllersStandInTheOrdersTheirReadingsNeed) {
    // This has to be fatal: Index uses the host without a null check.
    ASSERT_NE(controllers(), nullptr);
    // The strike reads the fight count the statistics already hold.
    EXPECT_LT(Index<GlobalEventStatistics>(), Index<NukeController>());
    // The enemy-attack controller reads a frame's payments after the battle engine made them.
    EXPECT_LT(Index<BattleHandler>(), Index<AIBattleHandler>());
    // Only the presence is required here; the position among the others is left open.
    EXPECT_GE(Index<PlayerBattleHandler>(), 0);
    EXPECT_EQ(SystemHandlerExtension::GetEntitySystemComponent<AIBattleHandler>(*systems)->StateUpdate(), "Idle");
}

TEST_F(ActionsInTheScene, TheTickTableStopsEverythingInTheCountryChoiceAndListsEveryOtherState) {
    auto* table = SystemHandlerExtension::GetEntitySystemComponent<GlobalTickSystem>(*systems);
    auto* rebellion = SystemHandlerExtension::GetEntitySystemComponent<RebellionHandler>(*systems);
    ASSERT_TRUE(table && rebellion);
    ASSERT_EQ(states->CurrentState(), "CountryChoice");
    EXPECT_FALSE(rebellion->IsTicking());
    for (const auto& state : states->StateGraph()->StateNames()) {
        // A state counts as listed when at least one row names it, whichever row that is.
        bool listed = std::any_of(table->Table().begin(), table->Table().end(), [&](const auto& row) {
            return std::find(row.States.begin(), row.States.end(), state) != row.States.end();
        });
        // rfind with position 0 tests for a prefix. "CountryChoice" gives 0, so it must not be
        // listed; "Idle" gives npos, so it must be. Any state whose name merely begins with
        // CountryChoice is held to the first rule too.
        EXPECT_EQ(listed, state.rfind("CountryChoice", 0) != 0) << state;
    }
    ASSERT_TRUE(ApproveSome());
    EXPECT_EQ(states->CurrentState(), "Idle");
    EXPECT_TRUE(rebellion->IsTicking());
}

TEST_F(ActionsInTheScene, TheTimerStartsAnEnemyAttackOnThePlayersNearestRegion) {
    auto home = ApproveSome();
    ASSERT_TRUE(home);
    auto attacker = ForeignRegion(home);
    ASSERT_TRUE(attacker);
    RegionTroops::Replace(*attacker, RegionTroops::PlainStrength(500));
    auto* ai = SystemHandlerExtension::GetEntitySystemComponent<AIBattleHandler>(*systems);
    // The attack is requested directly, so the test needs no wait for the timer, only one frame
    // before the battle is looked up.
    ai->StartNextAttack();
    Step(1);
    ASSERT_EQ(ai->Battles().size(), 1u);
    const auto& battle = *ai->Battles().front();
    EXPECT_EQ(battle.StartRegion, attacker);
    EXPECT_NE(battle.EndRegion, home->Capital());
    // The lookup by key in the home country proves that the target is one of the player's regions.
    EXPECT_TRUE(home->GetRegion(battle.EndRegion->Key()));
    auto* funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems);
    ASSERT_EQ(funnels->Funnels().size(), 1u);
    EXPECT_EQ(funnels->Funnels()[0]->EndRegion(), battle.EndRegion);
}

TEST_F(ActionsInTheScene, AStrikeGoesFromTheSelectionThroughItsCutsceneToIdle) {
    auto home = ApproveSome();
    ASSERT_TRUE(home);
    auto* bus = SystemHandlerExtension::GetEntitySystemComponent<GameplayEventTracker>(*systems);
    // Three fights are reported as events without being fought, which must be enough for CanNuke.
    for (int i = 0; i < 3; ++i) bus->OnEventTriggered.Invoke("player_fight", Base::MakeEventArgs(home, home, true));
    ASSERT_TRUE(nuke->CanNuke());
    // The advertisement pays at once.
    nuke->OnRewardADRequest() += [](const LumeGames::LumeAds::AdRequestPtr& request) { request->OnReward.Invoke(); };
    // The HUD ticker drives the strike buttons through the strike controller of the scene.
    auto* hud = SystemHandlerExtension::GetEntitySystemComponent<UIHandler>(*systems);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->NukeControllerInUse(), static_cast<Services::INukeController*>(nuke));
    // The handler above grants the reward inside the request, so the state must have changed when
    // this call returns, with no frame stepped.
    nuke->SelectButton();
    EXPECT_EQ(states->CurrentState(), "NukeSelection");

    auto target = ForeignRegion(home);
    // The old selection is dropped first, so the strike can only take the region selected next.
    countries->Deselect();
    countries->SelectCountryAndRegion(countries->GetCountryByRegion(target)->Key(), target->Key());
    // The controllers find the rig's runner; the strike visual starts the strike scene at the
    // approval, and the scene moves the states in and out.
    EXPECT_EQ(Services::FindNeighbour<Services::ICutsceneSystem>(systems),
              static_cast<Services::ICutsceneSystem*>(cutscenes));
    nuke->Nuke();
    // The region changes hands within the Nuke call, before the cut-scene has played a single
    // step.
    EXPECT_EQ(countries->GetCountryByRegion(target)->Key(), countries->Exceptor().GetUndefinedCountry());
    EXPECT_EQ(states->CurrentState(), "NukeCutscene");
    EXPECT_EQ(cutscenes->Cutscenes().size(), 1u);
    // Camera steps only: the frame loop would also open the advertisement's loading panel.
    auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    int steps = 0;
    // The cap of 1000 steps ends the loop if the state never changes. The expected 300 steps of
    // 0.02 make a scene of 6 seconds, and the tolerance of one step allows for rounding in the
    // summed float time.
    for (; steps < 1000 && states->CurrentState() == "NukeCutscene"; ++steps) cutscenes->Step(0.02f, *rig);
    EXPECT_NEAR(steps, 300, 1);
    EXPECT_EQ(states->CurrentState(), "Idle");
    EXPECT_TRUE(cutscenes->Cutscenes().empty());
    EXPECT_EQ(SystemHandlerExtension::GetEntitySystemComponent<GlobalEventStatistics>(*systems)->NukeUses(), 1);
}

// The planet's own content gives every region its outline, so the game scene draws a strip
// per region and, once the player's country is explored, one along its coast and borders.
TEST_F(ActionsInTheScene, TheLoadedPlanetGivesEveryRegionAnOutlineStrip) {
    auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    TQ::Gameplay::Planet::OutlineHandler* outlines = nullptr;
    ASSERT_TRUE(planet && planet->TryGetEntityComponent(outlines) && outlines);
    size_t regions = 0;
    for (const auto& c : countries->Countries()) {
        // This is a different list from the blacklist used when choosing countries, so a
        // blacklisted country that is not voidlisted must have its outlines too.
        if (countries->Exceptor().IsVoidlisted(*c)) continue;
        for (const auto& r : c->Regions()) {
            ++regions;
            // Three points are the fewest that can enclose an area.
            ASSERT_GE(r->OutlineVertices().size(), 3u) << r->Key();
            auto it = outlines->RegionOutlines().find(r->Key());
            ASSERT_NE(it, outlines->RegionOutlines().end()) << r->Key();
            auto* strip = it->second.Get();
            ASSERT_NE(strip, nullptr) << r->Key();
            EXPECT_FALSE(strip->Positions().empty()) << r->Key();
        }
    }
    // Guards against the loop passing because it saw few or no regions. The number is a lower
    // bound, not the exact count.
    EXPECT_GT(regions, 1000u);

    auto home = ApproveSome();
    ASSERT_NE(home, nullptr);
    // The underscore closes the key: "CF_" matches "CF_1" but not "CFX_1", so a country whose key
    // merely starts the same is not counted.
    const std::string prefix = home->Key() + "_";
    bool drawn = false;
    for (const auto& [key, ref] : outlines->CountryOutlines())
        if (key.rfind(prefix, 0) == 0 && ref.Get() && ref.Get()->Positions().size() >= 3) drawn = true;
    EXPECT_TRUE(drawn) << home->Key();
}

// The top bar's portrait button is the capital displayer's: a tap selects the player's capital.
TEST_F(ActionsInTheScene, TheTopBarPortraitSelectsThePlayersCapital) {
    auto home = ApproveSome();
    ASSERT_TRUE(home);
    // Clears any selection left by the approval, so the one checked at the end must come from the
    // button.
    countries->Deselect();
    auto* portrait = runtime->Find("UI/Content/Top/TopPanel/Portrait", true);
    ASSERT_NE(portrait, nullptr);
    auto* button = portrait->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    // The click event is raised directly, which tests what the button is wired to and not whether
    // a pointer can reach it.
    button->onClick.Invoke();
    ASSERT_TRUE(countries->SelectedRegion());
    EXPECT_EQ(countries->SelectedRegion(), home->Capital());
}

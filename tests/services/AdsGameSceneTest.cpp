// The ads and the economy panels in the shipped game scene, headless, each start in a
// process of its own: the orchestrator of the start-up services and the broker are there, the
// orchestrator outlives a save reset and the new scene's broker still pays through it over the
// local mediation; the game scene lists no orchestrator of its own; the factory panel's
// send-army button leads into plan mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "gameplay/SaveClearer.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "gameplay/Services/IRegionTypePanel.h"
#include "services/Ads/AdsWork.h"
#include "services/Ads/RewardADManager.h"
#include "services/Mediation/MediationAdScreen.h"
#include "services/Publisher/AdsManager.h"
#include "support/GameSceneSession.h"
#include "support/OwnProcess.h"
#include "support/TempDir.h"

using LumeGames::LumeAds::AdRequest;
using LumeGames::LumeAds::AdsWork;
using TestSupport::Findings;
using TestSupport::InOwnProcess;
using TQ::SDK::RewardADManager;

namespace {

using Session = TestSupport::GameSceneSession;

}  // namespace

// The body runs in its own process and hands its findings back as text, so an empty string at the
// end means that every expectation held. Pointers to the orchestrator and the broker are taken
// before the save reset and compared afterwards: the first has to be the same object, the second a
// new one.
TEST(AdsInTheGameScene, TheOrchestratorOutlivesASaveResetAndTheNewBrokerPaysThroughIt) {
    TestSupport::TempDir temp("orb-ads-scene");
    std::string run = InOwnProcess([&](Findings& f) {
        Engine::DataDirectory::Set(temp.Path());
        // The consent has to be stored before the session is built, because the session starts the
        // platform services and the mediation starts only after a stored consent.
        TestSupport::StoreConsent(Engine::ConsentChoices::All());
        Session game(temp.Path(), 2, TestSupport::PlatformServices::Started);
        f.Expect(game.loaded, "the game scene did not load");
        // A failed expectation is recorded but does not end the body, so anything the next lines
        // depend on needs its own return.
        if (!game.loaded) return;
        f.Expect(game.runtime.ActiveScene().Name() == "Game", "the game scene did not stay");
        // Exactly one is expected: the orchestrator made by the start-up services. A second one
        // here would have come from the scene's own data.
        f.Expect(game.runtime.FindObjectsOfType<AdsWork>(true).size() == 1, "the game scene brought an orchestrator of its own");
        AdsWork* ads = AdsWork::Manager();
        f.Expect(ads && ads->IsInitialized(), "no initialised ad orchestrator");
        if (!ads) return;
        // Objects in the persistent scene are not removed with the active scene, which is what the
        // reload further down relies on.
        f.Expect(ads->gameObject()->scene() == &game.runtime.PersistentScene(), "the orchestrator is not kept across loads");
        f.Expect(ads->UseRewarded && !ads->AllowCrossAd && !ads->AllowRewadedLongLoad && !ads->AllowInterstitialLongLoad && !ads->LateInit,
                 "the scene's ad switches");
        RewardADManager* broker = RewardADManager::Instance();
        f.Expect(broker && broker == game.Controller<RewardADManager>(), "no broker in the Controllers host");
        f.Expect(broker && broker->SkipPrice() == TQ::Gameplay::Base::BigNumber(1.0f), "the skip price is not one ticket");
        f.Expect(game.View<TQ::Gameplay::Services::IEconomyUpgradePanel>() && game.View<TQ::Gameplay::Services::IFactoryUpgradePanel>() &&
                     game.View<TQ::Gameplay::Services::IRegionTypePanel>(),
                 "a panel is missing from the UI");

        auto* clearer = game.Controller<TQ::Gameplay::SaveClearer>();
        f.Expect(clearer != nullptr, "no save clearer");
        if (!clearer) return;
        // Kept only to compare addresses after the reload. The object behind it belongs to the old
        // scene and must not be used once that scene is gone.
        Engine::GameObject* sceneRoot = game.runtime.Find("SystemHandler");
        clearer->ClearSaveFromOffer();
        // The reset does not have to reload the scene inside the call; these frames give the load
        // time to finish before the new objects are looked up.
        game.Frames(3);
        f.Expect(game.runtime.Find("SystemHandler") != sceneRoot, "the scene was not loaded again");
        f.Expect(AdsWork::Manager() == ads, "the orchestrator changed with the reload");
        f.Expect(game.runtime.FindObjectsOfType<AdsWork>(true).size() == 1, "a second orchestrator survived the reload");
        RewardADManager* fresh = RewardADManager::Instance();
        // Three conditions together: a broker exists, it is not the old scene's, and it is the one
        // registered with the new scene's controllers. Without the last, a stale instance pointer
        // could go unnoticed.
        f.Expect(fresh && fresh != broker && fresh == game.Controller<RewardADManager>(), "the reloaded scene has no broker of its own");
        if (!fresh) return;

        std::vector<std::string> lines;
        // Both callbacks write into one list, so the final comparison checks their order as well
        // as their number.
        auto request = std::make_shared<AdRequest>("army_boost");
        request->OnReward += [&] { lines.push_back("reward"); };
        fresh->OnRewardShown += [&](int count) { lines.push_back("shown " + std::to_string(count)); };
        game.Frames(60);  // the mediation starts after the stored consent and loads
        f.Expect(TQ::SDK::AdsManager::Ready() && ads->IsRewardLoaded(), "no rewarded ad loaded");
        // The call is static and names no broker, so the "shown" line appears only if the call
        // ends up at the reloaded scene's broker, where the handler was added.
        RewardADManager::CallReward(request);
        game.Frames(2);
        auto* screen = ads->gameObject()->GetComponentInChildren<TQ::SDK::MediationAdScreen>(true);
        f.Expect(screen && screen->IsShown(), "no ad on screen");
        f.Expect(game.driver.Active("VostrandAdsWork/AdCanvas/Advertisement"), "the Advertisement panel is not shown");
        // 360 frames are six seconds at 60 frames a second, enough for the countdown to run out.
        // Nobody clicks Close, so the reward must come from the watched time alone.
        game.Frames(6 * 60);
        // The whole list is compared, so a missing, repeated or reordered line fails. The 1 is the
        // count passed on by the broker for this first reward.
        f.Expect(lines == std::vector<std::string>{"reward", "shown 1"}, "the reward after the reload");
    });
    EXPECT_EQ(run, "");
}

// Checks the wiring from a button in the view to a controller's state: the panel is opened
// directly, without selecting a region, and only the click may change the sub-mode.
TEST(AdsInTheGameScene, TheFactoryPanelsSendArmyButtonEntersPlanMode) {
    TestSupport::TempDir temp("orb-ads-plan");
    std::string run = InOwnProcess([&](Findings& f) {
        Session game(temp.Path());
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        auto* idle = game.Controller<TQ::Gameplay::Controllers::IdleSubmodeController>();
        auto* factory = game.View<TQ::Gameplay::Services::IFactoryUpgradePanel>();
        f.Expect(idle && factory, "no idle sub-mode controller or factory panel");
        if (!idle || !factory) return;
        // Without this check the test could pass on a scene that was already in plan mode.
        f.Expect(idle->CurrentState() == TQ::Gameplay::Controllers::IdleSubstate::IDLE, "not idle at the start");
        factory->Show();
        // The test makes the attack available itself, so the click does not depend on the player
        // owning an army.
        factory->SetAttackAvailable(true);
        game.Frames(1);
        f.Expect(game.driver.Click("UI/Content/FactoryUpgradePanel/Actions/SendArmy"), "the send-army button took no click");
        f.Expect(idle->CurrentState() == TQ::Gameplay::Controllers::IdleSubstate::PLAN, "the send-army button did not enter plan mode");
    });
    EXPECT_EQ(run, "");
}

// Builds the runtime by hand instead of through the session helper and creates no orchestrator, so
// the scene's guard has to act. The guard is expected to lead back to the scene at build index 0
// and to log its reason.
TEST(AdsInTheGameScene, OpenedWithoutAnOrchestratorTheGameSceneLoadsTheStartupScene) {
    TestSupport::TempDir temp("orb-ads-guard");
    std::string run = InOwnProcess([&](Findings& f) {
        Engine::LogOutput::SetConsole(false);
        // The capture has to exist before the scene loads, or the guard's message would be written
        // before anything listens.
        Engine::LogCapture log;
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        Engine::DataDirectory::Set(temp.Path());
        Engine::Localization::SetLocale("en");
        Engine::Runtime runtime;
        f.Expect(runtime.LoadBuildScenes() && runtime.LoadSceneNow(1), "the game scene did not load");
        // The guard's scene change may take effect in a later frame, so a few are stepped before
        // the active scene is read.
        for (int i = 0; i < 3; ++i) runtime.Step(1.0 / 60.0);
        f.Expect(runtime.ActiveScene().BuildIndex() == 0 && runtime.ActiveScene().Name() == "Startup",
                 "the game scene ran without an orchestrator");
        f.Expect(log.Contains("No ad orchestrator"), "the guard did not say why");
    });
    EXPECT_EQ(run, "");
}

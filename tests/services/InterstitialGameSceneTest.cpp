// An interstitial end to end in the shipped game scene, headless, in a process of its own:
// the start-up services over a stored consent answer with analytics, an install campaign
// reported by the local attribution service with a cooldown record of zeros and the tag
// "IntCD30", and no fights needed. After 30 s of Idle the
// pre-interstitial pop-up counts down, the local mediation shows the interstitial, the
// count "inters" is 1 and the analytics file holds "Interstitial_Video".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/io/DataDirectory.h"
#include "engine/services/AnalyticsBackend.h"
#include "engine/services/DeploymentConfig.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "screens/Rewards/InterstitialPopUp.h"
#include "services/Attribution/AttributorSetup.h"
#include "services/Ads/AdsWork.h"
#include "services/Mediation/MediationAdScreen.h"
#include "services/SDK/ADSInterstitialManager.h"
#include "services/SDK/InterstitialPopUpView.h"
#include "support/GameSceneSession.h"
#include "support/OwnProcess.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "world/Planet/CountryHandler.h"

using TestSupport::Findings;
using TestSupport::InOwnProcess;

namespace {

std::string AnalyticsFile(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "analytics" / Engine::AnalyticsBackend::FileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(InterstitialInTheGameScene, ThirtySecondsOfIdleBringThePopUpThenTheInterstitial) {
    TestSupport::TempDir temp("orb-inter-scene");
    std::string run = InOwnProcess([&](Findings& f) {
        using namespace std::chrono;
        auto clock = std::make_shared<Engine::ManualClock>(time_point_cast<microseconds>(sys_days(year(2026) / December / 1) + hours(9)));
        Engine::Clock::Set(clock);
        Engine::DataDirectory::Set(temp.Path());
        // The consent answer of an earlier start; the campaign, reported at once.
        TestSupport::StoreConsent(Engine::ConsentChoices::All());
        std::ofstream(temp.Path() / Engine::DeploymentConfig::FileName)
            << R"({"campaign": "ICD_0_0_0_IntCD30", "attribution_delay": 0, "consent_region": "required"})";

        TestSupport::GameSceneSession game(temp.Path(), 2, TestSupport::PlatformServices::Started, true);
        f.Expect(game.loaded && game.runtime.ActiveScene().Name() == "Game", "the game scene did not load and stay");
        if (!game.loaded) return;
        auto step = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) {
                clock->AdvanceSeconds(0.25);
                game.runtime.Step(0.25);
            }
        };
        auto* scheduler = game.Controller<TQ::SDK::ADSInterstitialManager>();
        auto* view = game.Controller<TQ::SDK::InterstitialPopUpView>();
        auto* states = game.Controller<TQ::GameStates::GameStateHandler>();
        auto* player = game.Controller<TQ::Gameplay::Controllers::PlayerCountryHandler>();
        f.Expect(scheduler && view && states && player, "the scheduler, the pop-up view, the states or the player is missing");
        if (!scheduler || !view || !states || !player) return;
        auto icd = TQ::SDK::AttributorSetup::ICD_SAVED();
        f.Expect(icd && icd->cooldownGeneral == 0 && icd->cooldownSession == 0 && icd->cooldownBetween == 0,
                 "the cooldown record of zeros was not stored");
        f.Expect(scheduler->Cooldown() == 30.0f && scheduler->Timer() == 30.0f, "the campaign's cooldown did not reach the scheduler");
        scheduler->Configure(0, 3, {"Idle"});

        // The player's country chosen: Idle from then on.
        auto* countries = TQ::Gameplay::Planet::CountryHandler::From(game.Systems());
        for (const auto& c : countries->Countries()) {
            if (c->Regions().size() < 3 || countries->Exceptor().IsBlacklisted(*c)) continue;
            player->SelectCountryByKey(c->Key());
            player->ApprovePlayerCountry();
            break;
        }
        double idle = 0;
        for (int i = 0; i < 40 * 4 && states->CurrentState() != "Idle"; ++i) step(0.25);
        f.Expect(states->CurrentState() == "Idle", "not Idle after the country choice");
        f.Expect(scheduler->Timer() == 30.0f, "the timer ran outside Idle");
        while (idle < 40 && !view->Requested() && !view->Shown()) {
            step(0.25);
            idle += 0.25;
        }
        f.Expect(idle >= 29.75 && idle <= 30.25, "the interstitial was not asked for after 30 s of Idle: " + std::to_string(idle));
        // The view checks once a second, then counts down its five seconds.
        step(1.5);
        f.Expect(view->Shown() && view->Progress() > 0 && view->Progress() < 1, "the pop-up is not counting down");
        auto* popUp = game.runtime.FindObjectOfType<TQ::UI::InterstitialPopUp>(true);
        f.Expect(popUp && popUp->gameObject()->ActiveInHierarchy(), "the pop-up is not on screen");
        const float before = view->Progress();
        step(1);
        f.Expect(view->Shown() && view->Progress() > before, "the pop-up's fill did not grow");
        f.Expect(TQ::SDK::ADSInterstitialManager::ShownCount() == 0, "an interstitial before the countdown ended");
        step(4.5);
        auto* ads = LumeGames::LumeAds::AdsWork::Manager();
        auto* screen = ads ? ads->gameObject()->GetComponentInChildren<TQ::SDK::MediationAdScreen>(true) : nullptr;
        f.Expect(screen && screen->IsShown(), "the local mediation shows no interstitial");
        f.Expect(game.driver.Active("VostrandAdsWork/AdCanvas/Advertisement"), "the ad panel is not up");
        f.Expect(!view->Shown(), "the pop-up stayed after the countdown");
        f.Expect(TQ::SDK::ADSInterstitialManager::ShownCount() == 1, "\"inters\" is not 1");
        step(11);  // the analytics buffer goes out every 10 s
        f.Expect(AnalyticsFile(temp.Path()).find("\"Interstitial_Video\"") != std::string::npos,
                 "the analytics file holds no \"Interstitial_Video\"");
        Engine::Clock::Set(nullptr);
    });
    EXPECT_EQ(run, "");
}

#pragma once
// A headless runtime with the shipped ad orchestrator object (assets/Ads/AdsWork.json):
// the orchestrator and the local ad service with its full-screen panel. Requests record
// what reaches their actions, in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "gameplay/Services/AdRequest.h"
#include "services/Ads/AdsWork.h"
#include "services/Ads/SimulatedAdAdapter.h"
#include "services/Ads/SimulatedAdAnalytic.h"
#include "services/Ads/SimulatedInterstitialAd.h"
#include "services/Ads/SimulatedRewardedAd.h"

namespace AdsTest {

using LumeGames::LumeAds::AdRequest;
using LumeGames::LumeAds::AdRequestPtr;

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        runtime = std::make_unique<Engine::Runtime>();
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
    }
    void TearDown() override {
        driver.reset();
        runtime.reset();
        Engine::UIScreen::Reset();
        Engine::Assets::SetRoot(previousRoot);
    }

    // The shipped orchestrator object, started (its Start runs in the first frame).
    LumeGames::LumeAds::AdsWork* OpenAds() {
        Engine::GameObject* root = runtime->Instantiate("Ads/AdsWork");
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        ads = root->GetComponent<LumeGames::LumeAds::AdsWork>();
        adapter = root->GetComponent<LumeGames::LumeAds::SimulatedAdAdapter>();
        rewarded = root->GetComponent<LumeGames::LumeAds::SimulatedRewardedAd>();
        interstitial = root->GetComponent<LumeGames::LumeAds::SimulatedInterstitialAd>();
        analytic = root->GetComponent<LumeGames::LumeAds::SimulatedAdAnalytic>();
        Frames(1);
        return ads;
    }

    void Frames(int n) { driver->PumpFrames(n); }
    // Frames worth this many seconds at the driver's 1/60 s.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // A request whose actions write their names into `log`.
    AdRequestPtr Request(const std::string& placement, std::vector<std::string>& log) {
        auto r = std::make_shared<AdRequest>(placement);
        r->OnDisplay += [&log] { log.push_back("display"); };
        r->OnReward += [&log] { log.push_back("reward"); };
        r->OnNotWaited += [&log] { log.push_back("notwaited"); };
        r->OnClose += [&log] { log.push_back("close"); };
        return r;
    }

    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    LumeGames::LumeAds::AdsWork* ads = nullptr;
    LumeGames::LumeAds::SimulatedAdAdapter* adapter = nullptr;
    LumeGames::LumeAds::SimulatedRewardedAd* rewarded = nullptr;
    LumeGames::LumeAds::SimulatedInterstitialAd* interstitial = nullptr;
    LumeGames::LumeAds::SimulatedAdAnalytic* analytic = nullptr;
};

}  // namespace AdsTest

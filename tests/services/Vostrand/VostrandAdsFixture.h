/*
 * Runs the ad stack on simulated time, so that tests can step through loading, watching and
 * closing an ad. A test first calls Open, which makes the services, writes the test's switches
 * into the orchestrator's template and instantiates it, leaving root, ads and screen pointing into
 * the runtime. Time then moves through Frames and Seconds, which advance one shared counter and
 * tick the services before the scene. Tests send requests made by Request and compare the log,
 * where request callbacks and counters meet in the order they ran.
 */
#pragma once
// The shipped Vostrand orchestrator object (assets/Ads/VostrandAdsWork.json) over the local
// mediation and the publisher ads manager, on hand-set clocks: every frame moves the
// mediation, the game and the start-up clocks by 1/60 s. Requests and the watched-ad
// counters write what reaches them into one log, in order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/net/Http.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/services/Mediation.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "gameplay/Services/AdRequest.h"
#include "services/Ads/AdsWork.h"
#include "services/Mediation/MediationAdScreen.h"
#include "services/Mediation/MediationComp.h"
#include "services/Publisher/AdsManager.h"
#include "services/Vostrand/VostrandAnalyticsEventSender.h"
#include "support/TempDir.h"

namespace VostrandTest {

using Log = std::vector<std::string>;
using LumeGames::LumeAds::AdRequest;
using LumeGames::LumeAds::AdRequestPtr;

// Keeps a reference to the log, not a copy, so the log has to outlive it; the fixture declares the
// log first for that reason.
class RecordingCounters : public Vostrand::IWatchedAdCounters {
public:
    explicit RecordingCounters(Log& log) : _log(log) {}
    void ReportInterstitial() override { _log.push_back("counter:interstitial"); }
    void ReportRewarded() override { _log.push_back("counter:rewarded"); }

private:
    Log& _log;
};

// The defaults match a plain Open(), and a test names just what it changes, as in Open({.crossAd =
// true}).
struct Switches {
    bool crossAd = false;
    bool interstitialLongLoad = false;
    bool useBanner = true;
};

class VostrandAdsFixture : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60;

    void SetUp() override {
        Engine::DataDirectory::Set(dir.Path());
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        // The sender is given the address of a fixture member, so TearDown has to take it back
        // before the fixture is destroyed.
        Vostrand::VostrandAnalyticsEventSender::SetCounters(&counters);
    }
    // Users go before what they use: the driver refers to the runtime, and the manager was built
    // on the mediation. The scene's objects are gone before the services are.
    void TearDown() override {
        driver.reset();
        runtime.reset();
        manager.reset();
        mediation.reset();
        Vostrand::VostrandAnalyticsEventSender::SetCounters(nullptr);
        Engine::UIScreen::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::LogOutput::SetConsole(true);
    }

    // The services first (as the start-up scene makes them), then the orchestrator object.
    LumeGames::LumeAds::AdsWork* Open(Switches switches = {}, bool servicesFirst = true) {
        // With servicesFirst false both service pointers stay null, and Frames skips them.
        if (servicesFirst) StartServices();
        runtime = std::make_unique<Engine::Runtime>();
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
        Engine::Json data = Engine::Template::Load("Ads/VostrandAdsWork")->Data();
        // The switches go into a local JSON value before Instantiate, so the object is created
        // with them. The orchestrator must stay the first component of the template for index 0 to
        // reach it.
        data["components"][0]["AllowCrossAd"] = switches.crossAd;
        data["components"][0]["AllowInterstitialLongLoad"] = switches.interstitialLongLoad;
        data["components"][0]["UseBanner"] = switches.useBanner;
        root = runtime->Instantiate(Engine::Template(data));
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        ads = root->GetComponent<LumeGames::LumeAds::AdsWork>();
        screen = root->GetComponentInChildren<TQ::SDK::MediationAdScreen>(true);
        // One frame has already passed when Open returns, so the game clock then stands at 1/60 s.
        Frames(1);
        return ads;
    }

    void StartServices() {
        mediation = std::make_unique<TQ::SDK::MediationComp>(service);
        TQ::SDK::ICDData design;  // no cooldown
        // The first two clocks read the fixture's counter at each call and so follow Frames. The
        // third gives one fixed date, independent of the machine's.
        TQ::SDK::AdsManager::Clocks clocks{[this] { return game; }, [this] { return game; },
                                           [] { return *Engine::ParseIso8601("2026-06-01T00:00:00Z"); }};
        manager = std::make_unique<TQ::SDK::AdsManager>(*mediation, http, design, clocks);
        manager->m_settings = TQ::SDK::MediationSettings{};
        manager->Initialize();
    }

    // Time moves first, then the services, then the scene, so objects run their frame after the
    // mediation and the manager have ticked. The null checks allow for a fixture without services
    // or without a runtime.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game += Frame;
            if (mediation) mediation->Tick(game);
            if (manager) manager->Tick();
            if (driver) driver->PumpFrames(1);
        }
    }
    // Adding 0.5 rounds to the nearest frame, so a product that lands just below a whole number
    // does not lose one: 2.2 s gives 132 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // The callbacks capture the fixture, so a request must not fire after the test has ended.
    // Keeping the returned pointer lets a test read the result afterwards.
    AdRequestPtr Request(const std::string& placement) {
        auto r = std::make_shared<AdRequest>(placement);
        r->OnDisplay += [this] { log.push_back("display"); };
        r->OnReward += [this] { log.push_back("reward"); };
        r->OnNotWaited += [this] { log.push_back("notwaited"); };
        r->OnClose += [this] { log.push_back("close"); };
        return r;
    }
    bool PressClose() { return driver->Click("VostrandAdsWork/AdCanvas/Advertisement/Close"); }

    // In frames, a load takes 30 and a full watch 120. The tests' Seconds(1) relies on being
    // longer than the first and shorter than the second.
    static Engine::MediationScript Script() {
        Engine::MediationScript s;
        s.loadDelaySeconds = 0.5;
        s.watchSeconds = 2;
        return s;
    }

    TestSupport::TempDir dir{"orb-vostrand-ads"};
    Engine::LogCapture capture;
    std::filesystem::path previousRoot;
    Log log;
    // Declaration order matters from here on: the counters need the log, and the mediation and the
    // manager are built on the service and the client declared above them.
    RecordingCounters counters{log};
    Engine::LocalMediation service{Script()};
    Engine::ScriptedHttpClient http;
    std::unique_ptr<TQ::SDK::MediationComp> mediation;
    std::unique_ptr<TQ::SDK::AdsManager> manager;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    // These three point into objects owned by the runtime and must not be used once it is reset.
    Engine::GameObject* root = nullptr;
    LumeGames::LumeAds::AdsWork* ads = nullptr;
    TQ::SDK::MediationAdScreen* screen = nullptr;
    double game = 0;
};

}  // namespace VostrandTest

// The shipped start-up scene, headless, each start in a process of its own over one data
// directory: the screen is kept awake; a fresh install shows the consent form and waits;
// "Reject all" pressed on the form leads into the game scene with the platform managers
// alive; later starts, also after a save reset, show no form and go straight on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/services/Consent.h"
#include "engine/services/ScreenSleep.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/SaveClearer.h"
#include "services/Ads/AdsWork.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/Consent/TermsAndPrivacyPolicyFlow.h"
#include "services/Publisher/AdsManager.h"
#include "services/Startup/StartupServices.h"
#include "services/Analytics/Events/EventSender.h"
#include "services/Vostrand/VostrandAnalyticsEventSender.h"
#include "support/OwnProcess.h"
#include "support/TempDir.h"

using LumeGames::LumeAds::AdsWork;
using TestSupport::Findings;
using TestSupport::InOwnProcess;
using namespace TQ::SDK;

namespace {

// Root of the form in the scene; its switches and buttons are reached by appending to this path.
constexpr const char* Form = "Startup/Canvas/ConsentForm";

// One start of the game. The log is declared first and so is already capturing when the runtime is
// constructed; the driver comes after the runtime it refers to. The constructor body runs after
// all of them, so the settings it makes apply to the scene load, not to the runtime's
// construction.
struct Launch {
    explicit Launch(const std::filesystem::path& dataDir) {
        Engine::LogOutput::SetConsole(false);
        // The environment variable wins over the path compiled in, so the same test can run
        // against another set of assets.
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        Engine::Assets::ClearCache();
        // Set before the scenes load, because the start-up finds the platform configuration and
        // the earlier answers there.
        Engine::DataDirectory::Set(dataDir);
        Engine::Localization::SetLocale("en");
        // Scene 0 is not tried when the list of build scenes fails to load; the tests read the
        // outcome from loaded.
        loaded = runtime.LoadBuildScenes() && runtime.LoadSceneNow(0);
    }
    void Frames(int n) { driver.PumpFrames(n); }
    // The scene's name alone is not enough: a SystemHandler must have come up in it as well.
    bool InGame() { return runtime.ActiveScene().Name() == "Game" && runtime.FindObjectOfType<SystemHandler>() != nullptr; }
    bool ManagersAlive() const {
        // Exist is asked before Instance, so the analytics manager is only used once it is known
        // to be there.
        return AdsWork::Manager() && AdsManager::Ready() && AnalyticsManager::Exist() && AnalyticsManager::Instance()->Initialized() &&
               StartupServices::Instance();
    }

    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::UITestDriver driver{runtime};
    bool loaded = false;
};

}  // namespace

TEST(StartupScene, TheFormWaitsForThePlayerAndLaterStartsGoStraightOn) {
    // The starts share this directory and nothing else. Each runs in its own process, so static
    // state ends with it, and what a later start remembers must have been stored here.
    TestSupport::TempDir temp("orb-startup");
    // The process returns its findings as text; an empty string means that every expectation held.
    std::string first = InOwnProcess([&](Findings& f) {
        Launch app(temp.Path());
        f.Expect(app.loaded, "the start-up scene did not load");
        if (!app.loaded) return;
        // Checked before the first frame, so that the later check proves the scene's own frames
        // switched it on.
        f.Expect(!Engine::ScreenSleep::NeverSleep(), "the screen was kept awake before the start-up scene ran");
        app.Frames(5);
        f.Expect(Engine::ScreenSleep::NeverSleep(), "the start-up lets the screen sleep");
        f.Expect(app.driver.Active(Form), "no consent form on a fresh install");
        for (const char* toggle : {"AdStorage", "AdPersonalization", "AdUserData", "Analytics"}) {
            auto* object = app.driver.Find(std::string(Form) + "/" + toggle + "/Switch");
            auto* sw = object ? object->GetComponent<Engine::Toggle>() : nullptr;
            // A missing object or toggle counts as a failure too, so a renamed switch can't pass
            // unnoticed.
            f.Expect(sw && !sw->IsOn(), std::string("the switch is not off at first: ") + toggle);
        }
        // Only the player's answer holds the start-up: long past every time-out, still waiting.
        app.Frames(20 * 60);
        f.Expect(app.runtime.ActiveScene().Name() == "Startup" && app.driver.Active(Form), "the start-up went on without an answer");
        f.Expect(!AdsManager::Ready(), "the ads manager is ready before the answer");
        f.Expect(app.driver.Click(std::string(Form) + "/RejectAll"), "\"Reject all\" took no click");
        app.Frames(5);
        f.Expect(app.InGame(), "the game scene was not entered after the answer");
        f.Expect(app.ManagersAlive(), "the platform managers did not survive into the game scene");
        auto* services = StartupServices::Instance();
        // Comparing with an optional tells a rejection from a flow that has no result yet, which a
        // plain test for false would mix up.
        f.Expect(services && services->Flow()->Result() == std::optional<bool>(false), "the flow's result is not the rejection");
        f.Expect(app.runtime.FindObjectsOfType<AdsWork>(true).size() == 1, "a second orchestrator lives");
        // The adapters' watched-ad reports reach the counter events.
        f.Expect(Vostrand::VostrandAnalyticsEventSender::Counters() != nullptr, "no watched-ad counters installed");
        Vostrand::VostrandAnalyticsEventSender::ReportInterstitialShown();
        // The directory is fresh and the key falls back to 0, so exactly one report must read 1.
        f.Expect(Engine::PlatformStore::GetInt(TQ::SDK::IntersitialEvent::CountKey, 0) == 1, "a shown interstitial was not counted");
        app.Frames(60);
        f.Expect(app.InGame(), "the game scene was entered more than once");
    });
    EXPECT_EQ(first, "");

    auto again = [&](bool resetSave) {
        return InOwnProcess([&](Findings& f) {
            Launch app(temp.Path());
            f.Expect(app.loaded, "the start-up scene did not load");
            if (!app.loaded) return;
            bool formSeen = false;
            // The form is looked for after each single frame, so one that flashes up briefly on
            // the way is caught too. The loop gives up after 30 frames, and the check below then
            // reports the scene that was not reached.
            for (int i = 0; i < 30 && !app.InGame(); ++i) {
                app.Frames(1);
                formSeen = formSeen || app.driver.Active(Form);
            }
            f.Expect(!formSeen, "the consent form came again");
            f.Expect(app.InGame(), "a later start did not reach the game scene");
            f.Expect(app.ManagersAlive(), "the platform managers are not alive in the game");
            if (!resetSave) {
                // The settings reopen the same form where the region needs one.
                f.Expect(app.driver.Click("UI/Content/SettingsButton"), "the settings button took no click");
                app.Frames(2);
                f.Expect(app.driver.Active("UI/Content/SettingsPanel/Window/ConsentSettings"), "no privacy choices button in the settings");
                f.Expect(app.driver.Click("UI/Content/SettingsPanel/Window/ConsentSettings"), "the privacy choices button took no click");
                app.Frames(1);
                f.Expect(app.driver.Active(Form), "the privacy choices did not open the form");
                f.Expect(app.driver.Click(std::string(Form) + "/AcceptAll"), "\"Accept all\" took no click");
                app.Frames(1);
                f.Expect(!app.driver.Active(Form), "the form stayed after the answer");
                auto choices = StartupServices::Instance()->Consent()->Choices();
                f.Expect(choices.adStorage && choices.adPersonalization && choices.adUserData && choices.analytics,
                         "the new choices were not stored");
                // Ends the run that doesn't reset the save; what follows belongs to the other one.
                return;
            }
            // Filled in by the lookup below and left null when nothing is found, which then
            // becomes a finding instead of a crash.
            TQ::Gameplay::SaveClearer* clearer = nullptr;
            if (auto* systems = app.runtime.FindObjectOfType<SystemHandler>())
                SystemHandlerExtension::TryGetEntitySystemComponent(*systems, clearer);
            f.Expect(clearer != nullptr, "no save clearer");
            if (clearer) clearer->ClearSaveFromOffer();
            // Frames for the reset to take effect, before checking that the game scene and the
            // managers outlived it.
            app.Frames(3);
            f.Expect(app.InGame() && app.ManagersAlive(), "the save reset lost the game or the managers");
        });
    };
    // The order counts. The first run resets the save at its end, so the second, which again must
    // see no form, proves that the stored answer survives the reset. The second also accepts
    // everything in the settings, so it comes last and its new choices disturb no other start.
    EXPECT_EQ(again(true), "");
    EXPECT_EQ(again(false), "");
}

TEST(StartupScene, TheTermsPanelWhereNoFormAppliesAndTheFormsSaveKeepsTheSwitches) {
    TestSupport::TempDir terms("orb-startup-terms");
    {
        // The inner block closes the stream, so the file is completely written before the other
        // process reads it.
        std::ofstream config(terms.Path() / "platform-config.json");
        config << R"({"consent_region": "not_required"})";
    }
    std::string run = InOwnProcess([&](Findings& f) {
        Launch app(terms.Path());
        f.Expect(app.loaded, "the start-up scene did not load");
        app.Frames(5);
        f.Expect(!app.driver.Active(Form), "a consent form where none applies");
        f.Expect(app.driver.Active("Startup/Canvas/TermsPanel"), "no terms panel on a first start");
        // The terms hold the start-up just as the form does elsewhere: no ads manager until they
        // are accepted.
        f.Expect(!AdsManager::Ready(), "ready before the terms were accepted");
        f.Expect(app.driver.Click("Startup/Canvas/TermsPanel/Accept"), "\"Accept\" took no click");
        app.Frames(5);
        f.Expect(Engine::PlatformStore::GetInt(TermsAndPrivacyPolicyFlow::TermsAcceptedKey) == 1, "the accepted terms were not stored");
        // Accepting the terms counts as consent, so the result is true here, while "Reject all" on
        // the form gave false.
        f.Expect(StartupServices::Instance() && StartupServices::Instance()->Flow()->Result() == std::optional<bool>(true),
                 "the accepted terms did not finish the flow with consent");
        f.Expect(app.InGame(), "the game scene was not entered after the terms");
        f.Expect(app.driver.Click("UI/Content/SettingsButton"), "the settings button took no click");
        app.Frames(2);
        // The panel still has its Privacy entry; just the button that would reopen the form is
        // absent.
        f.Expect(app.driver.Active("UI/Content/SettingsPanel/Window/Privacy") && !app.driver.Active("UI/Content/SettingsPanel/Window/ConsentSettings"),
                 "a privacy choices button where no form applies");
    });
    EXPECT_EQ(run, "");

    // A second directory, without the configuration file and without the accepted terms, so the
    // form appears again.
    TestSupport::TempDir form("orb-startup-save");
    run = InOwnProcess([&](Findings& f) {
        Launch app(form.Path());
        app.Frames(5);
        // One switch is turned and the others keep their initial off, so saving must store
        // analytics alone. Storing "all" or "none" instead would fail the check below.
        f.Expect(app.driver.Click(std::string(Form) + "/Analytics/Switch"), "the analytics switch took no click");
        f.Expect(app.driver.Click(std::string(Form) + "/Save"), "\"Save\" took no click");
        app.Frames(5);
        // Empty choices stand in when the services are missing, so the run ends with findings
        // instead of a null access.
        auto choices = StartupServices::Instance() ? StartupServices::Instance()->Consent()->Choices() : Engine::ConsentChoices{};
        f.Expect(choices.analytics && !choices.adStorage && !choices.adPersonalization && !choices.adUserData,
                 "the saved choices are not the switches as set");
        // The flow's result follows ad personalization: it is false here although analytics was
        // allowed.
        f.Expect(StartupServices::Instance() && StartupServices::Instance()->Flow()->Result() == std::optional<bool>(false),
                 "without ad personalization the flow has no consent");
        f.Expect(app.InGame(), "the game scene was not entered after saving");
    });
    EXPECT_EQ(run, "");
}

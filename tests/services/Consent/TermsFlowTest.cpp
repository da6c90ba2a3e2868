// The consent and terms flow over the local consent service, two launches sharing one data
// directory; frames are stepped by hand (Tick, then EndOfFrame).
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/Consent/TermsAndPrivacyPolicyFlow.h"
#include "support/TempDir.h"

using Engine::LocalConsent;
using TQ::SDK::BeaconComp;
using TQ::SDK::TermsAndPrivacyPolicyFlow;

namespace {

// Steps the consent flow on a hand-counted clock and checks in which frame the terms panel or the
// result appears. A Launch joins a scripted consent service to the flow, and its two callbacks
// note the frame in which they fire. A second start is another Launch over the same directory, so
// what the first one stored, such as the UserAcceptTerms flag, decides how the second goes. Error
// texts are read from the log capture of the fixture.
class TermsFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataDirectory::Set(dir.Path());
        Engine::LogOutput::SetConsole(false);
    }
    void TearDown() override { Engine::LogOutput::SetConsole(true); }

    // One launch of the game.
    struct Launch {
        // Both callbacks capture this, so a Launch has to stay at the address where it was built;
        // the tests construct each one in place and never copy or move it.
        Launch(LocalConsent::Script script, BeaconComp* beacon) : consent(std::move(script)), flow(consent, beacon) {
            flow.showTermsPanel = [this] { panelFrame = frame; };
            flow.e_onTermsAccepted += [this](bool c) {
                results.push_back(c);
                resultFrame = frame;
            };
        }
        void Frame() {
            // Counted before the tick, so the first frame is number 1 and passes 1/60 s. The time
            // comes from the counter and not from a running sum: frame 300 gives exactly 5.0 s,
            // with no rounding error built up on the way.
            ++frame;
            flow.Tick(frame / 60.0);
            flow.EndOfFrame();
        }
        void Frames(int n) {
            for (int i = 0; i < n; ++i) Frame();
        }
        void Start() { flow.StartFlow(0); }

        // Declared before the flow because members are built in this order: the service has to
        // exist when the flow's constructor receives it.
        LocalConsent consent;
        TermsAndPrivacyPolicyFlow flow;
        std::vector<bool> results;
        // Frames are numbered from 1, so -1 can only mean that the panel or the result has not
        // come.
        int frame = 0, panelFrame = -1, resultFrame = -1;
    };

    TestSupport::TempDir dir{"orb-terms"};
    Engine::LogCapture log;
    Engine::AnalyticsBackend backend{dir.Path()};
};

}  // namespace

TEST_F(TermsFlowTest, NotRequiredFirstStartShowsTheTermsThenTheSecondStartNothing) {
    BeaconComp beacon(backend);
    // The beacon's dependencies are reported as present before the flow starts; a beacon without
    // them holds the consent form back, as the five-second test below shows.
    beacon.OnDependencies(true);
    {
        Launch first({.region = "not_required"}, &beacon);
        first.Start();
        first.Frames(3);
        // The update answers in frame 1, the form call in frame 2: the panel at that frame's end.
        EXPECT_EQ(first.panelFrame, 2);
        EXPECT_TRUE(first.results.empty());
        first.Frames(30);
        EXPECT_TRUE(first.results.empty());  // only the player's answer moves it on
        first.flow.AcceptTerms();
        // No frame runs between the call and this check, so AcceptTerms has to raise the result
        // itself and not leave it to the next Tick.
        EXPECT_EQ(first.results, std::vector<bool>{true});
        EXPECT_EQ(Engine::PlatformStore::GetInt("UserAcceptTerms"), 1);
        EXPECT_TRUE(first.flow.AnalyticsConsent());
    }
    // The first Launch was destroyed at the end of its block; the second can know of the
    // acceptance only through what was stored.
    Engine::DataDirectory::Set(dir.Path());
    Launch second({.region = "not_required"}, &beacon);
    second.Start();
    second.Frames(3);
    EXPECT_EQ(second.panelFrame, -1);
    EXPECT_EQ(second.results, std::vector<bool>{true});
    EXPECT_EQ(second.resultFrame, 2);  // within the frame of the form call's answer
}

TEST_F(TermsFlowTest, RequiredRegionFinishesWithWhatThePlayerChose) {
    struct Case {
        const char* button;
        bool result;
    };
    for (Case c : {Case{"reject", false}, Case{"accept", true}, Case{"save_personalization", true}, Case{"save_none", false}}) {
        // A directory for each case: a shared one would carry the consent given in an earlier case
        // into the next, and the form would have no reason to show.
        TestSupport::TempDir own("orb-terms-case");
        Engine::DataDirectory::Set(own.Path());
        // The default script is the region where the form is required, and with no beacon there is
        // nothing to wait for, so the form is up within two frames.
        Launch launch({}, nullptr);
        launch.Start();
        launch.Frames(2);
        ASSERT_TRUE(launch.consent.FormVisible()) << c.button;
        EXPECT_FALSE(launch.consent.Draft().adPersonalization);  // all off until turned on
        // 1200 frames are 20 s, twice the 10 s after which a silent service is given up. That
        // limit therefore must not run while the form is open.
        launch.Frames(60 * 20);  // the player takes their time: no time-out
        EXPECT_TRUE(launch.results.empty());
        std::string b = c.button;
        if (b == "reject") launch.consent.RejectAll();
        else if (b == "accept") launch.consent.AcceptAll();
        else {
            // The draft is edited in place before Save. The two save cases differ in this one
            // switch, and the flow's result follows it.
            launch.consent.Draft().adPersonalization = b == "save_personalization";
            launch.consent.Save();
        }
        launch.Frames(2);
        EXPECT_EQ(launch.results, std::vector<bool>{c.result}) << c.button;
        EXPECT_EQ(launch.panelFrame, -1) << c.button;
        // Analytics consent is separate from the flow's result: save_personalization finishes with
        // true, yet analytics stays off, because only AcceptAll turned it on.
        EXPECT_EQ(launch.flow.AnalyticsConsent(), b == "accept") << c.button;
    }
}

TEST_F(TermsFlowTest, ConsentObtainedAtTheTermsStepStoresTheFlagWithoutAPanel) {
    {
        Launch first({}, nullptr);
        first.Start();
        first.Frames(2);
        first.consent.AcceptAll();
        first.Frames(2);
    }
    // Removes the flag alone. The consent obtained by the first launch stays stored, which gives
    // the second a consent without a terms flag.
    Engine::PlatformStore::DeleteKey("UserAcceptTerms");
    Engine::DataDirectory::Set(dir.Path());
    Launch second({.formFails = true}, nullptr);  // straight to the terms step
    second.Start();
    second.Frames(3);
    EXPECT_EQ(second.panelFrame, -1);
    EXPECT_EQ(second.results, std::vector<bool>{true});
    EXPECT_EQ(Engine::PlatformStore::GetInt("UserAcceptTerms"), 1);
}

TEST_F(TermsFlowTest, ErrorsAndSilenceGoToTheTermsStep) {
    struct Case {
        LocalConsent::Script script;
        int panelBy;  // frames
        const char* error;
    };
    // At 60 frames a second the silent case's 600 frames are the full 10 s; a failed update needs
    // one frame, and a failed form two, since the update is answered first.
    for (const Case& c : {Case{{.updateFails = true}, 1, "Consent information could not be updated"},
                          Case{{.formFails = true}, 2, "The consent form could not be loaded"},
                          Case{{.silent = true}, 60 * 10, "did not answer within 10 s"}}) {
        TestSupport::TempDir own("orb-terms-error");
        Engine::DataDirectory::Set(own.Path());
        // The capture belongs to the fixture and spans the loop; without clearing, an error of an
        // earlier case would still be in it.
        log.Clear();
        Launch launch(c.script, nullptr);
        launch.Start();
        // Runs 0, 1 or 599 frames with no panel allowed, then one more that must bring it, so the
        // panel is pinned to an exact frame.
        launch.Frames(c.panelBy - 1);
        EXPECT_EQ(launch.panelFrame, -1) << c.error;
        launch.Frames(1);
        EXPECT_EQ(launch.panelFrame, c.panelBy) << c.error;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error)) << c.error;
    }
}

TEST_F(TermsFlowTest, ABeaconThatNeverStartsHoldsTheFlowFiveSecondsAtMost) {
    BeaconComp beacon(backend);
    beacon.OnDependencies(false, "Missing");
    Launch launch({}, &beacon);
    launch.Start();
    // 299 frames are just under 5 s. The three that follow reach frame 302, which leaves two
    // frames after the limit at 300 for the service's answers.
    launch.Frames(60 * 5 - 1);
    EXPECT_FALSE(launch.consent.FormVisible());
    launch.Frames(3);
    EXPECT_TRUE(launch.consent.FormVisible());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Beacon did not start within 5 s"));
}

// From the player's answer in the consent form to the mediation, the ads manager and the
// analytics file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/Consent/ConsentWiring.h"
#include "services/Consent/TermsAndPrivacyPolicyFlow.h"
#include "support/TempDir.h"

using namespace TQ::SDK;

// Follows one consent answer through the connected services, once refused and once accepted. The
// flow shows the form after a few frames, takes the answer on the next tick and passes it to the
// mediation, the ads manager and the analytics backend. Events sent before and after the answer
// then show in the file whether collecting was allowed.
TEST(ConsentWiringTest, RejectAllKeepsAnalyticsOffAndAcceptAllWrites) {
    Engine::LogOutput::SetConsole(false);
    for (bool accept : {false, true}) {
        // Each answer gets its own folder and new services, so a file or consent left by one run
        // cannot affect the other.
        TestSupport::TempDir dir("orb-consent-wiring");
        Engine::DataDirectory::Set(dir.Path());
        Engine::AnalyticsBackend backend(dir.Path());
        EventMeterComp meter(backend);
        AttributorComp attributor(backend);
        BeaconComp beacon(backend);
        AnalyticsManager analytics(backend, &meter, &attributor);
        Engine::LocalMediation service;
        MediationComp mediation(service);
        Engine::ScriptedHttpClient http;
        AdsManager ads(mediation, http, ICDData{});
        analytics.SubscribeTo(ads);
        Engine::LocalConsent consent;
        TermsAndPrivacyPolicyFlow flow(consent, &beacon);
        ConnectConsentFlow(flow, ads, backend);

        beacon.OnDependencies(true);
        // Sent while the answer is still open: it must be held, then written on acceptance or
        // dropped on refusal.
        AnalyticsManager::CustomEvent("before_answer", {{"step", 1}}, true);
        flow.StartFlow(0);
        for (int f = 1; f <= 3; ++f) {
            flow.Tick(f / 60.0);
            flow.EndOfFrame();
        }
        ASSERT_TRUE(consent.FormVisible());
        EXPECT_FALSE(AdsManager::Ready());
        if (accept) consent.AcceptAll();
        else consent.RejectAll();
        flow.Tick(4 / 60.0);
        flow.EndOfFrame();
        EXPECT_EQ(flow.Result(), std::optional<bool>(accept));
        EXPECT_EQ(service.HasUserConsent(), accept);
        // Ads become ready after a refusal too; the mediation is just told that consent is
        // missing.
        EXPECT_TRUE(AdsManager::Ready());
        EXPECT_TRUE(analytics.Initialized());
        AnalyticsManager::CustomEvent("after_answer", {}, true);
        // Flushing first ensures that a missing event was withheld and not merely still buffered.
        backend.Flush();
        std::ifstream in(backend.FilePath());
        std::string text(std::istreambuf_iterator<char>(in), {});
        if (accept) {
            EXPECT_NE(text.find("before_answer"), std::string::npos);
            EXPECT_NE(text.find("after_answer"), std::string::npos);
        } else {
            EXPECT_FALSE(std::filesystem::exists(backend.FilePath()));
        }
    }
    Engine::LogOutput::SetConsole(true);
}

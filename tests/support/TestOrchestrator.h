#pragma once
// What the start-up scene leaves behind for the game scene, for tests that open the game
// scene directly: the shipped ad orchestrator (assets/Ads/VostrandAdsWork.json), started and
// kept across loads, and on request the platform services object (local mediation, ads
// manager, consent and analytics) in front of it. Call before the game scene loads. Only
// engine symbols here: a test program without the services layer gets empty objects.
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/services/Consent.h"

namespace TestSupport {

enum class PlatformServices { None, Started };

// The orchestrator's object; one frame runs so that it is the live orchestrator before the load.
inline Engine::GameObject* CreateOrchestrator(Engine::Runtime& runtime, PlatformServices services = PlatformServices::None) {
    if (services == PlatformServices::Started)
        runtime.Instantiate(Engine::Template(nlohmann::json::parse(R"({"name": "AdsManager", "components": [{"$type": "TQ.SDK.StartupServices"}]})")));
    Engine::GameObject* root = runtime.Instantiate("Ads/VostrandAdsWork");
    runtime.Step(1.0 / 60.0);
    return root;
}

// A consent answer already in the platform store, as an earlier start left it (the data
// directory must be set).
inline void StoreConsent(const Engine::ConsentChoices& choices) {
    Engine::LocalConsent consent;
    consent.ShowPrivacyOptionsForm(nullptr);
    consent.Draft() = choices;
    consent.Save();
}

}  // namespace TestSupport

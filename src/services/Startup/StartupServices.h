#pragma once
// The platform services of the start-up scene on one object that outlives scene loads: the
// deployment values, the analytics back-end and its three services, the install attribution
// (its conversion data reaches the attributor and the campaign tags), the mediation and its
// wrapper, the ads manager, the connectivity watch, the consent service and the consent and terms flow, whose
// result reaches the mediation, the ads manager and analytics collection. The consent form
// and the terms panel are drawn by the UI components it is given. One lives at a time; a
// second destroys its own object.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class AnalyticsBackend;
class LocalAttribution;
class LocalConsent;
class LocalMediation;
}  // namespace Engine

namespace TQ::SDK {

class AdsManager;
class AnalyticsManager;
class AttributorComp;
class BeaconComp;
class EventMeterComp;
class GameProductionAttributesManager;
class InternetConnectivityChecker;
class MediationComp;
class TermsAndPrivacyPolicyFlow;
class UIConsentForm;
class UITermsPanel;
class WatchedAdEvents;

class StartupServices : public Engine::Component {
public:
    StartupServices();
    ~StartupServices() override;

    static StartupServices* Instance() { return _instance; }

    Engine::LocalConsent* Consent() const { return _consent.get(); }
    TermsAndPrivacyPolicyFlow* Flow() const { return _flow.get(); }
    AdsManager* Ads() const { return _ads.get(); }
    // The form again, for the settings: the new choices reach the mediation and analytics.
    void ShowPrivacyOptions();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<StartupServices>& t);

private:
    static inline StartupServices* _instance = nullptr;

    Engine::Ref<UIConsentForm> _consentForm;
    Engine::Ref<UITermsPanel> _termsPanel;
    bool _built = false;

    std::unique_ptr<Engine::AnalyticsBackend> _backend;
    std::unique_ptr<EventMeterComp> _eventMeter;
    std::unique_ptr<AttributorComp> _attributor;
    std::unique_ptr<BeaconComp> _beacon;
    std::unique_ptr<AnalyticsManager> _analytics;
    std::unique_ptr<Engine::LocalAttribution> _attribution;
    std::unique_ptr<GameProductionAttributesManager> _attributes;
    std::unique_ptr<Engine::LocalMediation> _mediationService;
    std::unique_ptr<MediationComp> _mediation;
    std::unique_ptr<AdsManager> _ads;
    std::unique_ptr<Engine::LocalConsent> _consent;
    std::unique_ptr<TermsAndPrivacyPolicyFlow> _flow;
    std::unique_ptr<InternetConnectivityChecker> _connectivity;
    std::unique_ptr<WatchedAdEvents> _adEvents;
};

}  // namespace TQ::SDK

/*
 * Builds and owns the analytics, attribution, mediation, ads and consent services for the whole
 * run of the program. Awake constructs and connects them in dependency order, Start begins the
 * consent flow and the attribution request, and Update drives them each frame from one clock
 * reading. The _built flag guards the callbacks: it is set at the end of Awake and cleared at the
 * end of OnDestroy, so nothing touches services that do not exist.
 */
#include "services/Startup/StartupServices.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/io/DataDirectory.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/services/AnalyticsBackend.h"
#include "engine/services/Consent.h"
#include "engine/services/DeploymentConfig.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/Mediation.h"
#include "engine/time/Time.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/Attribution/GameProductionAttributesManager.h"
#include "services/Consent/ConsentWiring.h"
#include "services/Consent/TermsAndPrivacyPolicyFlow.h"
#include "services/Consent/UIConsentForm.h"
#include "services/Consent/UITermsPanel.h"
#include "services/Mediation/MediationComp.h"
#include "services/Publisher/AdsManager.h"
#include "services/Startup/InternetConnectivityChecker.h"
#include "services/Startup/WatchedAdEvents.h"
#include "services/Vostrand/VostrandCustomSettings.h"

namespace TQ::SDK {

StartupServices::StartupServices() = default;
StartupServices::~StartupServices() = default;

void StartupServices::Awake() {
    // A second copy, for instance from loading the start-up scene again, destroys its own object
    // and returns before building anything, so its other callbacks stop at the _built check.
    if (_instance && _instance != this) {
        runtime().Destroy(gameObject());
        return;
    }
    _instance = this;
    runtime().DontDestroyOnLoad(gameObject());

    const auto& dataDir = Engine::DataDirectory::Get();
    auto config = Engine::DeploymentConfig::Load(dataDir);
    // Built before the components below, which are all constructed on it.
    _backend = std::make_unique<Engine::AnalyticsBackend>(dataDir);
    _eventMeter = std::make_unique<EventMeterComp>(*_backend);
    _attributor = std::make_unique<AttributorComp>(*_backend);
    _beacon = std::make_unique<BeaconComp>(*_backend);
    _analytics = std::make_unique<AnalyticsManager>(*_backend, _eventMeter.get(), _attributor.get());
    _analytics->SetBeacon(_beacon.get());
    _attribution = std::make_unique<Engine::LocalAttribution>(config.campaign, config.mediaSource, config.attributionDelaySeconds);
    // Created only if no instance exists yet, so _attributes can stay null and is tested before
    // use. The connectivity checker below follows the same rule.
    if (!GameProductionAttributesManager::Instance()) _attributes = std::make_unique<GameProductionAttributesManager>();
    _mediationService = std::make_unique<Engine::LocalMediation>(config.mediation);
    _mediation = std::make_unique<MediationComp>(*_mediationService);
    _ads = std::make_unique<AdsManager>(*_mediation, runtime().Platform().Http(), ICDData{});
    _ads->m_probeAddress = config.probeAddress;
    _ads->m_settings = Vostrand::VostrandCustomSettings::Load()->ToMediationSettings();
    // Needs both managers, so it comes after the ads manager is built.
    _analytics->SubscribeTo(*_ads);
    Engine::ConsentScript script;
    script.region = config.consentRegion;
    _consent = std::make_unique<Engine::LocalConsent>(script);
    _flow = std::make_unique<TermsAndPrivacyPolicyFlow>(*_consent, _beacon.get());
    if (!InternetConnectivityChecker::Instance()) _connectivity = std::make_unique<InternetConnectivityChecker>();
    _adEvents = std::make_unique<WatchedAdEvents>();
    Vostrand::VostrandAnalyticsEventSender::SetCounters(_adEvents.get());
    // Connects the flow to the ads manager and the analytics back-end, so all three must exist by
    // now, and it has to happen before Start runs the flow.
    ConnectConsentFlow(*_flow, *_ads, *_backend);
    // The callbacks hold a weak reference because they can fire after this component is gone; they
    // then find null and do nothing.
    Engine::WeakRef<StartupServices> self(this);
    _flow->showTermsPanel = [self] {
        auto* services = self.Get();
        if (!services) return;
        // Looked up when the terms are to be shown, not in Awake. With no panel the error is
        // logged and AcceptTerms is not called from here.
        auto* panel = services->_termsPanel.Get();
        if (!panel) {
            Engine::Log::Error("StartupServices has no terms panel to show");
            return;
        }
        panel->Show([self] {
            if (auto* s = self.Get()) s->_flow->AcceptTerms();
        });
    };
    if (auto* form = _consentForm.Get()) {
        form->Bind(_consent.get());
        // The same form serves the privacy options in the game scene.
        runtime().DontDestroyOnLoad(form->gameObject());
    }
    // Set last, so the other callbacks see either no services or the complete set.
    _built = true;
}

// Lets the player change consent after start-up. When the form finishes without an error, the
// choices are read again and passed to mediation and analytics at once; on an error both keep
// their current settings.
void StartupServices::ShowPrivacyOptions() {
    if (!_built) return;
    Engine::WeakRef<StartupServices> self(this);
    _consent->ShowPrivacyOptionsForm([self](const std::optional<std::string>& error) {
        auto* s = self.Get();
        // The object can still be reachable after OnDestroy has released the services, so a live
        // reference alone is not enough.
        if (!s || !s->_built) return;
        if (error) {
            Engine::Log::Error("Privacy options form failed: {}", *error);
            return;
        }
        auto choices = s->_consent->Choices();
        s->_mediation->SetHasUserConsent(choices.adPersonalization);
        s->_backend->SetCollection(choices.analytics);
    });
}

void StartupServices::Start() {
    if (!_built) return;
    // The local back-end has no dependency to wait for.
    _beacon->OnDependencies(true);
    // The flow and the attribution request get their start time from the same real-time clock that
    // Update later passes to them, so delays are measured on one scale.
    _flow->StartFlow(Engine::Time::RealtimeSinceStartup());
    Engine::WeakRef<StartupServices> self(this);
    _attribution->Start(Engine::Time::RealtimeSinceStartup(), [self](const std::string& data) {
        auto* s = self.Get();
        if (!s || !s->_built) return;
        s->_attributor->onConversionDataSuccess(data);
        if (s->_attributes) s->_attributes->onConversionDataSuccess(data);
    });
}

void StartupServices::Update() {
    if (!_built) return;
    // Read once so that every service ticked in this frame sees the same time.
    double now = Engine::Time::RealtimeSinceStartup();
    _flow->Tick(now);
    _attribution->Update(now);
    _mediation->Tick(now);
    _ads->Tick();
    // Takes a frame length rather than a clock reading, and an unscaled one, so slowing or pausing
    // game time does not stretch the interval between checks.
    if (_connectivity) _connectivity->Update(Engine::Time::UnscaledDeltaTime());
    _backend->Update(now);
    Engine::WeakRef<StartupServices> self(this);
    // Queued anew each frame. The reference is checked again because the component may be
    // destroyed between Update and the end of the frame.
    runtime().AtEndOfFrame([self] {
        if (auto* s = self.Get(); s && s->_built) s->_flow->EndOfFrame();
    });
}

void StartupServices::OnApplicationFocus(bool hasFocus) {
    // Only losing focus is passed on; regaining it needs nothing here.
    if (_built && !hasFocus) _ads->OnFocusLost();
}

void StartupServices::OnApplicationQuit() {
    if (_built) _backend->Flush();
}

void StartupServices::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying a duplicate leaves the first
    // one in place.
    if (_instance == this) _instance = nullptr;
    if (!_built) return;
    // Flushed while everything is still alive, before the teardown begins.
    _backend->Flush();
    // The flow's listeners and the managers' instances go before the services they use.
    _flow.reset();
    // The sender holds a plain pointer to the counters, so it is cleared before they are freed,
    // and only if it is still ours, to leave a replacement set by someone else alone.
    if (Vostrand::VostrandAnalyticsEventSender::Counters() == _adEvents.get()) Vostrand::VostrandAnalyticsEventSender::SetCounters(nullptr);
    _adEvents.reset();
    _connectivity.reset();
    _consent.reset();
    _analytics.reset();
    _attribution.reset();
    _attributes.reset();
    // Ads, mediation and mediation service go in the reverse of their building order, since each
    // was constructed from the next. The back-end and the meter, attributor and beacon built on it
    // are not reset here; they last until the component itself is destroyed.
    _ads.reset();
    _mediation.reset();
    _mediationService.reset();
    _built = false;
}

void StartupServices::Reflect(Engine::TypeBuilder<StartupServices>& t) {
    t.Field("_consentForm", &StartupServices::_consentForm).Field("_termsPanel", &StartupServices::_termsPanel);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::StartupServices, "TQ.SDK.StartupServices", Engine::Component);

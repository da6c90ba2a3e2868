#pragma once
// The three analytics services over the local back-end: the event service (EventMeterComp),
// the install-attribution service (AttributorComp) and the second event service (BeaconComp).
// None collects before the consent flow's answer; the back-end holds or drops their lines.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/AnalyticsBackend.h"
#include "engine/services/Mediation.h"
#include "services/Attribution/AttributorSetup.h"
#include "services/Publisher/AdsManager.h"

namespace TQ::SDK {

using Params = nlohmann::ordered_json;

class EventMeterComp {
public:
    explicit EventMeterComp(Engine::AnalyticsBackend& backend) : _backend(backend) {}
    bool m_debugLogsOnDevice = false;

    void Send(const std::string& name, const Params& parameters, bool sendNow);
    // "ad_type", "placement", "connection", "result".
    static Params AdAttributes(const AdInfo& info);
    void Revenue(const Params& parameters) { _backend.Record("EventMeter", "revenue", "revenue", parameters); }

private:
    Engine::AnalyticsBackend& _backend;
};

class BeaconComp {
public:
    explicit BeaconComp(Engine::AnalyticsBackend& backend) : _backend(backend) {}
    bool m_debugLogsOn = false;

    // The dependency check's answer; false logs and leaves the service off.
    void OnDependencies(bool available, const std::string& status = "Unavailable");
    bool Initialized() const { return _initialized; }
    void CustomEvent(const std::string& name, const Params& parameters);
    void OnImpression(const Engine::MediationAdInfo& info);
    // The consent flow's values; refused while the service is off.
    bool SetConsentValues(bool adStorage, bool adPersonalization, bool adUserData, bool analytics);

private:
    Engine::AnalyticsBackend& _backend;
    bool _initialized = false;
};

class AttributorComp {
public:
    static constexpr const char* CUSTOM_AD_REVENUE_PREFIX = "ad_revenue_custom_";
    explicit AttributorComp(Engine::AnalyticsBackend& backend) : _backend(backend) {}

    void Initialize();
    void onConversionDataSuccess(const std::string& data);
    void OnImpression(const Engine::MediationAdInfo& info);
    void Event(const std::string& name, const Params& parameters);
    bool HasConversionData() const { return m_hasSuccessfullConversionData; }
    AttributorSetup& Setup() { return _setup; }

private:
    // The campaign of the first launch: cooldown data to the ads manager, both records stored.
    void SetCampaign(const std::string& campaign, const std::string& mediaSource, Engine::TimePoint installationTime);

    Engine::AnalyticsBackend& _backend;
    AttributorSetup _setup;
    bool m_hasSuccessfullConversionData = false;
};

class AnalyticsManager {
public:
    static constexpr const char* FirstPurchaseKey = "FirstPurchaseWas";

    AnalyticsManager(Engine::AnalyticsBackend& backend, EventMeterComp* eventMeter, AttributorComp* attributor);
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    static bool Exist() { return _instance != nullptr; }
    static AnalyticsManager* Instance();

    bool m_useAutoInit = true;
    // Subscribes to the ads manager's ad events and its consent answer (Init then).
    void SubscribeTo(AdsManager& ads);
    void Init();
    bool Initialized() const { return m_initialized; }

    static void CustomEvent(const std::string& name, const Params& parameters, bool sendNow);
    static void PaymentSucceed(const std::string& productId, const std::string& currency, double price);
    // A paid web purchase: "paydesk_payment" to both event services, "at_purchase" in roubles.
    static void PaymentSucceedWeb(const std::string& sku, float price);
    // The second event service, for the web payment events.
    void SetBeacon(BeaconComp* beacon) { _beacon = beacon; }
    static void RateUs(int result);

private:
    static inline AnalyticsManager* _instance = nullptr;
    Engine::AnalyticsBackend& _backend;
    EventMeterComp* _eventMeter;
    AttributorComp* _attributor;
    BeaconComp* _beacon = nullptr;
    bool m_initialized = false;
    AdsManager* _ads = nullptr;
    std::vector<std::pair<Engine::Event<const AdInfo&>*, Engine::ListenerId>> _subscriptions;
    Engine::ListenerId _errorSubscription = 0;
    Engine::ListenerId _consentSubscription = 0;
};

}  // namespace TQ::SDK

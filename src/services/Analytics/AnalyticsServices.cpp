/*
 * Sends game, ad, purchase and attribution events to one back-end, tagging each record with the
 * service it belongs to. Ad events reach EventMeterComp through the handlers that
 * AnalyticsManager::SubscribeTo registers, while game code uses the manager's static calls, which
 * look up the one registered instance and log an error when there is none. Conversion data takes
 * its own path: AttributorComp parses the JSON, then passes the campaign to the ads manager and to
 * its own revenue limits. BeaconComp records nothing until OnDependencies has reported success, so
 * that call has to come first.
 */
#include "services/Analytics/AnalyticsServices.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace TQ::SDK {
namespace {

constexpr const char* NoManager = "[Vostrand] Analytics Manager doesn't exist!";
constexpr const char* MediationName = "LocalMediation";

// Strings are returned raw because dump() would put quotes around them: the text abc stays abc,
// the number 5 gives 5 and an object gives its compact JSON.
std::string ValueText(const nlohmann::ordered_json& v) {
    if (v.is_null()) return "null";
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

}  // namespace

// --- EventMeterComp

void EventMeterComp::Send(const std::string& name, const Params& parameters, bool sendNow) {
    // A default-built Params is null, so it is turned into an empty object before it reaches the
    // back-end.
    const Params p = parameters.is_null() ? Params::object() : parameters;
    _backend.Record("EventMeter", "event", name, p, sendNow);
    if (m_debugLogsOnDevice) {
        std::string line = "Event: " + name + " and params: ";
        for (const auto& [k, v] : p.items()) line += "\n" + k + ": " + ValueText(v);
        Engine::Log::Message(line);
    }
}

// A type other than REWARDED or BANNER is reported as "interstitial", so a new ad type needs its
// own case here.
Params EventMeterComp::AdAttributes(const AdInfo& info) {
    Params p;
    p["ad_type"] = info.AdType == EAdType::REWARDED ? "rewarded" : info.AdType == EAdType::BANNER ? "banner" : "interstitial";
    p["placement"] = info.Placement;
    p["connection"] = info.HasInternet;
    p["result"] = info.Availability;
    return p;
}

// --- BeaconComp

void BeaconComp::OnDependencies(bool available, const std::string& status) {
    // A failed check leaves _initialized as it was. While it is false, CustomEvent, OnImpression
    // and SetConsentValues record nothing.
    if (!available) {
        Engine::Log::Error("Could not resolve all Beacon dependencies: {}", status);
        return;
    }
    _initialized = true;
    if (m_debugLogsOn) Engine::Log::Message("[Vostrand] Beacon init successful. Don't forget to check DebugView");
}

void BeaconComp::CustomEvent(const std::string& name, const Params& parameters) {
    // Events that come before the dependency check has succeeded are dropped, not queued.
    if (_initialized) _backend.Record("Beacon", "event", name, parameters.is_null() ? Params::object() : parameters);
}

void BeaconComp::OnImpression(const Engine::MediationAdInfo& info) {
    // Written as !(revenue > 0) so that NaN is turned away along with zero and negative revenue; a
    // test for revenue <= 0 would let NaN through.
    if (!_initialized || !(info.revenue > 0)) return;
    CustomEvent("ad_impression", {{"ad_platform", MediationName},
                                  {"ad_source", info.network},
                                  {"ad_unit_name", info.adUnitId},
                                  {"ad_format", info.format},
                                  {"value", info.revenue},
                                  {"currency", "USD"}});
    if (m_debugLogsOn) Engine::Log::Message("[Vostrand] Beacon Revenue logged {}", info.revenue);
}

bool BeaconComp::SetConsentValues(bool adStorage, bool adPersonalization, bool adUserData, bool analytics) {
    // False tells the caller that the values were not recorded. They are not kept for later
    // either, so they have to be passed again once the service is on.
    if (!_initialized) return false;
    _backend.Record("Beacon", "consent", "consent",
                    {{"ad_storage", adStorage}, {"ad_personalization", adPersonalization},
                     {"ad_user_data", adUserData}, {"analytics_storage", analytics}});
    return true;
}

// --- AttributorComp

void AttributorComp::Initialize() { _setup.OnCreated(); }

void AttributorComp::Event(const std::string& name, const Params& parameters) {
    _backend.Record("Attributor", "event", name, parameters.is_null() ? Params::object() : parameters);
}

void AttributorComp::onConversionDataSuccess(const std::string& data) {
    // The last argument turns parse exceptions off. Malformed text then gives a value that is not
    // an object, which logs an empty key list and leaves at the check below without settling
    // anything.
    auto j = nlohmann::json::parse(data, nullptr, false);
    std::string keys;
    if (j.is_object())
        for (const auto& [k, v] : j.items()) keys += (keys.empty() ? "" : ", ") + k;
    Engine::Log::Message("onConversionDataSuccess: {}", keys);
    // The check comes after the log, so repeated callbacks still show up in the log, but only the
    // first one that settles the result is acted on.
    if (m_hasSuccessfullConversionData || !j.is_object()) return;
    if (!j.contains("is_first_launch")) return;  // the next callback is looked at
    const auto& first = j["is_first_launch"];
    // The value may arrive as a JSON boolean or as text. Only the exact text "true" counts, so
    // "True" or the number 1 is taken as not the first launch.
    const bool isFirst = first.is_boolean() ? first.get<bool>() : (first.is_string() && first.get<std::string>() == "true");
    if (!isFirst) {
        Engine::Log::Message("[Vostrand] Not first launch");
        // A later launch is a final answer too: the flag is set so that further callbacks do not
        // go looking for a campaign.
        m_hasSuccessfullConversionData = true;
        return;
    }
    if (!j.contains("campaign") || !j["campaign"].is_string()) {
        Engine::Log::Message("[Vostrand] Campaign in json is null");
        m_hasSuccessfullConversionData = true;
        return;
    }
    const std::string campaign = j["campaign"].get<std::string>();
    const std::string media = j.contains("media_source") && j["media_source"].is_string() ? j["media_source"].get<std::string>() : "";
    // Stays at the clock's epoch when "install_time" is missing, is not text or cannot be parsed;
    // the campaign is still processed with that value.
    Engine::TimePoint install{};
    if (j.contains("install_time") && j["install_time"].is_string())
        install = Engine::ParseIso8601(j["install_time"].get<std::string>()).value_or(Engine::TimePoint{});
    Engine::Log::Message("[Vostrand] Attribution collected: {} {}", campaign, Engine::ToIso8601(install));
    SetCampaign(campaign, media, install);
    m_hasSuccessfullConversionData = true;
}

// Stores and applies the cooldown data first, then the revenue limits, and sends "at_campaign"
// last, so the event describes what was put into effect. Without an ads manager nothing is parsed,
// stored or sent.
void AttributorComp::SetCampaign(const std::string& campaign, const std::string& mediaSource, Engine::TimePoint installationTime) {
    AdsManager* ads = AdsManager::Exist() ? AdsManager::Instance() : nullptr;
    if (!ads) {
        Engine::Log::Error("[Vostrand] Error! Ads Manager doesn't exist!");
        return;
    }
    // The result can be empty. It is stored and handed to the ads manager in that state as well,
    // and the event below then carries "not_set".
    auto icd = AttributorSetup::ParseICDData(campaign, installationTime);
    AttributorSetup::ICD_SAVED(icd);
    ads->UpdateICDData(icd);
    auto rof = ROFData::ParseDataFromCampaignName(campaign);
    _setup.SetRevenueSendLimits(rof);
    AttributorSetup::ROF_SAVED(rof);
    Event("at_campaign", {{"icd_data", icd ? icd->GetCampaignString(AttributorSetup::INTER_CD_PREFIX, installationTime) : "not_set"},
                          {"media_source", mediaSource},
                          {"rof_data", rof.GetCampaignString()}});
}

void AttributorComp::OnImpression(const Engine::MediationAdInfo& info) {
    if (!(info.revenue > 0)) return;
    // This check and the next are independent, so one paid impression can give a revenue record, a
    // custom event, both or neither.
    if (_setup.CheckRevenueSendConditions(info.network))
        _backend.Record("Attributor", "revenue", "ad_revenue",
                        {{"network", info.network},
                         {"mediation_network", MediationName},
                         {"currency", "USD"},
                         {"revenue", info.revenue},
                         {"custom_AdUnitIdentifier", info.adUnitId},
                         {"ad_type", info.format}});
    // The network name is part of the event name and also the key of the amount, which is sent as
    // text. Network "abc" with revenue 0.5 gives "ad_revenue_custom_abc" with "abc" set to "0.5".
    if (_setup.HasSomeROFData())
        Event(CUSTOM_AD_REVENUE_PREFIX + info.network, {{"ad_type", info.format}, {info.network, fmt::format("{}", info.revenue)}});
}

// --- AnalyticsManager

AnalyticsManager::AnalyticsManager(Engine::AnalyticsBackend& backend, EventMeterComp* eventMeter, AttributorComp* attributor)
    : _backend(backend), _eventMeter(eventMeter), _attributor(attributor) {
    // A second manager is still constructed, but the static calls go on using the first one.
    if (_instance) {
        Engine::Log::Error("Already have Analytics on scene!");
        return;
    }
    _instance = this;
}

AnalyticsManager::~AnalyticsManager() {
    // The handlers capture this, so they must be removed while the ads manager still exists. Once
    // it is gone, _ads and the event pointers in _subscriptions point into a dead object and must
    // not be touched.
    if (_ads && AdsManager::Exist()) {
        for (auto& [event, id] : _subscriptions) event->Remove(id);
        _ads->e_onAdDisplayError.Remove(_errorSubscription);
        _ads->e_onConsentSettled.Remove(_consentSubscription);
    }
    // Only the registered instance clears the pointer; destroying a second manager must not
    // unregister the first.
    if (_instance == this) _instance = nullptr;
}

AnalyticsManager* AnalyticsManager::Instance() {
    // Logs and returns null when there is no manager; Exist() makes the same test without the log
    // entry.
    if (!_instance) Engine::Log::Error("AnalyticsManager wasn't created yet!");
    return _instance;
}

void AnalyticsManager::SubscribeTo(AdsManager& ads) {
    _ads = &ads;
    // The answer itself is ignored: consent given or refused, Init runs. m_useAutoInit is read
    // when the event fires, so it can still be changed after subscribing.
    _consentSubscription = ads.e_onConsentSettled += [this](bool) {
        if (m_useAutoInit) Init();
    };
    // Builds one handler per event name. The name is kept as a bare pointer, so it has to outlive
    // the subscription, as the string literals below do.
    auto forward = [this](const char* name) {
        return [this, name](const AdInfo& info) {
            if (!_eventMeter) {
                Engine::Log::Error("[Vostrand] EventMeter was not initialized!");
                return;
            }
            _eventMeter->Send(name, EventMeterComp::AdAttributes(info), false);
        };
    };
    _subscriptions.emplace_back(&ads.e_onAdAvailable, ads.e_onAdAvailable += forward("video_ads_available"));
    _subscriptions.emplace_back(&ads.e_onAdStarted, ads.e_onAdStarted += forward("video_ads_started"));
    _subscriptions.emplace_back(&ads.e_onAdShown, ads.e_onAdShown += forward("video_ads_watch"));
    // This event has another signature than the three above, so its id cannot go into
    // _subscriptions and is kept on its own for the destructor.
    _errorSubscription = ads.e_onAdDisplayError += [this](const std::string& message, EAdType, const std::string& placement) {
        if (!_eventMeter) return;
        _eventMeter->Send("ad_display_error",
                          {{"network", "unknown"},
                           {"error_message", message.empty() ? "NULL" : message},
                           {"error_code", "-2"},
                           {"placement", placement}},
                          false);
    };
}

void AnalyticsManager::Init() {
    // A second call changes nothing, so the attributor's setup is started at most once per
    // manager.
    if (m_initialized) {
        Engine::Log::Error("[Vostrand] Analytics is trying to initialize for the second time. Check if there is a logic error!");
        return;
    }
    // A missing service is only logged. The manager still counts as initialized afterwards, and a
    // later Init will not try again.
    if (_eventMeter) Engine::Log::Message("[Vostrand] EventMeter is INITIALIZED!");
    else Engine::Log::Error("[Vostrand] EventMeter is NOT INITIALIZED!");
    if (_attributor) {
        _attributor->Initialize();
        Engine::Log::Message("[Vostrand] Attributor is INITIALIZED!");
    } else {
        Engine::Log::Error("[Vostrand] Attributor is NOT INITIALIZED!");
    }
    m_initialized = true;
}

void AnalyticsManager::CustomEvent(const std::string& name, const Params& parameters, bool sendNow) {
    if (!_instance) {
        Engine::Log::Error(NoManager);
        return;
    }
    if (!_instance->_eventMeter) {
        Engine::Log::Error("[Vostrand] EventMeterComp doesn't exist here!");
        return;
    }
    _instance->_eventMeter->Send(name, parameters, sendNow);
}

void AnalyticsManager::PaymentSucceed(const std::string& productId, const std::string& currency, double price) {
    if (!_instance) {
        Engine::Log::Error(NoManager);
        return;
    }
    auto& m = *_instance;
    // Both services are required here: if either is missing, nothing at all is recorded for the
    // purchase.
    if (!m._eventMeter || !m._attributor) {
        Engine::Log::Error("[Vostrand] EventMeter/Attributor was not initialized!");
        return;
    }
    // The event meter gets the purchase twice, once as a plain event and once as a revenue record
    // with the quantity fixed at 1.
    m._eventMeter->Send("payment_succeed", {{"inapp_id", productId}, {"currency", currency}, {"price", price}}, false);
    m._eventMeter->Revenue({{"price", price}, {"currency", currency}, {"quantity", 1}, {"product_id", productId}});
    // The mark is kept in the platform store, so "Unique_PU" is sent for the first purchase and
    // not again after a restart.
    if (Engine::PlatformStore::GetInt(FirstPurchaseKey) == 0) {
        m._attributor->Event("Unique_PU", Params::object());
        Engine::PlatformStore::SetInt(FirstPurchaseKey, 1);
    }
}

void AnalyticsManager::PaymentSucceedWeb(const std::string& sku, float price32) {
    if (!_instance) {
        Engine::Log::Error(NoManager);
        return;
    }
    auto& m = *_instance;
    const double price = static_cast<double>(price32);
    // Unlike PaymentSucceed, each service is checked on its own, so a missing one does not hold
    // back the others.
    if (m._eventMeter) m._eventMeter->Send("paydesk_payment", {{"sku", sku}, {"revenue", price}}, false);
    if (m._beacon) m._beacon->CustomEvent("paydesk_payment", {{"sku", sku}, {"value", price}, {"currency", "RUB"}});
    // The text is made from the float and not from the widened double, because fmt prints the
    // shortest digits that identify the value: 0.1f gives "0.1", while the same value as a double
    // gives "0.10000000149011612".
    if (m._attributor)
        m._attributor->Event("at_purchase", {{"at_currency", "RUB"},
                                             {"at_revenue", fmt::format("{}", price32)},
                                             {"at_quantity", "1"},
                                             {"at_content_type", sku}});
}

void AnalyticsManager::RateUs(int result) {
    if (!_instance) {
        Engine::Log::Error(NoManager);
        return;
    }
    if (!_instance->_eventMeter) {
        Engine::Log::Error("[Vostrand] EventMeter was not initialized!");
        return;
    }
    _instance->_eventMeter->Send("rate_us", {{"rate_result", result}}, false);
}

}  // namespace TQ::SDK

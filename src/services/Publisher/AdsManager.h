#pragma once
// The publisher's ad front: answers show requests for rewarded ads, interstitials (under the
// campaign's cooldown rules) and the banner through the mediation wrapper, keeps the time of
// the last interstitial, reports each ad's life as AdInfo events, probes the network when
// no rewarded ad is ready and stores the remaining play-time cooldown at focus loss.
// Its static operations act on the one instance and log when there is none.
//   Initialize() once consent is settled    Tick() once a frame (the probe's answer)
//   ShowRewarded / ShowInter / ShowInterForced / ...WithSubstitution    OnFocusLost()
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/net/Http.h"
#include "services/Attribution/ICDData.h"
#include "services/Mediation/MediationComp.h"

namespace TQ::SDK {

class AdInfo {
public:
    AdInfo(std::string placement, EAdType type, bool hasInternet, std::string availability)
        : Placement(std::move(placement)), AdType(type), HasInternet(hasInternet), Availability(std::move(availability)) {}
    std::string Placement;
    EAdType AdType;
    bool HasInternet;
    std::string Availability;  // "available", "not_available", "watched", "canceled"
};

class AdsManager {
public:
    enum class EResultCode { OK, NOT_LOADED, ON_COOLDOWN, ERROR };
    using Callback = std::function<void(bool finished)>;
    // The object that asked; its callback is dropped once it is gone.
    using Instigator = std::weak_ptr<const void>;

    static constexpr double ProbeTimeoutSeconds = 3;
    static constexpr const char* DefaultProbeAddress = "https://www.debian.org/";

    // The times the rules read; the defaults are the engine's clocks.
    struct Clocks {
        std::function<double()> gameTime;
        std::function<double()> sinceStart;  // unscaled seconds since application start
        std::function<Engine::TimePoint()> utcNow;
        static Clocks Engine();
    };

    AdsManager(MediationComp& mediation, Engine::IHttpClient& http, ICDData designTime, Clocks clocks = Clocks::Engine());
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    bool m_debugLogsOn = false;
    std::string m_probeAddress = DefaultProbeAddress;
    // The settings asset's values; given, Initialize starts the mediation wrapper with them.
    std::optional<MediationSettings> m_settings;

    static bool Exist() { return _instance != nullptr; }
    static AdsManager* Instance();
    static bool Ready() { return _instance && _instance->m_ready; }

    static EResultCode ShowRewarded(Instigator instigator, Callback callback, const std::string& placement);
    static EResultCode ShowInter(const std::string& placement) { return ShowInter({}, nullptr, placement); }
    static EResultCode ShowInter(Instigator instigator, Callback callback, const std::string& placement);
    static EResultCode ShowInterForced(Instigator instigator, Callback callback, const std::string& placement);
    static bool ShowRewardedWithSubstitution(Instigator instigator, Callback callback, const std::string& placement);
    static bool ShowInterWithSubstitution(Instigator instigator, Callback callback, const std::string& placement);
    static bool HasLoadedAd(EAdType type, bool checkConditions);
    static void ToggleBanner(bool show);
    static bool CanShowBanner();
    static float CooldownLeft();
    static int GetCooldownBetweenInters();
    static int GetSessionCooldown();
    static void RestartInterstitialCooldown();

    // The consent flow's answer: the mediation learns it, the manager initialises, then
    // e_onConsentSettled tells the analytics manager.
    void OnTermsFlowResult(bool hasConsent);
    // Consent settled: cooldown data, the last interstitial time, the wrapper's events.
    void Initialize();
    void Tick();
    void OnFocusLost();
    void UpdateICDData(const std::optional<ICDData>& data);
    void ValidateICDData();
    void SetTutorialComplete(bool complete);
    bool IsCooldownElapsed() const;

    double LastInterTime() const { return _lastInterTime; }
    bool HasInternet() const { return m_hasInternet; }
    const std::optional<AdInfo>& CurrentAd() const { return _current; }
    const ICDData& CooldownData() const { return _icd; }
    const std::string& Country() const { return _country; }

    Engine::Event<> e_onAdsManagerInitialized;
    Engine::Event<bool> e_onConsentSettled;
    Engine::Event<EAdType> e_onNewAdLoaded;
    Engine::Event<const std::string&, EAdType, const std::string&> e_onAdDisplayError;
    Engine::Event<const AdInfo&> e_onAdShown;
    Engine::Event<const AdInfo&> e_onAdAvailable;
    Engine::Event<const AdInfo&> e_onAdStarted;

private:
    void Show(EAdType type, const std::string& placement);
    void SetCallback(Callback callback, Instigator instigator);
    void RunCallback(bool finished);
    void StartProbe(const std::string& placement);
    ICDData::Moment Now() const;

    static inline AdsManager* _instance = nullptr;
    MediationComp& _mediation;
    Engine::IHttpClient& _http;
    ICDData _designTime;
    ICDData _icd;
    Clocks _clocks;
    bool m_ready = false;
    bool m_hasInternet = true;
    bool _bannerAllowed = true;
    double _lastInterTime = 0;
    std::optional<AdInfo> _current;
    Instigator _instigator;
    bool _hasInstigator = false;
    Callback _pending;
    std::string _country;
    Engine::HttpOperationPtr _probe;
    std::string _probePlacement;
};

}  // namespace TQ::SDK

#pragma once
// The layer between the ads manager and the ads-mediation service: starts the service with
// the settings' key (again 10 s after every failure), makes one interstitial, one rewarded
// and, when banners are on, one banner ad; keeps the full-screen ads loaded (again at once
// after a close, 5 s after a failed load) and turns the service's callbacks into five events.
//   Init(settings)  Tick(now) once a frame with the unscaled clock  IsReady(type)
//   ShowRewarded()  ShowInter()  ToggleBanner(show)
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/Mediation.h"

namespace TQ::SDK {

enum class EAdType { REWARDED = 0, INTER = 1, BANNER = 2 };

// The non-secret values of the publisher's settings asset that the wrapper reads.
struct MediationSettings {
    std::string mediationKey = "local-mediation-key";
    std::string InterstitialID = "inter_main";
    std::string RewardedID = "rewarded_main";
    std::string BannerID = "banner_main";
    bool bUseBanners = true;
    bool useTopBannerPosition = false;
};

class MediationComp {
public:
    static constexpr double InitRetrySeconds = 10;
    static constexpr double LoadRetrySeconds = 5;
    static constexpr const char* InitEventName = "LocalMediationInit";
    // Reports an analytics event (name, parameters); the analytics manager plugs in here.
    using AnalyticsSink = std::function<void(const std::string&, const std::map<std::string, std::string>&)>;

    explicit MediationComp(Engine::LocalMediation& service);
    ~MediationComp();

    // The wrapper of the running services, or null (the ad screen draws its ads).
    static MediationComp* Current() { return _current; }

    bool m_debugLogsOn = false;
    bool m_debugTestSuiteOn = false;

    void SetAnalytics(AnalyticsSink sink) { _analytics = std::move(sink); }
    void Init(const MediationSettings& settings);
    // Runs due retries and lets the service answer.
    void Tick(double now);

    bool IsReady(EAdType type) const;
    // The placement reaches the service with the show.
    void ShowRewarded(const std::string& placement = {});
    void ShowInter(const std::string& placement = {});
    // The banner is made hidden; this shows or hides it, also one rebuilt later.
    void ToggleBanner(bool show);
    bool BannerWanted() const { return _bannerWanted; }
    void SetPaused(bool paused) { _service.SetPaused(paused); }
    void SetHasUserConsent(bool consent) { _service.SetHasUserConsent(consent); }

    bool BannerLoadedOnce() const { return m_isBannerLoadedOnce; }
    const std::shared_ptr<Engine::MediationAd>& Rewarded() const { return _rewarded; }
    const std::shared_ptr<Engine::MediationAd>& Interstitial() const { return _interstitial; }
    const std::shared_ptr<Engine::MediationAd>& Banner() const { return _banner; }

    Engine::Event<bool> e_onFinishAds;
    Engine::Event<const Engine::MediationError&, EAdType> e_onDisplayAdError;
    Engine::Event<> e_onInterDismissed;
    Engine::Event<EAdType, const Engine::MediationAdInfo&> e_onAdLoaded;
    Engine::Event<const Engine::MediationAdInfo&> e_onBannerLoaded;
    // The interstitial's own life, for its adapter: failed to load, on screen.
    Engine::Event<const Engine::MediationError&> e_onInterLoadFailed;
    Engine::Event<const Engine::MediationAdInfo&> e_onInterDisplayed;

private:
    void TryInit();
    void OnInitFailed(const Engine::MediationError& error);
    void OnInitSucceeded();
    void LoadBannerFirstTime();
    void After(double seconds, std::function<void()> work);
    void Debug(const std::string& line) const;

    Engine::LocalMediation& _service;
    std::optional<MediationSettings> _settings;
    AnalyticsSink _analytics;
    static inline MediationComp* _current = nullptr;
    bool _bannerWanted = false;
    bool m_isBannerLoadedOnce = false;
    bool m_sdkFailedToInitSent = false;
    double _now = 0;
    std::vector<std::pair<double, std::function<void()>>> _timed;
    std::shared_ptr<Engine::MediationAd> _rewarded, _interstitial, _banner;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::SDK

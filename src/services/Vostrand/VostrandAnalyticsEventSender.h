#pragma once
// Where the ad adapters report: each rewarded ad watched to the end and each displayed
// interstitial goes to the watched-ad counters (their counter events). Availability, starts
// and given-up ads are not counted.
#include "engine/scene/Component.h"
#include "services/Ads/IAdAnalytic.h"

namespace Vostrand {

// The interstitial and rewarded counter events; the analytics events side fills it in.
class IWatchedAdCounters {
public:
    virtual ~IWatchedAdCounters() = default;
    virtual void ReportInterstitial() = 0;
    virtual void ReportRewarded() = 0;
};

class VostrandAnalyticsEventSender : public Engine::Component, public LumeGames::LumeAds::IAdAnalytic {
public:
    using AdType = LumeGames::LumeAds::AdType;
    using AdResult = LumeGames::LumeAds::AdResult;

    VostrandAnalyticsEventSender() = default;

    // The counters every sender reports to; null: nothing is counted.
    static void SetCounters(IWatchedAdCounters* counters) { _counters = counters; }
    static IWatchedAdCounters* Counters() { return _counters; }
    // One interstitial shown (the interstitial adapter's shown event).
    static void ReportInterstitialShown();

    bool ConnectionStatus() const override;
    void VideoAdsAvailable(AdType, const std::string&, AdResult) override {}
    void VideoAdsStarted(AdType, const std::string&, AdResult) override {}
    void VideoAdsWatch(AdType type, const std::string& placement, AdResult result,
                       const LumeGames::LumeAds::AdRevenue& revenue) override;

private:
    static inline IWatchedAdCounters* _counters = nullptr;
};

}  // namespace Vostrand

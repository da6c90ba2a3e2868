#pragma once
// The watched-ad counters of the ad adapters, joined to the counter events: each displayed
// interstitial and each rewarded ad watched to the end counts and sends its events.
#include "services/Analytics/Events/EventSender.h"
#include "services/Vostrand/VostrandAnalyticsEventSender.h"

namespace TQ::SDK {

class WatchedAdEvents : public Vostrand::IWatchedAdCounters {
public:
    void ReportInterstitial() override { _interstitial.ReportEvent(); }
    void ReportRewarded() override { _rewarded.ReportEvent(); }

private:
    IntersitialEvent _interstitial;
    RewardedEvent _rewarded;
};

}  // namespace TQ::SDK

#include "services/Vostrand/VostrandAnalyticsEventSender.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"

namespace Vostrand {

void VostrandAnalyticsEventSender::ReportInterstitialShown() {
    if (_counters) _counters->ReportInterstitial();
}

bool VostrandAnalyticsEventSender::ConnectionStatus() const { return runtime().Platform().NetworkReachable(); }

void VostrandAnalyticsEventSender::VideoAdsWatch(AdType type, const std::string&, AdResult result,
                                                  const LumeGames::LumeAds::AdRevenue&) {
    // Only an ad watched to the end counts as a watched rewarded ad. Interstitials are
    // counted once, when the mediation displays them, not again at their finish report.
    if (_counters && type == AdType::rewarded && result == AdResult::watched) _counters->ReportRewarded();
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::VostrandAnalyticsEventSender, "Vostrand.VostrandAnalyticsEventSender", Engine::Component,
            LumeGames::LumeAds::IAdAnalytic);

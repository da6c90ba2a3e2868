#pragma once
// Full-screen advertisements without a reward.
#include "engine/core/Event.h"
#include "gameplay/Services/AdRequest.h"

namespace LumeGames::LumeAds {

class IAdAnalytic;

class IAdInterstitial {
public:
    virtual ~IAdInterstitial() = default;
    virtual IAdAnalytic* Analytic() const = 0;
    virtual void SetAnalytic(IAdAnalytic* analytic) = 0;
    // Raised when an interstitial has loaded.
    virtual Engine::Event<>& OnAdLoad() = 0;
    virtual bool IsLoadAd() = 0;
    // True when the ad is being shown; its outcome reaches the request's actions later.
    virtual bool TryCallInterstitial(const AdRequestPtr& request) = 0;
};

}  // namespace LumeGames::LumeAds

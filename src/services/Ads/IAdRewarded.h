#pragma once
// Full-screen advertisements that pay a reward when watched to the end.
#include "engine/core/Event.h"
#include "gameplay/Services/AdRequest.h"

namespace LumeGames::LumeAds {

class IAdAnalytic;

class IAdRewarded {
public:
    virtual ~IAdRewarded() = default;
    virtual IAdAnalytic* Analytic() const = 0;
    virtual void SetAnalytic(IAdAnalytic* analytic) = 0;
    // Raised when a rewarded ad has loaded.
    virtual Engine::Event<>& OnAdLoad() = 0;
    virtual bool IsLoadAd() = 0;
    // True when the ad is being shown; its outcome reaches the request's actions later.
    virtual bool TryCallRewarded(const AdRequestPtr& request) = 0;
};

}  // namespace LumeGames::LumeAds

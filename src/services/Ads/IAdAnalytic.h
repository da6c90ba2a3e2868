/*
 * Pure interface for reporting an advertisement's steps, each with its kind, placement name and
 * result; only the watch report also carries the revenue. AdsWork looks for one on its own object
 * and works without it.
 */
#pragma once
// Where the ad services report what happened to each advertisement.
#include <string>

#include "gameplay/Services/AdResult.h"
#include "services/Ads/AdRevenue.h"
#include "services/Ads/AdType.h"

namespace LumeGames::LumeAds {

class IAdAnalytic {
public:
    virtual ~IAdAnalytic() = default;
    virtual bool ConnectionStatus() const = 0;
    virtual void VideoAdsAvailable(AdType type, const std::string& placement, AdResult result) = 0;
    virtual void VideoAdsStarted(AdType type, const std::string& placement, AdResult result) = 0;
    virtual void VideoAdsWatch(AdType type, const std::string& placement, AdResult result, const AdRevenue& revenue) = 0;
};

}  // namespace LumeGames::LumeAds

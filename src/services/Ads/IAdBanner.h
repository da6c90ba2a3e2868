/*
 * Pure interface for a banner that can be shown, hidden and asked whether it is open; AdsWork
 * checks IsOpen before it switches.
 */
#pragma once
// The banner strip.

namespace LumeGames::LumeAds {

class IAdAnalytic;

class IAdBanner {
public:
    virtual ~IAdBanner() = default;
    virtual IAdAnalytic* Analytic() const = 0;
    virtual void SetAnalytic(IAdAnalytic* analytic) = 0;
    virtual bool IsOpen() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace LumeGames::LumeAds

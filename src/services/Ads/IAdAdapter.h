#pragma once
// The advertising service as a whole: its start and what it has loaded.

namespace LumeGames::LumeAds {

class IAdAdapter {
public:
    virtual ~IAdAdapter() = default;
    virtual void Init() = 0;
    virtual void CallDebug() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual bool IsRewardedLoaded() = 0;
};

}  // namespace LumeGames::LumeAds

/*
 * Keeps the last requested banner state, closed at first, beside an analytics pointer.
 */
#pragma once
// The banner adapter: opens and closes the publisher's banner.
#include "engine/scene/Component.h"
#include "services/Ads/IAdBanner.h"

namespace Vostrand {

class VostrandBanner : public Engine::Component, public LumeGames::LumeAds::IAdBanner {
public:
    VostrandBanner() = default;

    LumeGames::LumeAds::IAdAnalytic* Analytic() const override { return _analytic; }
    void SetAnalytic(LumeGames::LumeAds::IAdAnalytic* analytic) override { _analytic = analytic; }
    bool IsOpen() const override { return _isOpen; }
    void ShowBanner() override;
    void HideBanner() override;
    void Init() {}

private:
    // Not owned: whoever sets it must keep it alive or set null, and it is null until SetAnalytic
    // is called.
    LumeGames::LumeAds::IAdAnalytic* _analytic = nullptr;
    bool _isOpen = false;
};

}  // namespace Vostrand

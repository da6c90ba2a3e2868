#pragma once
// The banner part of the local ad service: it only keeps whether the banner is open.
#include "engine/scene/Component.h"
#include "services/Ads/IAdBanner.h"

namespace LumeGames::LumeAds {

class SimulatedBanner : public Engine::Component, public IAdBanner {
public:
    SimulatedBanner() = default;

    IAdAnalytic* Analytic() const override { return _analytic; }
    void SetAnalytic(IAdAnalytic* analytic) override { _analytic = analytic; }
    bool IsOpen() const override { return _isOpen; }
    void ShowBanner() override { _isOpen = true; }
    void HideBanner() override { _isOpen = false; }

private:
    IAdAnalytic* _analytic = nullptr;
    bool _isOpen = false;
};

}  // namespace LumeGames::LumeAds

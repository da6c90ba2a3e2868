#pragma once
// The banner part of the local ad service: a "Test advertisement" strip at the bottom of the
// safe area, shown while the banner is open.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/Ads/IAdBanner.h"

namespace Engine {
class GameObject;
}

namespace LumeGames::LumeAds {

class SimulatedBanner : public Engine::Component, public IAdBanner {
public:
    SimulatedBanner() = default;

    IAdAnalytic* Analytic() const override { return _analytic; }
    void SetAnalytic(IAdAnalytic* analytic) override { _analytic = analytic; }
    bool IsOpen() const override { return _isOpen; }
    void ShowBanner() override { SetOpen(true); }
    void HideBanner() override { SetOpen(false); }

    static void Reflect(Engine::TypeBuilder<SimulatedBanner>& t);

private:
    void SetOpen(bool open);

    Engine::Ref<Engine::GameObject> _strip;
    IAdAnalytic* _analytic = nullptr;
    bool _isOpen = false;
};

}  // namespace LumeGames::LumeAds

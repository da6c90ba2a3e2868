#pragma once
// A local advertising service for the desktop build and the tests, behind the ad
// interfaces. It sits on the orchestrator's object with its rewarded, interstitial, banner
// and analytics parts. One full-screen ad is up at a time: it counts its display time down
// on the frame loop (real time) and ends by itself, or earlier by its close button. What an
// ad does to its request (display, reward, give-up, close) is queued and delivered by this
// component's Update, never inside the call that showed the ad.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/Ads/AdType.h"
#include "services/Ads/IAdAdapter.h"

namespace LumeGames::LumeAds {

class IAdAnalytic;
class SimulatedAdScreen;
class SimulatedBanner;
class SimulatedInterstitialAd;
class SimulatedRewardedAd;

class SimulatedAdAdapter : public Engine::Component, public IAdAdapter {
public:
    // Called with true when the ad was closed before its time was up.
    using Finished = std::function<void(bool closedEarly)>;

    SimulatedAdAdapter() = default;

    // IAdAdapter: binds the parts beside it to the analytics part.
    void Init() override;
    void CallDebug() override;
    bool IsInterstitialLoaded() override;
    bool IsRewardedLoaded() override;

    // Queries
    bool IsInitialized() const { return _initialized; }
    bool IsShowing() const { return _showing; }
    AdType ShownType() const { return _shownType; }
    // Seconds left of the ad on screen.
    float Remaining() const { return _remaining; }
    size_t PendingCount() const { return _queue.size(); }

    // Changes
    // Puts a full-screen ad up; false while another one is up.
    bool Show(AdType type, float displayTime, Finished finished);
    // The player closes the ad now (its close button).
    void CloseEarly();
    // Queues work for the next delivery.
    void Post(std::function<void()> work);
    // Delivers the queued work (Update does it every frame).
    void Deliver();

    void Update() override;

    static void Reflect(Engine::TypeBuilder<SimulatedAdAdapter>& t);

private:
    void End(bool closedEarly);

    // The full-screen panel; without one the ad still runs, unseen.
    Engine::Ref<SimulatedAdScreen> _screen;
    bool _initialized = false;
    bool _showing = false;
    AdType _shownType = AdType::rewarded;
    float _remaining = 0;
    Finished _finished;
    std::vector<std::function<void()>> _queue;
};

}  // namespace LumeGames::LumeAds

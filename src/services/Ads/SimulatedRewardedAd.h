#pragma once
// The rewarded part of the local ad service. Scene data or a test sets whether an ad is
// loaded, how it ends when its time is up (watched: the reward is earned; canceled: the
// player gave up at the end) and how long it stays on screen. A finished ad runs the
// request's OnReward (or OnNotWaited), reports the watch and then runs OnClose. An ad
// loading raises OnAdLoad; showing one clears the load callbacks.
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/Services/AdRequest.h"
#include "services/Ads/IAdRewarded.h"

namespace LumeGames::LumeAds {

class SimulatedAdAdapter;

class SimulatedRewardedAd : public Engine::Component, public IAdRewarded {
public:
    SimulatedRewardedAd() = default;

    IAdAnalytic* Analytic() const override { return _analytic; }
    void SetAnalytic(IAdAnalytic* analytic) override { _analytic = analytic; }
    Engine::Event<>& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallRewarded(const AdRequestPtr& request) override;

    // Configuration
    bool Loaded() const { return _loaded; }
    // A change to loaded raises OnAdLoad at the next delivery.
    void SetLoaded(bool loaded);
    AdResult Outcome() const { return _outcome; }
    // watched or canceled.
    void SetOutcome(AdResult outcome) { _outcome = outcome; }
    float DisplayTime() const { return _displayTime; }
    void SetDisplayTime(float seconds) { _displayTime = seconds; }
    int ShownCount() const { return _shown; }

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<SimulatedRewardedAd>& t);

private:
    void Finish(const AdRequestPtr& request, bool earned);

    bool _loaded = true;
    AdResult _outcome = AdResult::watched;
    float _displayTime = 5;
    IAdAnalytic* _analytic = nullptr;
    Engine::Event<> _onAdLoad;
    SimulatedAdAdapter* _adapter = nullptr;
    int _shown = 0;
};

}  // namespace LumeGames::LumeAds

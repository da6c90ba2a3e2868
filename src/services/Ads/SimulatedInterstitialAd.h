#pragma once
// The interstitial part of the local ad service: loaded or not and its display time from
// scene data or a test. A finished or closed ad reports the watch and runs the request's
// OnClose. An ad loading raises OnAdLoad; showing one clears the load callbacks.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/Services/AdRequest.h"
#include "services/Ads/IAdInterstitial.h"

namespace LumeGames::LumeAds {

class SimulatedAdAdapter;

class SimulatedInterstitialAd : public Engine::Component, public IAdInterstitial {
public:
    SimulatedInterstitialAd() = default;

    IAdAnalytic* Analytic() const override { return _analytic; }
    void SetAnalytic(IAdAnalytic* analytic) override { _analytic = analytic; }
    Engine::Event<>& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallInterstitial(const AdRequestPtr& request) override;

    // Configuration
    bool Loaded() const { return _loaded; }
    // A change to loaded raises OnAdLoad at the next delivery.
    void SetLoaded(bool loaded);
    float DisplayTime() const { return _displayTime; }
    void SetDisplayTime(float seconds) { _displayTime = seconds; }
    int ShownCount() const { return _shown; }

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<SimulatedInterstitialAd>& t);

private:
    void Finish(const AdRequestPtr& request);

    bool _loaded = true;
    float _displayTime = 5;
    IAdAnalytic* _analytic = nullptr;
    Engine::Event<> _onAdLoad;
    SimulatedAdAdapter* _adapter = nullptr;
    int _shown = 0;
};

}  // namespace LumeGames::LumeAds

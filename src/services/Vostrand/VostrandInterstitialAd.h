#pragma once
// The interstitial adapter over the publisher's ads manager. Once given its settings it
// answers whether an interstitial may be shown, raises OnAdLoad when one has loaded and
// follows the shown ad through the mediation's events: its close (or failed display) ends
// the request, its display counts the interstitial. OnDisplay runs once, when the show call
// is accepted. A request that was not accepted, or has closed, is not kept.
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/Services/AdRequest.h"
#include "services/Ads/IAdInterstitial.h"

namespace Vostrand {

class VostrandCustomSettings;

class VostrandInterstitialAd : public Engine::Component, public LumeGames::LumeAds::IAdInterstitial {
public:
    using AdRequestPtr = LumeGames::LumeAds::AdRequestPtr;

    VostrandInterstitialAd() = default;

    LumeGames::LumeAds::IAdAnalytic* Analytic() const override { return _analytic; }
    void SetAnalytic(LumeGames::LumeAds::IAdAnalytic* analytic) override { _analytic = analytic; }
    Engine::Event<>& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallInterstitial(const AdRequestPtr& request) override;

    // Keeps the settings and follows the mediation's interstitial events.
    void Init(std::shared_ptr<const VostrandCustomSettings> settings);
    bool HasSettings() const { return _settings != nullptr; }
    const AdRequestPtr& Request() const { return _request; }

private:
    void OnFinish(bool finished);
    void Close();

    LumeGames::LumeAds::IAdAnalytic* _analytic = nullptr;
    Engine::Event<> _onAdLoad;
    std::shared_ptr<const VostrandCustomSettings> _settings;
    AdRequestPtr _request;
    // The ads manager drops a callback once its instigator is gone.
    std::shared_ptr<int> _instigator = std::make_shared<int>(0);
    bool _subscribed = false;
};

}  // namespace Vostrand

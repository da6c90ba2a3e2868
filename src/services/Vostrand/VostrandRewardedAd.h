#pragma once
// The rewarded adapter over the publisher's ads manager. A watched ad runs the request's
// OnReward, a given-up one its OnNotWaited; then the watch is reported and OnClose runs.
// Once given its settings it answers whether a rewarded ad is loaded and raises OnAdLoad.
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/Services/AdRequest.h"
#include "services/Ads/IAdRewarded.h"

namespace Vostrand {

class VostrandCustomSettings;

class VostrandRewardedAd : public Engine::Component, public LumeGames::LumeAds::IAdRewarded {
public:
    using AdRequestPtr = LumeGames::LumeAds::AdRequestPtr;

    VostrandRewardedAd() = default;

    LumeGames::LumeAds::IAdAnalytic* Analytic() const override { return _analytic; }
    void SetAnalytic(LumeGames::LumeAds::IAdAnalytic* analytic) override { _analytic = analytic; }
    Engine::Event<>& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallRewarded(const AdRequestPtr& request) override;

    void Init(std::shared_ptr<const VostrandCustomSettings> settings);
    bool HasSettings() const { return _settings != nullptr; }
    const AdRequestPtr& Request() const { return _request; }

private:
    void OnFinish(bool finished);

    LumeGames::LumeAds::IAdAnalytic* _analytic = nullptr;
    Engine::Event<> _onAdLoad;
    std::shared_ptr<const VostrandCustomSettings> _settings;
    AdRequestPtr _request;
    std::shared_ptr<int> _instigator = std::make_shared<int>(0);
    bool _subscribed = false;
};

}  // namespace Vostrand

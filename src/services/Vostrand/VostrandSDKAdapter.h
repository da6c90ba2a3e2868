#pragma once
// The ad adapter over the publisher's ads manager. Its Init (run by the orchestrator's Init)
// puts the analytics sender and the interstitial, rewarded and banner adapters on its own
// object (or takes those already there), makes the sender their Analytic and hands the
// settings asset to the two full-screen adapters.
#include <memory>

#include "engine/scene/Component.h"
#include "services/Ads/IAdAdapter.h"

namespace TQ::SDK {
class AdInfo;
}

namespace Vostrand {

class VostrandAnalyticsEventSender;
class VostrandBanner;
class VostrandCustomSettings;
class VostrandInterstitialAd;
class VostrandRewardedAd;

class VostrandSDKAdapter : public Engine::Component, public LumeGames::LumeAds::IAdAdapter {
public:
    VostrandSDKAdapter() = default;

    void Init() override;
    void CallDebug() override {}
    bool IsInterstitialLoaded() override;
    bool IsRewardedLoaded() override;

    void OnAdStarted(const TQ::SDK::AdInfo&) {}
    void OnAdShown(const TQ::SDK::AdInfo&) {}

    VostrandInterstitialAd* Interstitial() const { return _interstitial; }
    VostrandRewardedAd* Rewarded() const { return _rewarded; }
    VostrandBanner* Banner() const { return _banner; }
    VostrandAnalyticsEventSender* Sender() const { return _sender; }
    // Tests give their own settings before the orchestrator's Init.
    void SetSettings(std::shared_ptr<const VostrandCustomSettings> settings) { _settings = std::move(settings); }

    static void Reflect(Engine::TypeBuilder<VostrandSDKAdapter>& t);

private:
    std::shared_ptr<const VostrandCustomSettings> _settings;
    VostrandAnalyticsEventSender* _sender = nullptr;
    VostrandInterstitialAd* _interstitial = nullptr;
    VostrandRewardedAd* _rewarded = nullptr;
    VostrandBanner* _banner = nullptr;
};

}  // namespace Vostrand

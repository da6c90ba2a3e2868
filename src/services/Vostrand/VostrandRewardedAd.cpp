/*
 * Shows rewarded ads through the publisher's ads manager and turns the finish report into the
 * request's outcome. TryCallRewarded stores the request, and both show paths pass the same
 * callback, which leads to OnFinish. The mediation is followed only for loads, so an accepted
 * request ends through OnFinish. Init supplies the settings, without which IsLoadAd answers false.
 */
#include "services/Vostrand/VostrandRewardedAd.h"

#include <utility>

#include "engine/core/TypeReflection.h"
#include "services/Ads/AdsWork.h"
#include "services/Ads/IAdAnalytic.h"
#include "services/Mediation/MediationComp.h"
#include "services/Publisher/AdsManager.h"

namespace Vostrand {

using LumeGames::LumeAds::AdResult;
using LumeGames::LumeAds::AdsWork;
using LumeGames::LumeAds::AdType;
using TQ::SDK::AdsManager;
using TQ::SDK::EAdType;

bool VostrandRewardedAd::IsLoadAd() { return _settings && AdsManager::HasLoadedAd(EAdType::REWARDED, false); }

bool VostrandRewardedAd::TryCallRewarded(const AdRequestPtr& request) {
    if (!request) return false;
    // A refused show leaves the ad on screen (if any) answering its own request.
    AdRequestPtr previous = std::exchange(_request, request);
    Engine::WeakRef<VostrandRewardedAd> self(this);
    auto finish = [self](bool finished) { if (auto* a = self.Get()) a->OnFinish(finished); };
    auto* orchestrator = AdsWork::Manager();
    bool shown = orchestrator && orchestrator->AllowCrossAd
                     ? AdsManager::ShowRewardedWithSubstitution(_instigator, finish, request->PlacementName)
                     : AdsManager::ShowRewarded(_instigator, finish, request->PlacementName) == AdsManager::EResultCode::OK;
    if (!shown) {
        _request = std::move(previous);
        return false;
    }
    // The wait for a load is over once a rewarded ad is on screen.
    _onAdLoad.Clear();
    request->OnDisplay();
    return true;
}

void VostrandRewardedAd::OnFinish(bool finished) {
    // Taking the request out first means a repeated report finds nothing, and a show started from
    // one of the callbacks below can store its own request.
    AdRequestPtr request = std::move(_request);
    if (!request) return;
    if (finished) {
        request->OnReward();
        request->result = AdResult::watched;
    } else {
        request->OnNotWaited();
        request->result = AdResult::canceled;
    }
    // The result is set by now, so the report carries watched or canceled.
    if (_analytic)
        _analytic->VideoAdsWatch(AdType::rewarded, request->PlacementName, request->result,
                                 LumeGames::LumeAds::AdRevenue(0, "USD"));
    request->OnClose();
}

void VostrandRewardedAd::Init(std::shared_ptr<const VostrandCustomSettings> settings) {
    _settings = std::move(settings);
    auto* mediation = TQ::SDK::MediationComp::Current();
    // The mediation may not exist yet; _subscribed then stays false and a later call can attach
    // the listener, while a call after a successful one can't add it twice.
    if (_subscribed || !mediation) return;
    _subscribed = true;
    Engine::WeakRef<VostrandRewardedAd> self(this);
    mediation->e_onAdLoaded += [self](EAdType type, const Engine::MediationAdInfo&) {
        auto* a = self.Get();
        if (!a || type != EAdType::REWARDED) return;
        // A listener may show the ad at once, and TryCallRewarded clears _onAdLoad, so the event
        // is raised from a copy.
        Engine::Event<> load = a->_onAdLoad;
        load();
    };
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::VostrandRewardedAd, "Vostrand.VostrandRewardedAd", Engine::Component,
            LumeGames::LumeAds::IAdRewarded);

/*
 * Plays rewarded ads through the adapter found in Awake and decides whether the reward was earned.
 * TryCallRewarded starts the ad and queues the display event; when the ad is over, the adapter's
 * queue runs the callback that leads to Finish.
 */
#include "services/Ads/SimulatedRewardedAd.h"

#include "engine/core/TypeReflection.h"
#include "services/Ads/IAdAnalytic.h"
#include "services/Ads/SimulatedAdAdapter.h"

namespace LumeGames::LumeAds {

void SimulatedRewardedAd::Awake() { _adapter = GetComponent<SimulatedAdAdapter>(); }

// False until Awake has found an adapter, whatever the loaded flag says.
bool SimulatedRewardedAd::IsLoadAd() { return _loaded && _adapter; }

void SimulatedRewardedAd::SetLoaded(bool loaded) {
    bool arrived = loaded && !_loaded;
    _loaded = loaded;
    if (arrived && _adapter) {
        Engine::WeakRef<SimulatedRewardedAd> self(this);
        _adapter->Post([self] { if (auto* ad = self.Get()) ad->_onAdLoad(); });
    }
}

bool SimulatedRewardedAd::TryCallRewarded(const AdRequestPtr& request) {
    if (!request || !IsLoadAd()) return false;
    Engine::WeakRef<SimulatedRewardedAd> self(this);
    bool shown = _adapter->Show(AdType::rewarded, _displayTime, [self, request](bool closedEarly) {
        // The outcome is read when the ad finishes, not when it starts. Closing early earns
        // nothing even if the outcome is watched, and a full run earns nothing if it is canceled.
        if (auto* ad = self.Get()) ad->Finish(request, !closedEarly && ad->_outcome == AdResult::watched);
    });
    if (!shown) return false;
    ++_shown;
    // Waits for a load end once an ad is up.
    _onAdLoad.Clear();
    // Posted only after Show accepted the ad; a refused request gets no events and keeps the load
    // callbacks.
    _adapter->Post([request] { request->OnDisplay(); });
    return true;
}

void SimulatedRewardedAd::Finish(const AdRequestPtr& request, bool earned) {
    if (earned) {
        request->OnReward();
        request->result = AdResult::watched;
    } else {
        request->OnNotWaited();
        request->result = AdResult::canceled;
    }
    // Comes after the result is set, so the report and the OnClose actions see how this ad ended.
    if (_analytic) _analytic->VideoAdsWatch(AdType::rewarded, request->PlacementName, request->result, AdRevenue(0, "USD"));
    request->OnClose();
}

void SimulatedRewardedAd::Reflect(Engine::TypeBuilder<SimulatedRewardedAd>& t) {
    t.Field("_loaded", &SimulatedRewardedAd::_loaded)
        .Field("_outcome", &SimulatedRewardedAd::_outcome)
        .Field("_displayTime", &SimulatedRewardedAd::_displayTime);
}

}  // namespace LumeGames::LumeAds

ENGINE_TYPE(LumeGames::LumeAds::SimulatedRewardedAd, "LumeGames.LumeAds.SimulatedRewardedAd", Engine::Component,
            LumeGames::LumeAds::IAdRewarded);

/*
 * Plays interstitials through the adapter found in Awake. TryCallInterstitial hands the adapter a
 * finish callback and queues the display event, and Finish later reports the watch and closes the
 * request.
 */
#include "services/Ads/SimulatedInterstitialAd.h"

#include "engine/core/TypeReflection.h"
#include "services/Ads/IAdAnalytic.h"
#include "services/Ads/SimulatedAdAdapter.h"

namespace LumeGames::LumeAds {

void SimulatedInterstitialAd::Awake() { _adapter = GetComponent<SimulatedAdAdapter>(); }

bool SimulatedInterstitialAd::IsLoadAd() { return _loaded && _adapter; }

void SimulatedInterstitialAd::SetLoaded(bool loaded) {
    // Only a change from not loaded to loaded counts; setting true twice queues one event.
    bool arrived = loaded && !_loaded;
    _loaded = loaded;
    if (arrived && _adapter) {
        Engine::WeakRef<SimulatedInterstitialAd> self(this);
        _adapter->Post([self] { if (auto* ad = self.Get()) ad->_onAdLoad(); });
    }
}

bool SimulatedInterstitialAd::TryCallInterstitial(const AdRequestPtr& request) {
    if (!request || !IsLoadAd()) return false;
    Engine::WeakRef<SimulatedInterstitialAd> self(this);
    // The early-close flag is ignored, so an ad closed by its button finishes like one that ran
    // out.
    bool shown = _adapter->Show(AdType::interstitial, _displayTime, [self, request](bool) {
        if (auto* ad = self.Get()) ad->Finish(request);
    });
    if (!shown) return false;
    ++_shown;
    _onAdLoad.Clear();
    // Queued before the ad can end, so OnDisplay comes ahead of OnClose.
    _adapter->Post([request] { request->OnDisplay(); });
    return true;
}

void SimulatedInterstitialAd::Finish(const AdRequestPtr& request) {
    // The result is reported as the request holds it; nothing here sets it.
    if (_analytic) _analytic->VideoAdsWatch(AdType::interstitial, request->PlacementName, request->result, AdRevenue(0, "USD"));
    request->OnClose();
}

void SimulatedInterstitialAd::Reflect(Engine::TypeBuilder<SimulatedInterstitialAd>& t) {
    t.Field("_loaded", &SimulatedInterstitialAd::_loaded).Field("_displayTime", &SimulatedInterstitialAd::_displayTime);
}

}  // namespace LumeGames::LumeAds

ENGINE_TYPE(LumeGames::LumeAds::SimulatedInterstitialAd, "LumeGames.LumeAds.SimulatedInterstitialAd", Engine::Component,
            LumeGames::LumeAds::IAdInterstitial);

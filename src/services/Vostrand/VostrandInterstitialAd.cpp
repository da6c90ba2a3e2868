/*
 * Shows interstitials through the publisher's ads manager and keeps the one request that the ad on
 * screen answers. TryCallInterstitial stores the request, and either OnFinish or the mediation's
 * dismissed event ends it through Close. Init attaches the mediation listeners, so it must have
 * run with a current mediation before a plain show can be closed. The listeners hold a weak
 * reference and do nothing once the component is gone.
 */
#include "services/Vostrand/VostrandInterstitialAd.h"

#include "engine/core/Log.h"
#include <utility>

#include "engine/core/TypeReflection.h"
#include "services/Ads/AdsWork.h"
#include "services/Ads/IAdAnalytic.h"
#include "services/Mediation/MediationComp.h"
#include "services/Publisher/AdsManager.h"
#include "services/Vostrand/VostrandAnalyticsEventSender.h"

namespace Vostrand {

using LumeGames::LumeAds::AdsWork;
using LumeGames::LumeAds::AdType;
using TQ::SDK::AdsManager;
using TQ::SDK::EAdType;

bool VostrandInterstitialAd::IsLoadAd() { return _settings && AdsManager::HasLoadedAd(EAdType::INTER, true); }

bool VostrandInterstitialAd::TryCallInterstitial(const AdRequestPtr& request) {
    if (!request) return false;
    // A refused show leaves the ad on screen (if any) answering its own request.
    AdRequestPtr previous = std::exchange(_request, request);
    auto* orchestrator = AdsWork::Manager();
    bool shown;
    if (orchestrator && orchestrator->AllowCrossAd) {
        // Only this path passes a finish callback; a plain show ends by the dismissed event alone
        // and makes no VideoAdsWatch report.
        Engine::WeakRef<VostrandInterstitialAd> self(this);
        shown = AdsManager::ShowInterWithSubstitution(
            _instigator, [self](bool finished) { if (auto* a = self.Get()) a->OnFinish(finished); }, request->PlacementName);
    } else {
        shown = AdsManager::ShowInter(request->PlacementName) == AdsManager::EResultCode::OK;
    }
    if (!shown) {
        _request = std::move(previous);
        return false;
    }
    request->OnDisplay();
    return true;
}

void VostrandInterstitialAd::OnFinish(bool) {
    // The dismissed event may already have closed the request, and then there is nothing left to
    // report.
    if (!_request) return;
    // The report reads the request, so it must come before Close empties _request.
    if (_analytic)
        _analytic->VideoAdsWatch(AdType::interstitial, _request->PlacementName, _request->result,
                                 LumeGames::LumeAds::AdRevenue(0, "USD"));
    Close();
}

// Moving the request out first leaves _request empty while OnClose runs, so a show started from
// that callback keeps its own request.
void VostrandInterstitialAd::Close() {
    // A request ends once, whichever of the finish report and the closed event comes first.
    if (AdRequestPtr request = std::move(_request)) request->OnClose();
}

void VostrandInterstitialAd::Init(std::shared_ptr<const VostrandCustomSettings> settings) {
    _settings = std::move(settings);
    auto* mediation = TQ::SDK::MediationComp::Current();
    // Settings are replaced on each call, but the listeners are added once. Without a mediation
    // the flag stays false, so a later Init can still subscribe.
    if (_subscribed || !mediation) return;
    _subscribed = true;
    Engine::WeakRef<VostrandInterstitialAd> self(this);
    // The closed event also comes for a display that failed.
    mediation->e_onInterDismissed += [self] { if (auto* a = self.Get()) a->Close(); };
    mediation->e_onInterLoadFailed += [self](const Engine::MediationError& error) {
        auto* a = self.Get();
        if (!a) return;
        Engine::Log::Warning("Interstitial load failed: {}", error.message);
        if (a->_request) a->_request->OnNotWaited();
    };
    mediation->e_onInterDisplayed += [self](const Engine::MediationAdInfo&) {
        auto* a = self.Get();
        if (!a) return;
        // OnDisplay ran when the show was accepted; the wait for a load is over.
        a->_onAdLoad.Clear();
        VostrandAnalyticsEventSender::ReportInterstitialShown();
    };
    mediation->e_onAdLoaded += [self](EAdType type, const Engine::MediationAdInfo&) {
        auto* a = self.Get();
        if (!a || type != EAdType::INTER) return;
        // Raising a copy lets a listener change or clear _onAdLoad while the listeners run.
        Engine::Event<> load = a->_onAdLoad;
        load();
    };
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::VostrandInterstitialAd, "Vostrand.VostrandInterstitialAd", Engine::Component,
            LumeGames::LumeAds::IAdInterstitial);

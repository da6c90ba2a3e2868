/*
 * Takes an ad request through a fixed chain: hold it, try an ad of the kind asked for, then the
 * other kind when AllowCrossAd is set, then a waiting screen that repeats the call once an ad
 * loads, and at last close the request unserved. Start claims the shared _manager slot and leads
 * to Init, which binds the services; until then the service pointers are null and a request closes
 * without an ad. _currentRequest is the one request held, and its own OnClose releases it again.
 */
#include "services/Ads/AdsWork.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "services/Ads/IAdAdapter.h"
#include "services/Ads/IAdAnalytic.h"
#include "services/Ads/IAdBanner.h"
#include "services/Ads/IAdInterstitial.h"
#include "services/Ads/IAdRewarded.h"

namespace LumeGames::LumeAds {

namespace {
// The orchestrator may be gone when the 0.66 seconds are over, so the weak reference is read only
// after the wait.
Engine::Sequence InitLater(Engine::WeakRef<AdsWork> self) {
    co_await Engine::WaitSeconds(AdsWork::LateInitDelay);
    if (auto* ads = self.Get()) ads->Init();
}
}  // namespace

void AdsWork::Start() {
    // A duplicate leaves before it takes the slot, adds the button listener or runs Init.
    if (AdsWork* live = Manager(); live && live != this) {
        runtime().Destroy(gameObject());
        return;
    }
    _manager = this;
    if (auto* close = _loadingCloseButton.Get()) {
        Engine::WeakRef<AdsWork> self(this);
        close->onClick.Add([self] { if (auto* ads = self.Get()) ads->CloseLoading(); });
    }
    if (!_autoInit) return;
    if (LateInit) StartSequence(InitLater(Engine::WeakRef<AdsWork>(this)));
    else Init();
}

void AdsWork::OnDestroy() {
    // A destroyed duplicate must not empty the slot of the live orchestrator.
    if (Manager() == this) _manager.Reset();
}

void AdsWork::Init() {
    if (_initialized) return;
    _initialized = true;
    runtime().DontDestroyOnLoad(gameObject());
    _adapter = GetComponent<IAdAdapter>();
    // The adapter may put the other services on the object first.
    if (_adapter) _adapter->Init();
    else Engine::Log::Error("AdsWork {} has no ad adapter beside it", gameObject()->Name());
    // These services are optional: one that is not found stays null, and the code that uses it
    // tests for that.
    _interstitial = GetComponent<IAdInterstitial>();
    _rewarded = GetComponent<IAdRewarded>();
    _banner = GetComponent<IAdBanner>();
    _analytic = GetComponent<IAdAnalytic>();
}

bool AdsWork::IsInterstitialLoaded() {
    if (!_adapter) return false;
    return _adapter->IsInterstitialLoaded() || (AllowCrossAd && _adapter->IsRewardedLoaded());
}

bool AdsWork::IsRewardLoaded() {
    if (!_adapter) return false;
    return _adapter->IsRewardedLoaded() || (AllowCrossAd && _adapter->IsInterstitialLoaded());
}

void AdsWork::SetCurrentRequest(const AdRequestPtr& request) {
    // Null passes, so the slot can be emptied; Hold drops the old request first and so does not
    // trip this.
    if (request && _currentRequest) throw std::logic_error("Current ad request not null");
    _currentRequest = request;
}

void AdsWork::Hold(const AdRequestPtr& request, const char* call) {
    DropRequest();
    SetCurrentRequest(request);
    Engine::Log::Message("[AdsWork] {}: {}", call, request->PlacementName);
    // Only this request: a late close of a replaced one leaves the newer one held.
    Engine::WeakRef<AdsWork> self(this);
    // The listener is stored in the request itself, so a shared pointer here would keep the
    // request alive through its own event.
    std::weak_ptr<AdRequest> weak = request;
    request->OnClose.Add([self, weak] {
        auto* ads = self.Get();
        if (ads && ads->_currentRequest && ads->_currentRequest == weak.lock()) ads->DropRequest();
    });
}

void AdsWork::ReportAvailable(int type, const AdRequestPtr& request) {
    if (_analytic) _analytic->VideoAdsAvailable(static_cast<AdType>(type), request->PlacementName, AdResult::success);
}

void AdsWork::ShowLoading(bool shown) {
    if (auto* screen = _loadingScreen.Get()) screen->SetActive(shown);
}

void AdsWork::CallInterstitial(const AdRequestPtr& request) {
    if (!request) return;
    Hold(request, "CallInterstitial");
    if (!UseInterstitial) {
        request->OnClose();
        DropRequest();
        return;
    }
    if (_interstitial && _interstitial->TryCallInterstitial(request)) {
        ReportAvailable(static_cast<int>(AdType::interstitial), request);
        return;
    }
    if (_adapter && _rewarded && _adapter->IsRewardedLoaded() && AllowCrossAd && _rewarded->TryCallRewarded(request)) return;
    if (AllowInterstitialLongLoad && _interstitial) {
        Engine::WeakRef<AdsWork> self(this);
        // On load the captured request goes back through the whole chain, Hold included, which
        // drops it and holds it again.
        _interstitial->OnAdLoad().Add([self, request] { if (auto* ads = self.Get()) ads->CallInterstitial(request); });
        _interstitial->OnAdLoad().Add([self] { if (auto* ads = self.Get()) ads->ShowLoading(false); });
        ShowLoading(true);
        return;
    }
    request->OnClose();
    DropRequest();
}

void AdsWork::CallReward(const AdRequestPtr& request) {
    if (!request) return;
    Hold(request, "CallReward");
    if (!UseRewarded) {
        // Every reward is still paid, without an advertisement.
        request->OnClose();
        request->OnReward();
        return;
    }
    if (_rewarded && _rewarded->TryCallRewarded(request)) {
        ReportAvailable(static_cast<int>(AdType::rewarded), request);
        return;
    }
    if (_adapter && _interstitial && _adapter->IsInterstitialLoaded() && AllowCrossAd) {
        // An interstitial pays no reward of its own: the reward comes when it closes.
        Engine::Event<> formerClose = request->OnClose;
        std::weak_ptr<AdRequest> weak = request;
        request->OnClose.Clear();
        // On close the reward is paid first, then the earlier listeners run, among them the one
        // from Hold that releases the request. The rewiring comes before the show attempt so that
        // a close finds it in place.
        request->OnClose.Add([weak, formerClose] {
            if (auto r = weak.lock()) r->OnReward();
            formerClose();
        });
        if (_interstitial->TryCallInterstitial(request)) return;
        // The attempt failed, so the old listeners return; otherwise the final OnClose below would
        // pay a reward for no ad.
        request->OnClose = formerClose;
    }
    if (AllowRewadedLongLoad && _rewarded) {
        Engine::WeakRef<AdsWork> self(this);
        _rewarded->OnAdLoad().Add([self, request] { if (auto* ads = self.Get()) ads->CallReward(request); });
        _rewarded->OnAdLoad().Add([self] { if (auto* ads = self.Get()) ads->ShowLoading(false); });
        ShowLoading(true);
        return;
    }
    request->OnClose();
    DropRequest();
}

void AdsWork::CloseLoading() {
    ShowLoading(false);
    // The local copy keeps the request alive while its listeners run.
    if (AdRequestPtr held = _currentRequest) {
        held->OnNotWaited();
        DropRequest();
    }
    // Without this a later load would repeat the call for the request just dismissed.
    if (_interstitial) _interstitial->OnAdLoad().Clear();
    if (_rewarded) _rewarded->OnAdLoad().Clear();
}

void AdsWork::SetBannerStatus(bool show) {
    if (!_banner) return;
    // With UseBanner off, even a show of true takes the second branch and hides an open banner.
    if (show && UseBanner) {
        if (!_banner->IsOpen()) _banner->ShowBanner();
    } else if (_banner->IsOpen()) {
        _banner->HideBanner();
    }
}

void AdsWork::Reflect(Engine::TypeBuilder<AdsWork>& t) {
    t.Field("LateInit", &AdsWork::LateInit)
        .Field("UseInterstitial", &AdsWork::UseInterstitial)
        .Field("UseRewarded", &AdsWork::UseRewarded)
        .Field("UseBanner", &AdsWork::UseBanner)
        .Field("AllowCrossAd", &AdsWork::AllowCrossAd)
        .Field("AllowInterstitialLongLoad", &AdsWork::AllowInterstitialLongLoad)
        .Field("AllowRewadedLongLoad", &AdsWork::AllowRewadedLongLoad)
        .Field("_autoInit", &AdsWork::_autoInit)
        .Field("_loadingScreen", &AdsWork::_loadingScreen)
        .Field("_loadingCloseButton", &AdsWork::_loadingCloseButton);
}

}  // namespace LumeGames::LumeAds

ENGINE_TYPE(LumeGames::LumeAds::AdsWork, "LumeGames.LumeAds.AdsWork", Engine::Component);

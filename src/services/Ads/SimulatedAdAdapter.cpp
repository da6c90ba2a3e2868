/*
 * Runs one simulated full-screen ad at a time, plus a queue of deferred work. Show stores the time
 * and the finish callback, Update counts the time down, and both the countdown and CloseEarly lead
 * to End, which queues the callback instead of calling it. By the time Deliver runs that callback,
 * the adapter is already free for another Show.
 */
#include "services/Ads/SimulatedAdAdapter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "services/Ads/IAdAnalytic.h"
#include "services/Ads/IAdBanner.h"
#include "services/Ads/IAdInterstitial.h"
#include "services/Ads/IAdRewarded.h"
#include "services/Ads/SimulatedAdScreen.h"

namespace LumeGames::LumeAds {

// Parts that are absent are skipped; without an analytics part the others are given null.
void SimulatedAdAdapter::Init() {
    _initialized = true;
    IAdAnalytic* analytic = GetComponent<IAdAnalytic>();
    if (auto* interstitial = GetComponent<IAdInterstitial>()) interstitial->SetAnalytic(analytic);
    if (auto* rewarded = GetComponent<IAdRewarded>()) rewarded->SetAnalytic(analytic);
    if (auto* banner = GetComponent<IAdBanner>()) banner->SetAnalytic(analytic);
}

void SimulatedAdAdapter::CallDebug() {
    Engine::Log::Message("[AdsWork] local ads: rewarded {}, interstitial {}", IsRewardedLoaded() ? "loaded" : "not loaded",
                         IsInterstitialLoaded() ? "loaded" : "not loaded");
}

bool SimulatedAdAdapter::IsInterstitialLoaded() {
    auto* interstitial = GetComponent<IAdInterstitial>();
    return interstitial && interstitial->IsLoadAd();
}

bool SimulatedAdAdapter::IsRewardedLoaded() {
    auto* rewarded = GetComponent<IAdRewarded>();
    return rewarded && rewarded->IsLoadAd();
}

bool SimulatedAdAdapter::Show(AdType type, float displayTime, Finished finished) {
    // A refused call leaves the running ad, its time and its callback untouched.
    if (_showing) return false;
    _showing = true;
    _shownType = type;
    // A negative time becomes 0, so such an ad ends at the next Update.
    _remaining = std::max(0.0f, displayTime);
    _finished = std::move(finished);
    if (auto* screen = _screen.Get()) {
        Engine::WeakRef<SimulatedAdAdapter> self(this);
        screen->Show(type, _remaining, [self] { if (auto* a = self.Get()) a->CloseEarly(); });
    }
    return true;
}

void SimulatedAdAdapter::CloseEarly() {
    // Closing a 5 second ad with 2 seconds left passes true. An ad of length 0 closed before its
    // first Update passes false, like one that ran out.
    if (_showing) End(_remaining > 0);
}

void SimulatedAdAdapter::End(bool closedEarly) {
    _showing = false;
    _remaining = 0;
    if (auto* screen = _screen.Get()) screen->Hide();
    if (Finished finished = std::move(_finished)) Post([finished, closedEarly] { finished(closedEarly); });
    _finished = nullptr;
}

void SimulatedAdAdapter::Post(std::function<void()> work) {
    // Empty functions are dropped here, since Deliver calls each entry unchecked.
    if (work) _queue.push_back(std::move(work));
}

void SimulatedAdAdapter::Deliver() {
    // Work queued while delivering waits for the next delivery.
    std::vector<std::function<void()>> now;
    now.swap(_queue);
    for (auto& work : now) work();
}

void SimulatedAdAdapter::Update() {
    if (_showing) {
        _remaining -= Engine::Time::UnscaledDeltaTime();
        // With 0.01 seconds left and a frame of 0.016, the ad ends here and its callback runs in
        // the Deliver call below, in the same frame.
        if (_remaining <= 0) End(false);
        else if (auto* screen = _screen.Get()) screen->SetRemaining(_remaining);
    }
    Deliver();
}

void SimulatedAdAdapter::Reflect(Engine::TypeBuilder<SimulatedAdAdapter>& t) { t.Field("_screen", &SimulatedAdAdapter::_screen); }

}  // namespace LumeGames::LumeAds

ENGINE_TYPE(LumeGames::LumeAds::IAdAdapter, "LumeGames.LumeAds.IAdAdapter");
ENGINE_TYPE(LumeGames::LumeAds::IAdInterstitial, "LumeGames.LumeAds.IAdInterstitial");
ENGINE_TYPE(LumeGames::LumeAds::IAdRewarded, "LumeGames.LumeAds.IAdRewarded");
ENGINE_TYPE(LumeGames::LumeAds::IAdBanner, "LumeGames.LumeAds.IAdBanner");
ENGINE_TYPE(LumeGames::LumeAds::IAdAnalytic, "LumeGames.LumeAds.IAdAnalytic");
ENGINE_TYPE(LumeGames::LumeAds::SimulatedAdAdapter, "LumeGames.LumeAds.SimulatedAdAdapter", Engine::Component,
            LumeGames::LumeAds::IAdAdapter);

/*
 * Keeps the ads loaded and translates service callbacks into events. Init stores the settings and
 * asks the service to start; success creates and wires the ads, failure queues another try. Tick
 * drives the rest: it carries the clock, runs queued work that has come due and then lets the
 * service answer, so no retry happens without it. The callbacks capture this wrapper by raw
 * pointer, which is why the destructor clears them.
 */
#include "services/Mediation/MediationComp.h"

#include "engine/core/Log.h"

namespace TQ::SDK {

using Engine::MediationAdInfo;
using Engine::MediationError;
using Engine::MediationFormat;

// The first living wrapper becomes Current; one made while it lives does not take its place, not
// even after the first is destroyed.
MediationComp::MediationComp(Engine::LocalMediation& service) : _service(service) {
    if (!_current) _current = this;
}

MediationComp::~MediationComp() {
    if (_current == this) _current = nullptr;
    *_alive = false;
    // The service is only referenced and the ads are shared, so both can outlive this object;
    // their callbacks must not reach it afterwards.
    _service.onInitSucceeded = nullptr;
    _service.onInitFailed = nullptr;
    for (auto* ad : {&_rewarded, &_interstitial, &_banner})
        if (*ad) {
            (*ad)->onLoaded = (*ad)->onDisplayed = (*ad)->onRewarded = (*ad)->onClosed = nullptr;
            (*ad)->onLoadFailed = (*ad)->onDisplayFailed = nullptr;
        }
}

void MediationComp::Debug(const std::string& line) const {
    if (m_debugLogsOn) Engine::Log::Message(line);
}

// The delay counts from the time of the last Tick, not from a clock read here: 5 seconds asked at
// _now 12 is due in the first Tick at 17 or later.
void MediationComp::After(double seconds, std::function<void()> work) { _timed.emplace_back(_now + seconds, std::move(work)); }

void MediationComp::Init(const MediationSettings& settings) {
    _settings = settings;
    if (m_debugLogsOn && m_debugTestSuiteOn) _service.SetMetaData("is_test_suite", "enable");
    // Both handlers are in place before TryInit, so an answer finds them whenever it comes.
    _service.onInitSucceeded = [this] { OnInitSucceeded(); };
    _service.onInitFailed = [this](const MediationError& e) { OnInitFailed(e); };
    _service.SetAdapterDebugging(m_debugLogsOn);
    TryInit();
    if (m_debugLogsOn) _service.ValidateIntegration();
}

void MediationComp::TryInit() {
    Debug("[Vostrand] Try to init");
    // The settings stay stored because every retry needs the key again; before Init there are none
    // and nothing is started.
    if (_settings) _service.Initialize(_settings->mediationKey);
}

void MediationComp::Tick(double now) {
    _now = now;
    // Queued work may destroy this wrapper. The local copy keeps the flag readable then, and no
    // member is touched once it is false.
    auto alive = _alive;
    _service.SetNow(now);
    // Due work first, in the order it was asked for; work may add more. The service then
    // answers in the same frame, never inside the call that asked.
    for (bool ran = true; ran && *alive;) {
        ran = false;
        for (std::size_t i = 0; i < _timed.size(); ++i) {
            // Among due entries the position in the list decides, not the due time: with A due at
            // 10 queued before B due at 5, Tick(12) runs A first.
            if (_timed[i].first > now) continue;
            // Moved out and erased before it runs, because the work may add entries and reallocate
            // the list. The scan then starts again from the front, so zero-delay work queued here
            // still runs in this Tick.
            auto work = std::move(_timed[i].second);
            _timed.erase(_timed.begin() + static_cast<long>(i));
            work();
            ran = true;
            break;
        }
    }
    if (*alive) _service.Update(now);
}

void MediationComp::OnInitFailed(const MediationError& error) {
    Engine::Log::Error("[Vostrand] I got MediationInitFailedEvent {}: {}", error.code, error.message);
    // The failure is reported to analytics once per wrapper, however many retries follow.
    if (!m_sdkFailedToInitSent) {
        m_sdkFailedToInitSent = true;
        if (_analytics) _analytics(InitEventName, {{"init_failed", error.message}});
    }
    After(InitRetrySeconds, [this] { TryInit(); });
}

// Reached only through the handler that Init installs after storing the settings, so _settings has
// a value here.
void MediationComp::OnInitSucceeded() {
    Debug("[Vostrand] I got MediationInitCompletedEvent");
    _interstitial = _service.CreateAd(MediationFormat::Interstitial, _settings->InterstitialID);
    _rewarded = _service.CreateAd(MediationFormat::Rewarded, _settings->RewardedID);

    auto loadRewarded = [this] {
        Debug("[Vostrand] I called LoadRewarded");
        if (_rewarded) _rewarded->Load();
    };
    auto loadInter = [this] {
        Debug("[Vostrand] I called LoadInter");
        if (_interstitial) _interstitial->Load();
    };
    // Closing raises e_onFinishAds(false) whether or not a reward was given, so for a view that is
    // rewarded and then closed listeners get both true and false.
    _rewarded->onRewarded = [this](const MediationAdInfo& info) {
        Debug("[Vostrand] I got Rewarded_OnAdRewarded " + info.adUnitId);
        e_onFinishAds(true);
    };
    _rewarded->onLoaded = [this](const MediationAdInfo& info) {
        Debug("[Vostrand] I got Rewarded_OnAdLoaded " + info.adUnitId);
        e_onAdLoaded(EAdType::REWARDED, info);
    };
    _rewarded->onLoadFailed = [this, loadRewarded](const MediationError& e, const MediationAdInfo&) {
        Debug("[Vostrand] I got Rewarded_OnAdLoadFailed" + e.message);
        // The wait keeps a load that fails every time from being asked for again without a break.
        After(LoadRetrySeconds, loadRewarded);
    };
    // Raises the error first and then the finish, so a listener waiting only for the finish is
    // released too.
    _rewarded->onDisplayFailed = [this, loadRewarded](const MediationError& e, const MediationAdInfo&) {
        Debug("[Vostrand] I got Rewarded_OnAdDisplayFailed " + e.message);
        e_onDisplayAdError(e, EAdType::REWARDED);
        e_onFinishAds(false);
        loadRewarded();
    };
    _rewarded->onClosed = [this, loadRewarded](const MediationAdInfo& info) {
        Debug("[Vostrand] I got Rewarded_OnAdClosed " + info.adUnitId);
        e_onFinishAds(false);
        loadRewarded();
    };
    _rewarded->onDisplayed = [this](const MediationAdInfo& info) {
        Debug("[Vostrand] I got Rewarded_OnAdDisplayed With AdInfo " + info.adUnitId);
    };
    _interstitial->onLoaded = [this](const MediationAdInfo& info) {
        Debug("[Vostrand] I got Interstitial_OnAdReadyEvent With AdInfo " + info.adUnitId);
        e_onAdLoaded(EAdType::INTER, info);
    };
    _interstitial->onClosed = [this, loadInter](const MediationAdInfo& info) {
        Debug("[Vostrand] I got Interstitial_OnAdClosedEvent " + info.adUnitId);
        e_onInterDismissed();
        loadInter();
    };
    _interstitial->onDisplayed = [this](const MediationAdInfo& info) {
        Debug("[Vostrand] I got Interstitial_OnAdDisplayed " + info.adUnitId);
        e_onInterDisplayed(info);
    };
    _interstitial->onLoadFailed = [this, loadInter](const MediationError& e, const MediationAdInfo&) {
        Debug("[Vostrand] I got Interstitial_OnAdLoadFailed With Error " + e.message);
        // Unlike a rewarded load failure, this one is also passed on as an event.
        e_onInterLoadFailed(e);
        After(LoadRetrySeconds, loadInter);
    };
    _interstitial->onDisplayFailed = [this](const MediationError& e, const MediationAdInfo&) {
        Debug("[Vostrand] I got Interstitial_OnAdDisplayFailedEvent With Error " + e.message);
        e_onDisplayAdError(e, EAdType::INTER);
        e_onInterDismissed();  // not loaded again until a later close
    };
    // The first loads come after all callbacks are wired, so no result can be missed.
    loadInter();
    loadRewarded();
    if (_settings->bUseBanners) LoadBannerFirstTime();
    if (_analytics) _analytics(InitEventName, {{"init_success", ""}});
}

// Runs again for each banner rebuilt after a failed load. Applying _bannerWanted to the new ad
// keeps a ToggleBanner call made while there was no banner.
void MediationComp::LoadBannerFirstTime() {
    _banner = _service.CreateAd(MediationFormat::Banner, _settings->BannerID);
    _banner->SetVisible(_bannerWanted);
    _banner->onLoaded = [this](const MediationAdInfo& info) {
        Debug("[Vostrand] I got BannerOnAdLoadedEvent With AdInfo " + info.adUnitId);
        m_isBannerLoadedOnce = true;
        e_onBannerLoaded(info);
    };
    _banner->onLoadFailed = [this](const MediationError& e, const MediationAdInfo&) {
        Debug("[Vostrand] I got BannerOnAdLoadFailedEvent With AdInfo " + e.message);
        // After one successful load the ad is kept and later failures need no rebuild; before
        // that, a failed ad is replaced by a new one.
        if (m_isBannerLoadedOnce) return;
        // This copy keeps the ad alive while its own callback is running and until DestroyAd gets
        // it. With a failure at 20, the old ad is destroyed in the next Tick and the new one is
        // made in the first Tick at 25 or later.
        auto old = _banner;
        _banner.reset();
        // Destroyed after the service's own loop is done with it.
        After(0, [this, old] { _service.DestroyAd(old); });
        After(LoadRetrySeconds, [this] { LoadBannerFirstTime(); });
        Engine::Log::Message("[Vostrand] I try to load banner again");
    };
    _banner->Load();
}

// An ad that does not exist yet counts as not ready. The banner always gives false here, as it is
// shown by visibility and not on request.
bool MediationComp::IsReady(EAdType type) const {
    switch (type) {
        case EAdType::INTER: return _interstitial && _interstitial->IsReady();
        case EAdType::REWARDED: return _rewarded && _rewarded->IsReady();
        default: return false;
    }
}

// Does nothing and raises no event when no ad is ready, so a caller that waits for e_onFinishAds
// has to check IsReady first.
void MediationComp::ShowRewarded(const std::string& placement) {
    if (IsReady(EAdType::REWARDED)) _rewarded->Show(placement);
}

void MediationComp::ShowInter(const std::string& placement) {
    if (IsReady(EAdType::INTER)) _interstitial->Show(placement);
}

void MediationComp::ToggleBanner(bool show) {
    _bannerWanted = show;
    if (_banner) _banner->SetVisible(show);
}

}  // namespace TQ::SDK

/*
 * Takes a show request, checks that the mediation has an ad ready and, for ordinary interstitials,
 * that the cooldown rules allow it, then stores one pending callback with its weak owner and one
 * current AdInfo and hands the placement over. The mediation events hooked up in Initialize settle
 * that shared state later: they run the callback, publish the AdInfo and move the time of the last
 * interstitial. Initialize therefore has to run before any show can get its outcome. A rewarded
 * request that finds no ad starts a network probe instead, and Tick collects its answer.
 */
#include "services/Publisher/AdsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "services/Attribution/AttributorSetup.h"

namespace TQ::SDK {
namespace {
constexpr const char* NoManager = "[Vostrand] Ads Manager doesn't exist!";
}

AdsManager::Clocks AdsManager::Clocks::Engine() {
    return {[] { return Engine::Time::GameTime(); }, [] { return Engine::Time::RealtimeSinceStartup(); },
            [] { return Engine::Clock::UtcNow(); }};
}

AdsManager::AdsManager(MediationComp& mediation, Engine::IHttpClient& http, ICDData designTime, Clocks clocks)
    : _mediation(mediation), _http(http), _designTime(std::move(designTime)), _clocks(std::move(clocks)) {
    // A second manager leaves the first one registered. It is still constructed, so the destructor
    // compares addresses before clearing _instance; otherwise destroying the second would
    // unregister the first.
    if (_instance) {
        Engine::Log::Error("[Vostrand] Two AdsManagers at the same time!");
        return;
    }
    _instance = this;
}

AdsManager::~AdsManager() {
    if (_instance == this) _instance = nullptr;
}

AdsManager* AdsManager::Instance() {
    if (!_instance) Engine::Log::Error("[Vostrand] AdsManager wasn't created yet!");
    return _instance;
}

// The fields are filled by position: time since start comes first and game time second, the
// reverse of their order in Clocks.
ICDData::Moment AdsManager::Now() const { return {_clocks.sinceStart(), _clocks.gameTime(), _clocks.utcNow()}; }

void AdsManager::OnTermsFlowResult(bool hasConsent) {
    if (m_debugLogsOn) Engine::Log::Warning("ON TERMS AND ATT FLOW RESULT: {}", hasConsent);
    // The consent goes in before Initialize, which may start the wrapper. The event comes last, so
    // its listeners find the manager ready.
    _mediation.SetHasUserConsent(hasConsent);
    Initialize();
    e_onConsentSettled(hasConsent);
}

void AdsManager::Initialize() {
    // Saved data wins because it carries the play-time cooldown left over from an earlier focus
    // loss. Without it the design-time values apply and the general cooldown starts in full.
    if (auto saved = AttributorSetup::ICD_SAVED()) {
        _icd = *saved;
    } else {
        _icd = _designTime;
        _icd.generalCooldownPlaytimeRemained = static_cast<float>(_icd.cooldownGeneral);
    }
    // Placed so that the "between" rule first ends at the session cooldown. With session 60 and
    // between 90 this gives -30, and game time - (-30) > 90 holds once game time passes 60.
    _lastInterTime = _icd.cooldownSession - _icd.cooldownBetween;
    if (m_settings) _mediation.Init(*m_settings);
    // Finish and dismissal may both arrive for one ad. Whichever comes first uses up the callback
    // and _current, so the second neither answers nor reports again. The ad's type is not checked
    // here, so finishing a rewarded ad restarts the interstitial wait too.
    _mediation.e_onFinishAds += [this](bool finished) {
        if (_hasInstigator) {
            if (_instigator.expired()) {
                if (_current) Engine::Log::Warning("[Vostrand] Ads Instigator was destroyed or nulled");
            } else {
                RunCallback(finished);
            }
            _hasInstigator = false;
            _instigator.reset();
        }
        if (_current) {
            _current->Availability = finished ? "watched" : "canceled";
            e_onAdShown(*_current);
            _lastInterTime = _clocks.gameTime();
            // Cleared after the event, so listeners can still read CurrentAd() while they handle
            // it.
            _current.reset();
        }
    };
    // A dismissal counts as finished for the callback. The AdInfo goes out with its Availability
    // unchanged, and the cooldown restarts even when no current ad is left.
    _mediation.e_onInterDismissed += [this] {
        if (_hasInstigator) {
            if (_instigator.expired()) Engine::Log::Warning("[Vostrand] Ads Instigator was destroyed or nulled");
            else RunCallback(true);
            _hasInstigator = false;
            _instigator.reset();
        }
        _lastInterTime = _clocks.gameTime();
        if (_current) e_onAdShown(*_current);
        _current.reset();
    };
    _mediation.e_onDisplayAdError += [this](const Engine::MediationError& error, EAdType type) {
        if (_current) e_onAdDisplayError(error.message, type, _current->Placement);
    };
    _mediation.e_onAdLoaded += [this](EAdType type, const Engine::MediationAdInfo& info) {
        e_onNewAdLoaded(type);
        _country = info.countryCode;
    };
    _mediation.e_onBannerLoaded += [this](const Engine::MediationAdInfo& info) {
        // The internet flag is the answer of the latest probe, or true if none has finished yet.
        AdInfo banner("banner", EAdType::BANNER, m_hasInternet, "available");
        e_onAdAvailable(banner);
        if (_bannerAllowed) {
            e_onAdStarted(banner);
            e_onAdShown(banner);
        }
        _country = info.countryCode;
    };
    // Set before the event, so a listener that asks Ready() gets true.
    m_ready = true;
    e_onAdsManagerInitialized();
}

// Replaces whatever callback was waiting. _hasInstigator is kept apart because an empty weak_ptr
// and one whose object died both count as expired. A callback passed with an empty instigator is
// therefore dropped when the ad ends.
void AdsManager::SetCallback(Callback callback, Instigator instigator) {
    _pending = std::move(callback);
    _instigator = std::move(instigator);
    // A show without a callback has nobody to answer.
    _hasInstigator = _pending != nullptr;
}

void AdsManager::RunCallback(bool finished) {
    // The callback leaves _pending before it runs, so a later event cannot run it twice, and
    // assigning _pending during the call does not destroy the function being executed.
    auto callback = std::move(_pending);
    _pending = nullptr;
    if (callback) callback(finished);
}

// _current is filled and announced before the mediation is called, so an event raised during that
// call already finds it. Callers pass INTER or REWARDED; any type but INTER ends up in
// ShowRewarded.
void AdsManager::Show(EAdType type, const std::string& placement) {
    _current.emplace(placement, type, true, "available");
    e_onAdAvailable(*_current);
    e_onAdStarted(*_current);
    if (type == EAdType::INTER) _mediation.ShowInter(placement);
    else _mediation.ShowRewarded(placement);
}

AdsManager::EResultCode AdsManager::ShowRewarded(Instigator instigator, Callback callback, const std::string& placement) {
    if (!_instance) {
        Engine::Log::Error(NoManager);
        return EResultCode::ERROR;
    }
    auto& m = *_instance;
    if (m._mediation.IsReady(EAdType::REWARDED)) {
        m.SetCallback(std::move(callback), std::move(instigator));
        m.Show(EAdType::REWARDED, placement);
        return EResultCode::OK;
    }
    // The callback has not been stored at this point, so after NOT_LOADED it is never called.
    m.StartProbe(placement);
    return EResultCode::NOT_LOADED;
}

AdsManager::EResultCode AdsManager::ShowInter(Instigator instigator, Callback callback, const std::string& placement) {
    if (!_instance) {
        Engine::Log::Error(NoManager);
        return EResultCode::ERROR;
    }
    auto& m = *_instance;
    // Cooldown is tested before readiness. ShowInterWithSubstitution relies on this: ON_COOLDOWN
    // ends the attempt, and only NOT_LOADED leads on to a rewarded ad.
    if (!m._icd.IsShowConditionsMet(m._lastInterTime, m.Now())) return EResultCode::ON_COOLDOWN;
    if (!m._mediation.IsReady(EAdType::INTER)) return EResultCode::NOT_LOADED;
    m.SetCallback(std::move(callback), std::move(instigator));
    m.Show(EAdType::INTER, placement);
    return EResultCode::OK;
}

// Skips the cooldown rules, but the ad's end still restarts the cooldown for ordinary
// interstitials.
AdsManager::EResultCode AdsManager::ShowInterForced(Instigator instigator, Callback callback, const std::string& placement) {
    if (!_instance) return EResultCode::ERROR;
    auto& m = *_instance;
    if (!m._mediation.IsReady(EAdType::INTER)) return EResultCode::NOT_LOADED;
    m.SetCallback(std::move(callback), std::move(instigator));
    m.Show(EAdType::INTER, placement);
    return EResultCode::OK;
}

bool AdsManager::ShowRewardedWithSubstitution(Instigator instigator, Callback callback, const std::string& placement) {
    if (instigator.expired()) return false;
    // The callback is copied here because the fallback may still need it. A placement "shop"
    // becomes "shop_i" for the interstitial, so reports can tell the two apart.
    switch (ShowRewarded(instigator, callback, placement)) {
        case EResultCode::OK: return true;
        case EResultCode::NOT_LOADED:
            return ShowInterForced(instigator, std::move(callback), placement + "_i") == EResultCode::OK;
        default: return false;
    }
}

bool AdsManager::ShowInterWithSubstitution(Instigator instigator, Callback callback, const std::string& placement) {
    if (instigator.expired()) return false;
    switch (ShowInter(instigator, callback, placement)) {
        case EResultCode::OK: return true;
        case EResultCode::NOT_LOADED:
            return ShowRewarded(instigator, std::move(callback), placement + "_r") == EResultCode::OK;
        default: return false;
    }
}

bool AdsManager::HasLoadedAd(EAdType type, bool checkConditions) {
    if (!_instance) return false;
    auto& m = *_instance;
    if (type != EAdType::INTER || !checkConditions) return m._mediation.IsReady(type);
    return m._mediation.IsReady(EAdType::INTER) && m._icd.IsShowConditionsMet(m._lastInterTime, m.Now());
}

void AdsManager::ToggleBanner(bool show) {
    if (!_instance) {
        Engine::Log::Error(NoManager);
        return;
    }
    _instance->_mediation.ToggleBanner(show && _instance->_bannerAllowed);
}

bool AdsManager::CanShowBanner() { return _instance && _instance->_bannerAllowed; }

float AdsManager::CooldownLeft() {
    if (!_instance) return -1;
    auto& m = *_instance;
    // Last interstitial at 100, between 60, game time 130 gives 30; at 170 it gives -10. A result
    // below zero can thus also mean an elapsed cooldown, not just a missing instance.
    return static_cast<float>(m._lastInterTime + m._icd.cooldownBetween - m._clocks.gameTime());
}

int AdsManager::GetCooldownBetweenInters() { return _instance ? _instance->_icd.cooldownBetween : 0; }
int AdsManager::GetSessionCooldown() { return _instance ? _instance->_icd.cooldownSession : 0; }

void AdsManager::RestartInterstitialCooldown() {
    if (_instance) _instance->_lastInterTime = _instance->_clocks.gameTime();
}

bool AdsManager::IsCooldownElapsed() const { return _clocks.gameTime() - _lastInterTime > _icd.cooldownBetween; }

// An empty optional keeps the current rules. Otherwise the whole set is replaced, remaining play
// time and tutorial flag included, while _lastInterTime stays as it was.
void AdsManager::UpdateICDData(const std::optional<ICDData>& data) {
    if (!data) return;
    _icd = *data;
    if (m_debugLogsOn) Engine::Log::Message(_icd.ToString());
}

void AdsManager::ValidateICDData() { _icd.generalCooldownPlaytimeRemained = static_cast<float>(_icd.cooldownGeneral); }
void AdsManager::SetTutorialComplete(bool complete) { _icd.tutorialCompleted = complete; }

void AdsManager::OnFocusLost() {
    // Until Initialize has run, _icd holds default values, and saving them would overwrite the
    // stored state.
    if (!m_ready) return;
    // The subtraction is done on a copy because time since start covers the whole run. With 300
    // left, losing focus at 100 saves 200 and at 150 saves 150; changing _icd itself would give 50
    // the second time.
    ICDData copy = _icd;
    const double r = copy.generalCooldownPlaytimeRemained;
    copy.generalCooldownPlaytimeRemained = r > 0 ? static_cast<float>(std::max(0.0, r - _clocks.sinceStart())) : 0.0f;
    AttributorSetup::ICD_SAVED(copy);
}

void AdsManager::StartProbe(const std::string& placement) {
    // The placement is updated even while a probe is running, so its answer is reported for the
    // latest refused request.
    _probePlacement = placement;
    if (_probe) return;  // one at a time
    _probe = _http.Send({Engine::HttpMethod::Head, m_probeAddress, ProbeTimeoutSeconds, ProbeTimeoutSeconds});
}

void AdsManager::Tick() {
    if (!_probe || !_probe->IsDone()) return;
    const auto result = _probe->Result();
    _probe.reset();
    const bool present = result != Engine::HttpResult::ProtocolError && result != Engine::HttpResult::ConnectionError;
    if (!present) {
        Engine::Log::Warning("[Vostrand] Some problem with connection.");
        // The ad that could not be shown is reported as not available.
        AdInfo missing = _current ? *_current : AdInfo(_probePlacement, EAdType::REWARDED, false, "not_available");
        missing.Availability = "not_available";
        missing.HasInternet = false;
        // Only an existing ad is overwritten. Filling an empty _current would make the finish and
        // dismissal handlers report an ad that was never shown.
        if (_current) _current = missing;
        e_onAdAvailable(missing);
    }
    // Set after the event: a listener that calls HasInternet() during it still gets the previous
    // answer, while the AdInfo already carries the new one.
    m_hasInternet = present;
}

}  // namespace TQ::SDK

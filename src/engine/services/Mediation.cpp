/*
 * Plays an ads service from a script: requests set flags, counters and due times, and Update later
 * turns them into callbacks. An ad goes from Idle through Loading and Ready to Showing and back,
 * reading the clock, the script and the load counts from the LocalMediation that made it. That
 * owner must outlive its ads, because they hold a plain pointer to it.
 */
#include "engine/services/Mediation.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {
namespace {

const char* FormatName(MediationFormat f) {
    switch (f) {
        case MediationFormat::Interstitial: return "INTER";
        case MediationFormat::Rewarded: return "REWARDED";
        default: return "BANNER";
    }
}

// The index is capped at the last entry: with "fail", "fill", load 0 fails and every later one
// fills.
std::string Outcome(const std::vector<std::string>& list, int index) {
    if (list.empty()) return "fill";
    return list[std::min<std::size_t>(index, list.size() - 1)];
}

}  // namespace

MediationAd::MediationAd(LocalMediation& owner, MediationFormat format, std::string unitId)
    : _owner(&owner), _format(format) {
    _info.adUnitId = std::move(unitId);
    _info.format = FormatName(format);
}

void MediationAd::Load() {
    // A Ready ad may be loaded again, but it stops being ready until the new answer arrives.
    if (_state == State::Loading || _state == State::Showing) return;
    _state = State::Loading;
    _due = _owner->_now + std::max(0.0, _owner->_script.loadDelaySeconds);
}

void MediationAd::Show(const std::string& placement) {
    if (_state != State::Ready) return;
    _info.placement = placement;
    _state = State::Showing;
    _displayPending = true;
    _rewardPaid = false;
    _closePending = false;
}

void MediationAd::Close() {
    if (_state == State::Showing) _closePending = true;
}

double MediationAd::Remaining() const {
    // Until the display is answered, _shownAt is not set for this showing, so the full watch time
    // is given.
    if (_state != State::Showing || _displayPending) return _owner->_script.watchSeconds;
    return std::max(0.0, _owner->_script.watchSeconds - (_owner->_now - _shownAt));
}

void MediationAd::Update(double now) {
    const auto& script = _owner->_script;
    if (_state == State::Loading && now >= _due) {
        const bool banner = _format == MediationFormat::Banner;
        // Ads of one format share a count, so two rewarded ads draw successive entries.
        // Interstitial and rewarded ads read the same list, each format from its own start.
        const std::string outcome =
            Outcome(banner ? script.bannerLoads : script.loads, _owner->_loadCounts[static_cast<int>(_format)]++);
        if (outcome == "fill") {
            _state = State::Ready;
            _info.revenue = script.revenue;
            _info.countryCode = script.countryCode;
            if (onLoaded) onLoaded(_info);
            // A banner counts its impression on loading, if visible, since it needs no Show.
            if (banner && _visible && _owner->onImpression) _owner->onImpression(_info);
        } else {
            _state = State::Idle;
            MediationError error{outcome == "nofill" ? 204 : -1, outcome == "nofill" ? "No fill" : "Load failed"};
            if (onLoadFailed) onLoadFailed(error, _info);
        }
        return;
    }
    if (_state != State::Showing) return;
    if (_displayPending) {
        _displayPending = false;
        if (script.displayFails) {
            _state = State::Idle;
            if (onDisplayFailed) onDisplayFailed({-2, "Display failed"}, _info);
            return;
        }
        _shownAt = now;
        if (onDisplayed) onDisplayed(_info);
        if (_owner->onImpression) _owner->onImpression(_info);
        return;
    }
    const double watched = now - _shownAt;
    // Tested before closing, so an ad that closes itself exactly at the end of its watch time
    // still pays first. A close already requested blocks the reward.
    if (_format == MediationFormat::Rewarded && !_rewardPaid && !_closePending && watched >= script.watchSeconds) {
        _rewardPaid = true;
        if (onRewarded) onRewarded(_info);
    }
    // With a watch time of 5 and an auto-close of 2, the ad closes once 7 seconds have passed.
    const bool autoClose = script.autoCloseSeconds >= 0 && watched >= script.watchSeconds + script.autoCloseSeconds;
    if (_closePending || autoClose) {
        // Set before the callback, so onClosed can call Load at once.
        _state = State::Idle;
        _closePending = false;
        if (onClosed) onClosed(_info);
    }
}

void LocalMediation::Initialize(const std::string& appKey) {
    ++_initAttempts;
    ++_initPending;
    Log::Message("LocalMediation: start with an application key of {} characters", appKey.size());
}

std::shared_ptr<MediationAd> LocalMediation::CreateAd(MediationFormat format, const std::string& unitId) {
    std::shared_ptr<MediationAd> ad(new MediationAd(*this, format, unitId));
    _ads.push_back(ad);
    return ad;
}

void LocalMediation::DestroyAd(const std::shared_ptr<MediationAd>& ad) {
    // Drops only this list's reference; a caller's pointer stays valid, but the ad gets no further
    // updates after the current pass.
    _ads.erase(std::remove(_ads.begin(), _ads.end(), ad), _ads.end());
}

void LocalMediation::SetAdapterDebugging(bool on) { Log::Message("LocalMediation: adapter debugging {}", on ? "on" : "off"); }
void LocalMediation::ValidateIntegration() { Log::Message("LocalMediation: integration valid"); }
void LocalMediation::SetMetaData(const std::string& key, const std::string& value) {
    Log::Message("LocalMediation: metadata {} = {}", key, value);
}
void LocalMediation::SetHasUserConsent(bool consent) { _consent = consent; }
void LocalMediation::SetPaused(bool paused) { Log::Message("LocalMediation: {}", paused ? "paused" : "resumed"); }

void LocalMediation::Update(double now) {
    _now = now;
    while (_initPending > 0) {
        --_initPending;
        // Numbers the waiting starts oldest first: three calls leave 3 attempts, and pending falls
        // through 2, 1, 0 to give 1, 2, 3. With initFailures at 2, the third succeeds.
        const int attempt = _initAttempts - _initPending;
        if (attempt <= _script.initFailures) {
            if (onInitFailed) onInitFailed({-1000, "Scripted start failure " + std::to_string(attempt)});
        } else {
            _initialized = true;
            if (onInitSucceeded) onInitSucceeded();
        }
    }
    // Handlers may create or destroy ads.
    auto ads = _ads;
    // The copied pointers keep a destroyed ad alive through this pass, and an ad created during it
    // is first updated in the next.
    for (auto& ad : ads) ad->Update(now);
}

}  // namespace Engine

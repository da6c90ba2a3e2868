/*
 * Turns the stored first launch time into one JSON answer. Start settles the install time and the
 * due moment (now 10 with delay 2 gives 12); Update, called repeatedly, delivers once that moment
 * is reached.
 */
#include "engine/services/LocalAttribution.h"

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"

namespace Engine {

void LocalAttribution::Start(double now, Receiver receiver) {
    if (_started) return;
    _started = true;
    _receiver = std::move(receiver);
    _due = now + _delay;
    auto stored = ParseIso8601(PlatformStore::GetString(FirstLaunchKey));
    _firstLaunch = !stored;
    if (stored) {
        _installTime = *stored;
    } else {
        _installTime = Clock::UtcNow();
        PlatformStore::SetString(FirstLaunchKey, ToIso8601(_installTime));
    }
}

void LocalAttribution::Update(double now) {
    if (!_started || _delivered || now < _due) return;
    // Set before the receiver runs, so an Update from inside it delivers nothing again.
    _delivered = true;
    nlohmann::ordered_json data;
    data["is_first_launch"] = _firstLaunch;
    data["install_time"] = ToIso8601(_installTime);
    data["media_source"] = _mediaSource;
    if (!_campaign.empty()) data["campaign"] = _campaign;
    if (_receiver) _receiver(data.dump());
}

}  // namespace Engine

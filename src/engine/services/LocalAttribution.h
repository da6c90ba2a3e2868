#pragma once
// The install-attribution service, local: once per launch, a set delay after Start, it
// delivers the conversion data (campaign and media source from the deployment values,
// install time = the first launch, "is_first_launch" true only at that launch). The first
// launch's time is kept in the platform store, so a save reset keeps it.
#include <functional>
#include <string>

#include "engine/core/Clock.h"

namespace Engine {

class LocalAttribution {
public:
    static constexpr const char* FirstLaunchKey = "first_launch_time";
    using Receiver = std::function<void(const std::string& conversionData)>;

    LocalAttribution(std::string campaign, std::string mediaSource, double delaySeconds = 2)
        : _campaign(std::move(campaign)), _mediaSource(std::move(mediaSource)), _delay(delaySeconds) {}

    // Marks the first launch (when none is stored) and starts the delay; now is unscaled time.
    void Start(double now, Receiver receiver);
    void Update(double now);
    bool Delivered() const { return _delivered; }

private:
    std::string _campaign, _mediaSource;
    double _delay;
    double _due = 0;
    bool _started = false, _delivered = false, _firstLaunch = false;
    TimePoint _installTime{};
    Receiver _receiver;
};

}  // namespace Engine

/*
 * Counts frame time down to a periodic probe and turns its answers into a single event per outage.
 */
#include "services/Startup/InternetConnectivityChecker.h"

#include "engine/scene/Runtime.h"

namespace TQ::SDK {

InternetConnectivityChecker::InternetConnectivityChecker(Probe probe) : _probe(std::move(probe)) {
    if (!_probe)
        _probe = [] {
            // With no runtime to ask, the network counts as reachable, so no loss is raised.
            auto* runtime = Engine::Runtime::Current();
            return !runtime || runtime->Platform().NetworkReachable();
        };
    _instance = this;
}

InternetConnectivityChecker::~InternetConnectivityChecker() {
    if (_instance == this) _instance = nullptr;
}

void InternetConnectivityChecker::Update(double deltaSeconds) {
    _timer -= deltaSeconds;
    if (_timer > 0) return;
    // Reset, not accumulated: a 5 second frame causes one check, not five.
    _timer = 1;
    if (CheckInternetConnection()) {
        _lost = false;
    } else if (!_lost) {
        // Set before the event so that listeners already see ConnectionLost() as true.
        _lost = true;
        OnInternetConnectionLost();
    }
}

}  // namespace TQ::SDK

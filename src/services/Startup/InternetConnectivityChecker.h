#pragma once
// Watches network reachability once a second: OnInternetConnectionLost is raised once when
// it goes, again only after it came back. An outage between two checks goes unseen.
#include <functional>

#include "engine/core/Event.h"

namespace TQ::SDK {

class InternetConnectivityChecker {
public:
    // Reachability; the default asks the running runtime's platform services.
    using Probe = std::function<bool()>;

    explicit InternetConnectivityChecker(Probe probe = {});
    ~InternetConnectivityChecker();
    InternetConnectivityChecker(const InternetConnectivityChecker&) = delete;
    InternetConnectivityChecker& operator=(const InternetConnectivityChecker&) = delete;

    static InternetConnectivityChecker* Instance() { return _instance; }

    bool CheckInternetConnection() const { return _probe(); }
    // Once a frame with the frame's time.
    void Update(double deltaSeconds);
    bool ConnectionLost() const { return _lost; }

    Engine::Event<> OnInternetConnectionLost;

private:
    static inline InternetConnectivityChecker* _instance = nullptr;
    Probe _probe;
    double _timer = 1;
    bool _lost = false;
};

}  // namespace TQ::SDK

#pragma once
// A component off the gameplay event bus that reports analytics events: it raises a gameplay
// code with its values, and whatever maps codes to the analytics back-end listens.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

namespace TQ::Analytics {

class IAnalyticEventsTracker {
public:
    using AnalyticEvent = Engine::Event<const std::string&, const std::vector<Engine::Json>&>;

    virtual ~IAnalyticEventsTracker() = default;
    // Raised with the gameplay code and its values in order.
    virtual AnalyticEvent& OnAnaliticsEventSendingRequested() = 0;
};

}  // namespace TQ::Analytics

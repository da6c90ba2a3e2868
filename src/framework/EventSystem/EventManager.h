#pragma once
// Class-wide hub for typed world events: logs each one and hands it to every handler.
#include "engine/core/Event.h"
#include "framework/EventSystem/EventData.h"

namespace TQ::Gameplay::EventSystem {

class EventManager {
public:
    static constexpr bool Logging = true;

    // Handlers run synchronously inside RaiseEvent, in subscription order.
    static inline Engine::Event<EventData&> OnNewEvent;

    static void RaiseEvent(EventData& eventData);
    static void RaiseEvent(EventData&& eventData) { RaiseEvent(eventData); }
};

}  // namespace TQ::Gameplay::EventSystem

#pragma once
// Hub for typed world events: logs each one and hands it to every handler. The scene's
// system registry holds one (SystemHandler::Events).
#include "engine/core/Event.h"
#include "framework/EventSystem/EventData.h"

namespace TQ::Gameplay::EventSystem {

class EventManager {
public:
    static constexpr bool Logging = true;

    // Handlers run synchronously inside RaiseEvent, in subscription order.
    Engine::Event<EventData&> OnNewEvent;

    void RaiseEvent(EventData& eventData);
    void RaiseEvent(EventData&& eventData) { RaiseEvent(eventData); }
};

}  // namespace TQ::Gameplay::EventSystem

/*
 * Logs an event's type, then passes the same object by reference, so handlers can see earlier
 * handlers' changes.
 */
#include "framework/EventSystem/EventManager.h"

#include "engine/core/Log.h"

namespace TQ::Gameplay::EventSystem {

void EventManager::RaiseEvent(EventData& eventData) {
    if constexpr (Logging) Engine::Log::Message("New event raised! {}", EventTypeName(eventData.Type()));
    OnNewEvent.Invoke(eventData);
}

}  // namespace TQ::Gameplay::EventSystem

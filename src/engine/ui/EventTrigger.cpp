#include "engine/ui/EventTrigger.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Engine::EventTrigger, "Engine.EventTrigger", Engine::Component);

namespace Engine {

EventTrigger::Entry& EventTrigger::Add(TriggerType type) {
    triggers.push_back(Entry{type, {}});
    return triggers.back();
}

void EventTrigger::Raise(TriggerType type, const PointerEventData& e) {
    // By index and on a copy, so a listener may add entries.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        auto callback = triggers[i].callback;
        callback.Invoke(e);
    }
}

}  // namespace Engine

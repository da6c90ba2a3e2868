#pragma once
// Press-and-release (and other pointer) callbacks on any object: a list of entries, each an
// event kind and the listeners for it. Entries accumulate; every entry of the kind runs.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

enum class TriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        TriggerType eventID = TriggerType::PointerDown;
        Event<const PointerEventData&> callback;
    };

    EventTrigger() = default;

    std::vector<Entry> triggers;

    // Adds an entry and returns it for its listeners.
    Entry& Add(TriggerType type);

    void OnPointerDown(const PointerEventData& e) override { Raise(TriggerType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Raise(TriggerType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Raise(TriggerType::PointerClick, e); }
    void OnPointerEnter(const PointerEventData& e) override { Raise(TriggerType::PointerEnter, e); }
    void OnPointerExit(const PointerEventData& e) override { Raise(TriggerType::PointerExit, e); }
    void OnBeginDrag(const PointerEventData& e) override { Raise(TriggerType::BeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Raise(TriggerType::Drag, e); }
    void OnEndDrag(const PointerEventData& e) override { Raise(TriggerType::EndDrag, e); }

private:
    void Raise(TriggerType type, const PointerEventData& e);
};

}  // namespace Engine

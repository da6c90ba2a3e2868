#pragma once
// A push button. onClick listeners accumulate and run in the order added. A click by a
// pointer runs them only while the button is active and interactable; onClick.Invoke()
// from code always runs them.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    Event<> onClick;

    // What a pointer click does: the listeners, when active and interactable.
    void Press();
    void OnPointerClick(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace Engine

/*
 * Registers the keyed view classes and implements their object name lookup and button forwarding.
 * ButtonWidget keeps no listeners itself; it looks up the Button on each call and adds to its
 * click event.
 */
#include "framework/UI/Base/BaseUIElement.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/UI/Base/ButtonWidget.h"

namespace TQ::UI {

ENGINE_TYPE(TQ::UI::IUIElementKey, "TQ.UI.IUIElementKey");
ENGINE_TYPE(TQ::UI::BaseUIElement, "TQ.UI.BaseUIElement", Engine::Component, TQ::UI::IUIElementKey);
ENGINE_TYPE(TQ::UI::ButtonWidget, "TQ.UI.ButtonWidget", TQ::UI::BaseUIElement);

void BaseUIElement::Reflect(Engine::TypeBuilder<BaseUIElement>& t) { t.Field("_elementName", &BaseUIElement::_elementName); }

const std::string& BaseUIElement::ObjectName() const {
    // A static empty string gives the returned reference something lasting to point at when there
    // is no scene object.
    static const std::string none;
    return gameObject() ? gameObject()->Name() : none;
}

Engine::Button* ButtonWidget::Button() const { return GetComponent<Engine::Button>(); }

void ButtonWidget::AddListener(std::function<void()> callback) {
    // Calling an empty std::function throws, so one is not passed on to the click event.
    if (!callback) return;
    if (auto* button = Button()) button->onClick.Add(std::move(callback));
    else Engine::Log::Error("ButtonWidget {} has no Button", ObjectName());
}

}  // namespace TQ::UI

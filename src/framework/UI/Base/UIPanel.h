#pragma once
// Base of every screen and pop-up. Show switches the panel on and then raises OnMenuActive
// with the panel's key and true; Hide switches it off and raises it with false.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "framework/UI/Base/IUIElementType.h"

namespace TQ::UI {

class UIPanel : public Engine::Component, public IUIElementType {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The object that is the visible panel; the component's own by default.
    virtual Engine::GameObject* Panel() const { return gameObject(); }

    // Key, shown, the panel.
    Engine::Event<const std::string&, bool, UIPanel*> OnMenuActive;

protected:
    UIPanel() = default;
    // Switches Panel() and announces the change under the key.
    void SetShown(const std::string& key, bool shown);
};

}  // namespace TQ::UI

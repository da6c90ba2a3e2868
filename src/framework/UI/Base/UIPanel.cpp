/*
 * Switches a panel's visible object and announces the change, and registers the UI base types with
 * their parents.
 */
#include "framework/UI/Base/UIPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "framework/UI/Base/HandUI.h"

namespace TQ::UI {

ENGINE_TYPE(TQ::UI::IUIElementType, "TQ.UI.IUIElementType");
ENGINE_TYPE(TQ::UI::UIPanel, "TQ.UI.UIPanel", Engine::Component, TQ::UI::IUIElementType);
ENGINE_TYPE(TQ::UI::HandUI, "TQ.UI.HandUI", Engine::Component, TQ::UI::IUIElementType);

void UIPanel::SetShown(const std::string& key, bool shown) {
    // A null Panel() skips the switch alone; OnMenuActive is still raised below.
    if (auto* panel = Panel()) panel->SetActive(shown);
    OnMenuActive(key, shown, this);
}

}  // namespace TQ::UI

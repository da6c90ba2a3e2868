/*
 * Shows or hides the panel by switching the active state of the game object it sits on.
 */
#include "screens/GameMode/PlanModePanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"

namespace TQ::UI {

void PlanModePanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::PlanModePanel, "TQ.UI.PlanModePanel", Engine::Component, TQ::UI::IUIElementType);

/*
 * Shows and hides one panel by its key through SetShown, with no state of its own.
 */
#include "screens/Rewards/RewardLoadingPanel.h"

#include "engine/core/TypeReflection.h"

namespace TQ::UI {

void RewardLoadingPanel::Show() { SetShown(PanelKey, true); }

void RewardLoadingPanel::Hide() { SetShown(PanelKey, false); }

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::RewardLoadingPanel, "TQ.UI.RewardLoadingPanel", TQ::UI::UIPanel);

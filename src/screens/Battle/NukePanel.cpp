/*
 * Switches the launch confirmation on and off and exposes its buttons, leaving their listeners to
 * the callers. Enabling the object runs OnEnable, which settles whether the cancel button appears,
 * so DisableReturnButton must be called before SetShown(true).
 */
#include "screens/Battle/NukePanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

bool NukePanel::IsShown() const { return gameObject()->ActiveSelf(); }

Engine::Button* NukePanel::ApproveButton() const { return _approveButton.Get(); }

Engine::Button* NukePanel::CancelButton() const { return _cancelButton.Get(); }

void NukePanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

void NukePanel::SetRegionPowerText(const std::string& power) {
    if (auto* label = _regionPower.Get()) label->SetText(power + PowerIcon);
}

void NukePanel::OnEnable() {
    // Sets the button either way, so an opening after a disabled one brings it back. The request
    // is cleared below even when there is no cancel button.
    if (auto* button = _cancelButton.Get()) button->gameObject()->SetActive(!_disableReturnButton);
    _disableReturnButton = false;
}

void NukePanel::Reflect(Engine::TypeBuilder<NukePanel>& t) {
    t.Field("_cancelButton", &NukePanel::_cancelButton)
        .Field("_approveButton", &NukePanel::_approveButton)
        .Field("_regionPower", &NukePanel::_regionPower)
        .Field("_disableReturnButton", &NukePanel::_disableReturnButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::NukePanel, "TQ.UI.NukePanel", Engine::Component, TQ::UI::IUIElementType);

#pragma once
// What both region upgrade panels (economy and factory) offer the controllers. The
// controllers find the panels in the active UI container by type.
#include <functional>
#include <vector>

#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/UpgradeData.h"

namespace TQ::Gameplay::Services {

class IRegionUpgradePanel : public TQ::UI::IUIElementType {
public:
    // Wires the panel's own buttons; the reset-type button asks through the confirmation
    // dialog and hands the answer to the registered reset callback. Every call wires once more.
    virtual void Initialize() = 0;
    // Row i shows items[i]; rows beyond the items are hidden.
    virtual void SetItems(const std::vector<UpgradeData>& items, float unitMultiplier) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Replaces the previous callback; it gets the dialog's answer.
    virtual void RegisterResetTypeCallback(std::function<void(bool)> callback) = 0;
    // Shows or hides the reset-type button.
    virtual void SetResetAbility(bool canReset) = 0;
};

}  // namespace TQ::Gameplay::Services

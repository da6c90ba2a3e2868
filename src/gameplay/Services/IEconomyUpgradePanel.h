#pragma once
// The upgrade panel of an economic region (EconomyUpgradePanel).
#include <string>

#include "gameplay/Services/IRegionUpgradePanel.h"
#include "gameplay/Services/IUpgradeItem.h"

namespace TQ::Gameplay::Services {

class IEconomyUpgradePanel : public IRegionUpgradePanel {
public:
    // Click listener of the income boost button.
    virtual void RegisterIncomeBoostCallback(std::function<void()> callback) = 0;
    // The boost button while interactable, else the timer with the time text.
    virtual void UpdateIncomeBoostButton(const std::string& time, bool interactable) = 0;
    // The region's income line.
    virtual void UpdateRegionIncome(const std::string& income) = 0;
    // The row at index, row 0 beyond the rows; the type is not used.
    virtual IUpgradeItem* GetItem(const std::string& type, int index) = 0;
};

}  // namespace TQ::Gameplay::Services

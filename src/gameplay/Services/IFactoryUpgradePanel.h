#pragma once
// The upgrade panel of a factory region (FactoryUpgradePanel).
#include <string>

#include "gameplay/Services/IRegionUpgradePanel.h"
#include "gameplay/Services/IUpgradeItem.h"

namespace TQ::Gameplay::Services {

class IFactoryUpgradePanel : public IRegionUpgradePanel {
public:
    // Click listener of the army boost button.
    virtual void RegisterBoostCallback(std::function<void()> callback) = 0;
    // The boost button while interactable, else the timer with the time text.
    virtual void UpdateBoostButton(const std::string& time, bool interactable) = 0;
    // Power bar at current / maximum and "current/maximum" without decimals; a maximum of
    // 0 shows "0" and a full bar.
    virtual void UpdatePower(float current, float maximum) = 0;
    // The send-army button is interactable.
    virtual void SetAttackAvailable(bool available) = 0;
    // Click listener of the send-army button.
    virtual void RegisterSendArmyButton(std::function<void()> callback) = 0;
    // The row at index, row 0 beyond the rows; the type is not used.
    virtual IUpgradeItem* GetItem(const std::string& type, int index) = 0;
};

}  // namespace TQ::Gameplay::Services

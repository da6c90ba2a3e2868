#pragma once
// The income boost: for a rewarded ad ("boost_income") the income is multiplied by
// _incomeMultiplier for the cool-down time. Its button is the economy panel's boost
// button; saved under "IncomeBooster".
#include "gameplay/Controllers/Economy/Booster.h"

namespace TQ::Gameplay::Services {
class IEconomyUpgradePanel;
}

namespace TQ::Gameplay::Controllers {

class IncomeHandler;

class IncomeBooster : public Booster {
public:
    // The boost button's action.
    void BoostIncome() { AskForBoost(); }

    static void Reflect(Engine::TypeBuilder<IncomeBooster>& t);

protected:
    float Factor() const override { return _incomeMultiplier; }
    std::string SaveKey() const override { return "IncomeBooster"; }
    const char* Placement() const override { return "boost_income"; }
    void Connect(EntitySystem& system, SystemHandler* systems) override;
    void ApplyFactor(float factor) override;
    void RefreshButton(const std::string& time, bool interactable) override;
    Engine::Component* PanelComponent() const override;

private:
    float _incomeMultiplier = 4.0f;
    IncomeHandler* _incomeHandler = nullptr;
    TQ::Gameplay::Services::IEconomyUpgradePanel* _economyUpgradePanel = nullptr;
};

}  // namespace TQ::Gameplay::Controllers

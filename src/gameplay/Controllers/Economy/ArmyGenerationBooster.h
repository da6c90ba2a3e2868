#pragma once
// The army boost: for a rewarded ad ("army_boost") the factory regions grow
// _armyGenerationMultiplier units per tick instead of one, for the cool-down time.
// Its button is the factory panel's boost button; saved under "ArmyGenerationBooster".
#include "gameplay/Controllers/Economy/Booster.h"

namespace TQ::Gameplay::Services {
class IFactoryUpgradePanel;
}

namespace TQ::Gameplay::Controllers {

class RegionArmyHandler;

class ArmyGenerationBooster : public Booster {
public:
    // The boost button's action.
    void BoostGeneration() { AskForBoost(); }

    static void Reflect(Engine::TypeBuilder<ArmyGenerationBooster>& t);

protected:
    float Factor() const override { return _armyGenerationMultiplier; }
    std::string SaveKey() const override { return "ArmyGenerationBooster"; }
    const char* Placement() const override { return "army_boost"; }
    void Connect(EntitySystem& system, SystemHandler* systems) override;
    void ApplyFactor(float factor) override;
    void RefreshButton(const std::string& time, bool interactable) override;
    Engine::Component* PanelComponent() const override;

private:
    float _armyGenerationMultiplier = 4.0f;
    RegionArmyHandler* _regionArmyHandler = nullptr;
    TQ::Gameplay::Services::IFactoryUpgradePanel* _factoryUpgradePanel = nullptr;
};

}  // namespace TQ::Gameplay::Controllers

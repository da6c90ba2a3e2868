#pragma once
// The upgrade panel of an economic region: the region's income per second, one row per
// building, the income boost button with its timer, and the reset-type button behind the
// confirmation dialog. Shown and hidden by switching its object; it raises no menu event.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"

namespace Engine {
class Button;
class GameObject;
class Label;
}  // namespace Engine

namespace TQ::UI {

class ConfirmationPanel;
class EconomyUpgradeItem;

class EconomyUpgradePanel : public Engine::Component, public TQ::Gameplay::Services::IEconomyUpgradePanel {
public:
    using UpgradeData = TQ::Gameplay::Services::UpgradeData;

    EconomyUpgradePanel() = default;

    // IRegionUpgradePanel
    void Initialize() override;
    void SetItems(const std::vector<UpgradeData>& items, float unitMultiplier) override;
    void Show() override;
    void Hide() override;
    void RegisterResetTypeCallback(std::function<void(bool)> callback) override;
    void SetResetAbility(bool canReset) override;

    // IEconomyUpgradePanel
    void RegisterIncomeBoostCallback(std::function<void()> callback) override;
    void UpdateIncomeBoostButton(const std::string& time, bool interactable) override;
    void UpdateRegionIncome(const std::string& income) override;
    TQ::Gameplay::Services::IUpgradeItem* GetItem(const std::string& type, int index) override;

    // Queries
    size_t RowCount() const { return economicsItems.size(); }
    EconomyUpgradeItem* Row(size_t index) const;
    bool HasResetTypeCallback() const { return static_cast<bool>(_resetTypeCallback); }
    // What the reset-type button does: asks, and hands the answer to the callback.
    void AskResetType();

    static void Reflect(Engine::TypeBuilder<EconomyUpgradePanel>& t);

private:
    Engine::Ref<Engine::Label> _regionIncomeText;
    std::vector<Engine::Ref<EconomyUpgradeItem>> economicsItems;
    Engine::Ref<ConfirmationPanel> _confirmationPanel;
    Engine::Ref<Engine::Button> _resetTypeButton;
    Engine::Ref<Engine::GameObject> _boostTimer;
    Engine::Ref<Engine::Button> _incomeBoostButton;
    Engine::Ref<Engine::Label> _incomeBoostTimeText;
    std::function<void(bool)> _resetTypeCallback;
};

}  // namespace TQ::UI

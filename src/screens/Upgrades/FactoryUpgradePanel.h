#pragma once
// The upgrade panel of a factory region: the troop power against the capacity, one row per
// factory, the army boost button with its timer, the send-army button, a show-more toggle
// (the animator's "Showing", kept over hiding and showing), a marker that no attack can
// start at once, and the reset-type button behind the confirmation dialog. Shown and hidden
// by switching its object; it raises no menu event.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class ConfirmationPanel;
class FactoryUpgradeItem;

class FactoryUpgradePanel : public Engine::Component, public TQ::Gameplay::Services::IFactoryUpgradePanel {
public:
    using UpgradeData = TQ::Gameplay::Services::UpgradeData;
    static constexpr const char* ShowingParameter = "Showing";

    FactoryUpgradePanel() = default;

    // IRegionUpgradePanel
    void Initialize() override;
    void SetItems(const std::vector<UpgradeData>& items, float unitMultiplier) override;
    void Show() override;
    void Hide() override;
    void RegisterResetTypeCallback(std::function<void(bool)> callback) override;
    void SetResetAbility(bool canReset) override;

    // IFactoryUpgradePanel
    void RegisterBoostCallback(std::function<void()> callback) override;
    void UpdateBoostButton(const std::string& time, bool interactable) override;
    // "120/300" and the bar at 0.4; a maximum of 0 shows "0" and a full bar.
    void UpdatePower(float current, float maximum) override;
    void SetAttackAvailable(bool available) override;
    void RegisterSendArmyButton(std::function<void()> callback) override;
    TQ::Gameplay::Services::IUpgradeItem* GetItem(const std::string& type, int index) override;

    void SetNoImmediateVisibility(bool visible);
    // The show-more button: expands or collapses.
    void ShowMore();

    // Queries
    bool IsShowing() const { return _isShowing; }
    size_t RowCount() const { return _militaryItems.size(); }
    FactoryUpgradeItem* Row(size_t index) const;
    bool HasResetTypeCallback() const { return static_cast<bool>(_resetTypeCallback); }
    void AskResetType();

    static void Reflect(Engine::TypeBuilder<FactoryUpgradePanel>& t);

private:
    void ApplyShowing();

    Engine::Ref<Engine::GameObject> _sliderParent;
    Engine::Ref<Engine::Image> _powerSlider;
    Engine::Ref<Engine::Label> _powerText;
    std::vector<Engine::Ref<FactoryUpgradeItem>> _militaryItems;
    Engine::Ref<Engine::Button> _showMoreButton;
    Engine::Ref<Engine::Button> _sendArmyButton;
    Engine::Ref<Engine::GameObject> _noImmediateObject;
    Engine::Ref<ConfirmationPanel> _confirmationPanel;
    Engine::Ref<Engine::Button> _resetTypeButton;
    Engine::Ref<Engine::Button> _boostButton;
    Engine::Ref<Engine::GameObject> _timerObject;
    Engine::Ref<Engine::Label> _timerText;
    std::function<void(bool)> _resetTypeCallback;
    bool _isShowing = false;
    // Carries "Showing"; the panel's own animator when not set.
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace TQ::UI

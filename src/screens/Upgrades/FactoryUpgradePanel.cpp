/*
 * Drives a factory region's panel: rows, power bar, boost button, send-army button and an
 * expandable section. Callers push state in through the setters, and clicks go back out through
 * registered callbacks. The expanded state lives in _isShowing; ShowMore flips it and ApplyShowing
 * copies it to the animator, which Show repeats after switching the object on. SetItems hands each
 * model to the row at the same position.
 */
#include "screens/Upgrades/FactoryUpgradePanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"
#include "screens/Upgrades/FactoryUpgradeItem.h"
#include "screens/Upgrades/ResetTypeDialog.h"

namespace TQ::UI {

// Meant to run once per panel. A second call would add a second show-more listener, and the two
// flips of one click would cancel each other out.
void FactoryUpgradePanel::Initialize() {
    Engine::WeakRef<FactoryUpgradePanel> self(this);
    if (auto* button = _showMoreButton.Get())
        button->onClick.Add([self] { if (auto* panel = self.Get()) panel->ShowMore(); });
    if (auto* button = _resetTypeButton.Get())
        button->onClick.Add([self] { if (auto* panel = self.Get()) panel->AskResetType(); });
}

// Passes the callback held at the time of the click, so registering it after Initialize works.
void FactoryUpgradePanel::AskResetType() { ResetTypeDialog::Ask(*this, _confirmationPanel.Get(), _resetTypeCallback); }

FactoryUpgradeItem* FactoryUpgradePanel::Row(size_t index) const {
    return index < _militaryItems.size() ? _militaryItems[index].Get() : nullptr;
}

// Models and rows are matched by position. With 3 rows and 2 items, row 2 is hidden; items beyond
// the last row are ignored. A row reference that is not set is skipped, and its item is not moved
// to another row.
void FactoryUpgradePanel::SetItems(const std::vector<UpgradeData>& items, float unitMultiplier) {
    for (size_t i = 0; i < _militaryItems.size(); ++i) {
        FactoryUpgradeItem* row = _militaryItems[i].Get();
        if (!row) continue;
        if (i < items.size()) {
            row->gameObject()->SetActive(true);
            row->UpdateInfo(items[i], unitMultiplier);
        } else {
            row->gameObject()->SetActive(false);
        }
    }
}

// With neither a set animator nor one on the panel's own object, only the flag keeps the state.
void FactoryUpgradePanel::ApplyShowing() {
    Engine::Animator* animator = _animator.Get();
    if (!animator) animator = GetComponent<Engine::Animator>();
    if (animator) animator->SetBool(ShowingParameter, _isShowing);
}

void FactoryUpgradePanel::Show() {
    gameObject()->SetActive(true);
    // The flag is sent again on every show, so the animator follows _isShowing whatever happened
    // while the panel was hidden.
    ApplyShowing();
}

void FactoryUpgradePanel::Hide() { gameObject()->SetActive(false); }

void FactoryUpgradePanel::ShowMore() {
    _isShowing = !_isShowing;
    ApplyShowing();
}

void FactoryUpgradePanel::RegisterResetTypeCallback(std::function<void(bool)> callback) { _resetTypeCallback = std::move(callback); }

void FactoryUpgradePanel::SetResetAbility(bool canReset) {
    if (auto* button = _resetTypeButton.Get()) button->gameObject()->SetActive(canReset);
}

// Adds to the earlier callbacks rather than replacing them, so registering twice runs both on a
// click.
void FactoryUpgradePanel::RegisterBoostCallback(std::function<void()> callback) {
    if (auto* button = _boostButton.Get())
        button->onClick.Add([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void FactoryUpgradePanel::UpdateBoostButton(const std::string& time, bool interactable) {
    // The button is hidden, not just disabled, while the timer shows, and the other way round.
    if (auto* button = _boostButton.Get()) button->gameObject()->SetActive(interactable);
    if (auto* timer = _timerObject.Get()) timer->SetActive(!interactable);
    if (auto* label = _timerText.Get()) label->SetText(time);
}

void FactoryUpgradePanel::UpdatePower(float current, float maximum) {
    Engine::Image* fill = _powerSlider.Get();
    Engine::Label* label = _powerText.Get();
    // Guards the division below. A current above the maximum is not clamped here: 450 of 300
    // passes 1.5 to the fill.
    if (maximum != 0) {
        // Only this branch touches the slider's parent; a maximum of 0 leaves its visibility as it
        // was.
        if (auto* parent = _sliderParent.Get()) parent->SetActive(true);
        if (fill) fill->SetFillAmount(current / maximum);
        if (label) label->SetText(Engine::Format::Number(current, "0") + "/" + Engine::Format::Number(maximum, "0"));
    } else {
        if (label) label->SetText("0");
        if (fill) fill->SetFillAmount(1);
    }
}

void FactoryUpgradePanel::SetAttackAvailable(bool available) {
    // Availability only changes whether the button can be pressed; it stays visible.
    if (auto* button = _sendArmyButton.Get()) button->SetInteractable(available);
}

void FactoryUpgradePanel::RegisterSendArmyButton(std::function<void()> callback) {
    if (auto* button = _sendArmyButton.Get())
        button->onClick.Add([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void FactoryUpgradePanel::SetNoImmediateVisibility(bool visible) {
    if (auto* marker = _noImmediateObject.Get()) marker->SetActive(visible);
}

TQ::Gameplay::Services::IUpgradeItem* FactoryUpgradePanel::GetItem(const std::string&, int index) {
    // Any index outside the rows means row 0, and the type is not used. The result is still null
    // when there are no rows or the row's reference is not set.
    if (index < 0 || static_cast<size_t>(index) >= _militaryItems.size()) index = 0;
    return Row(static_cast<size_t>(index));
}

void FactoryUpgradePanel::Reflect(Engine::TypeBuilder<FactoryUpgradePanel>& t) {
    t.Field("_sliderParent", &FactoryUpgradePanel::_sliderParent)
        .Field("_powerSlider", &FactoryUpgradePanel::_powerSlider)
        .Field("_powerText", &FactoryUpgradePanel::_powerText)
        .Field("_militaryItems", &FactoryUpgradePanel::_militaryItems)
        .Field("_showMoreButton", &FactoryUpgradePanel::_showMoreButton)
        .Field("_sendArmyButton", &FactoryUpgradePanel::_sendArmyButton)
        .Field("_noImmediateObject", &FactoryUpgradePanel::_noImmediateObject)
        .Field("_confirmationPanel", &FactoryUpgradePanel::_confirmationPanel)
        .Field("_resetTypeButton", &FactoryUpgradePanel::_resetTypeButton)
        .Field("_boostButton", &FactoryUpgradePanel::_boostButton)
        .Field("_timerObject", &FactoryUpgradePanel::_timerObject)
        .Field("_timerText", &FactoryUpgradePanel::_timerText)
        .Field("_isShowing", &FactoryUpgradePanel::_isShowing)
        .Field("_animator", &FactoryUpgradePanel::_animator);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::FactoryUpgradePanel, "TQ.UI.FactoryUpgradePanel", Engine::Component);

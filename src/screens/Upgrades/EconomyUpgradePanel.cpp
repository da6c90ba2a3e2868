/*
 * Passes region data to the widgets of a panel and turns its button clicks into callbacks.
 * SetItems spreads the models over a fixed list of rows, and each row handles its own purchase
 * clicks. The reset button goes through AskResetType to the dialog, which receives the stored
 * callback, while the boost callback is attached straight to its button.
 */
#include "screens/Upgrades/EconomyUpgradePanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"
#include "screens/Upgrades/EconomyUpgradeItem.h"
#include "screens/Upgrades/ResetTypeDialog.h"

namespace TQ::UI {

// Call once: each call adds another listener, so after a second call one click would ask twice.
void EconomyUpgradePanel::Initialize() {
    Engine::WeakRef<EconomyUpgradePanel> self(this);
    if (auto* button = _resetTypeButton.Get())
        button->onClick.Add([self] { if (auto* panel = self.Get()) panel->AskResetType(); });
}

// The callback is read at click time, so one registered after Initialize is still used.
void EconomyUpgradePanel::AskResetType() { ResetTypeDialog::Ask(*this, _confirmationPanel.Get(), _resetTypeCallback); }

EconomyUpgradeItem* EconomyUpgradePanel::Row(size_t index) const {
    return index < economicsItems.size() ? economicsItems[index].Get() : nullptr;
}

// Row i shows item i. With 4 rows and 3 items, rows 0 to 2 are filled and row 3 is hidden; with 6
// items the last two are not shown.
void EconomyUpgradePanel::SetItems(const std::vector<UpgradeData>& items, float unitMultiplier) {
    for (size_t i = 0; i < economicsItems.size(); ++i) {
        EconomyUpgradeItem* row = economicsItems[i].Get();
        if (!row) continue;
        if (i < items.size()) {
            row->gameObject()->SetActive(true);
            row->Set(items[i], unitMultiplier);
        } else {
            row->gameObject()->SetActive(false);
        }
    }
}

void EconomyUpgradePanel::Show() { gameObject()->SetActive(true); }

void EconomyUpgradePanel::Hide() { gameObject()->SetActive(false); }

void EconomyUpgradePanel::RegisterResetTypeCallback(std::function<void(bool)> callback) { _resetTypeCallback = std::move(callback); }

void EconomyUpgradePanel::SetResetAbility(bool canReset) {
    if (auto* button = _resetTypeButton.Get()) button->gameObject()->SetActive(canReset);
}

// Callbacks add up here, unlike the reset callback, where a new one replaces the old. Without a
// boost button the callback is dropped.
void EconomyUpgradePanel::RegisterIncomeBoostCallback(std::function<void()> callback) {
    if (auto* button = _incomeBoostButton.Get())
        button->onClick.Add([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void EconomyUpgradePanel::UpdateIncomeBoostButton(const std::string& time, bool interactable) {
    // Button and timer swap places: one is switched on as the other goes off. The time text is
    // written in both states.
    if (auto* button = _incomeBoostButton.Get()) button->gameObject()->SetActive(interactable);
    if (auto* timer = _boostTimer.Get()) timer->SetActive(!interactable);
    if (auto* label = _incomeBoostTimeText.Get()) label->SetText(time);
}

void EconomyUpgradePanel::UpdateRegionIncome(const std::string& income) {
    if (auto* label = _regionIncomeText.Get()) label->SetText(income);
}

TQ::Gameplay::Services::IUpgradeItem* EconomyUpgradePanel::GetItem(const std::string&, int index) {
    // The type name is ignored. An index out of range falls back to the first row: with 5 rows,
    // both -1 and 7 give row 0. The negative test comes before the cast, which would turn -1 into
    // a huge size. With no rows at all, Row(0) returns null.
    if (index < 0 || static_cast<size_t>(index) >= economicsItems.size()) index = 0;
    return Row(static_cast<size_t>(index));
}

void EconomyUpgradePanel::Reflect(Engine::TypeBuilder<EconomyUpgradePanel>& t) {
    t.Field("_regionIncomeText", &EconomyUpgradePanel::_regionIncomeText)
        .Field("economicsItems", &EconomyUpgradePanel::economicsItems)
        .Field("_confirmationPanel", &EconomyUpgradePanel::_confirmationPanel)
        .Field("_resetTypeButton", &EconomyUpgradePanel::_resetTypeButton)
        .Field("_boostTimer", &EconomyUpgradePanel::_boostTimer)
        .Field("_incomeBoostButton", &EconomyUpgradePanel::_incomeBoostButton)
        .Field("_incomeBoostTimeText", &EconomyUpgradePanel::_incomeBoostTimeText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::EconomyUpgradePanel, "TQ.UI.EconomyUpgradePanel", Engine::Component);

/*
 * Puts one store purchase at a time on screen and passes the player's choice to a callback. Show
 * keeps the callback and opens the panel; both buttons, wired in Awake, end in Answer, which
 * closes the panel and calls it. An unset UI reference just skips its step.
 */
#include "services/InApps/StorePurchaseDialog.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Vostrand::InApps {

bool StorePurchaseDialog::IsShown() const {
    auto* panel = _panel.Get();
    return panel && panel->ActiveSelf();
}

void StorePurchaseDialog::Awake() {
    // The handlers hold a weak reference, so a click after this component is gone does nothing.
    Engine::WeakRef<StorePurchaseDialog> self(this);
    if (auto* buy = _buy.Get())
        buy->onClick.Add([self] {
            if (auto* d = self.Get()) d->Answer(true);
        });
    if (auto* cancel = _cancel.Get())
        cancel->onClick.Add([self] {
            if (auto* d = self.Get()) d->Answer(false);
        });
}

void StorePurchaseDialog::Show(const std::string& title, const std::string& price, std::function<void(bool)> answer) {
    // Replaces a callback that is still waiting; the earlier one is not called.
    _answer = std::move(answer);
    if (auto* t = _title.Get()) t->SetText(title);
    if (auto* p = _price.Get()) p->SetText(price);
    if (auto* panel = _panel.Get()) panel->SetActive(true);
}

void StorePurchaseDialog::Hide() {
    if (auto* panel = _panel.Get()) panel->SetActive(false);
}

void StorePurchaseDialog::Answer(bool buy) {
    // One answer per purchase: a second press finds nothing to answer.
    auto answer = std::move(_answer);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _answer = nullptr;
    // Closed before the callback runs, so a callback that calls Show for another product keeps its
    // panel open.
    Hide();
    if (answer) answer(buy);
}

void StorePurchaseDialog::Reflect(Engine::TypeBuilder<StorePurchaseDialog>& t) {
    t.Field("_panel", &StorePurchaseDialog::_panel)
        .Field("_title", &StorePurchaseDialog::_title)
        .Field("_price", &StorePurchaseDialog::_price)
        .Field("_buy", &StorePurchaseDialog::_buy)
        .Field("_cancel", &StorePurchaseDialog::_cancel);
}

}  // namespace Vostrand::InApps

ENGINE_TYPE(Vostrand::InApps::StorePurchaseDialog, "Vostrand.InApps.StorePurchaseDialog", Engine::Component);

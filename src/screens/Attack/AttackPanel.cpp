/*
 * Passes values from its callers straight to the widgets of the attack panel and attaches their
 * actions to its buttons. Apart from the widgets it keeps no copy of what it was given, so each
 * update overwrites the last and the calls may come in any order. A widget reference that is unset
 * makes its part of an update do nothing.
 */
#include "screens/Attack/AttackPanel.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

namespace {
// Shared by the three Register methods. Each call adds a listener and removes none, so registering
// twice makes one click run both actions. An empty function may be registered; the click then does
// nothing.
void AddListener(Engine::Button* button, std::function<void()> callback) {
    if (!button) return;
    button->onClick.Add([callback = std::move(callback)] {
        if (callback) callback();
    });
}
}  // namespace

// Reads the object's own flag, the one SetShown writes, and not whether its parents are active.
bool AttackPanel::IsShown() const { return gameObject()->ActiveSelf(); }

void AttackPanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

void AttackPanel::UpdateRegionPower(float power, float maxPower) {
    // Keeps the division below from dividing by zero. A power of 0 then gives an empty bar, while
    // a power of 5 hands the bar a ratio of 50.
    if (maxPower == 0.0f) maxPower = 0.1f;
    if (auto* label = _powerText.Get()) label->SetText(Engine::Format::Apply("{0:0}{1}", power, _attackIcon));
    if (auto* fill = _powerFill.Get()) fill->SetFillAmount(power / maxPower);
}

void AttackPanel::UpdateEconomicsInfo(const std::string& economics) {
    if (auto* label = _resourcesText.Get()) label->SetText(economics);
}

void AttackPanel::UpdateFlag(Engine::SpritePtr flag) {
    if (auto* image = _panelImage.Get()) image->SetSprite(std::move(flag));
}

void AttackPanel::UpdateRebelInfo(float rebelNormalized, const std::string& cost) {
    if (auto* label = _rebelPriceText.Get()) label->SetText(cost);
    // Cut toward zero: 0.999 is 99 per cent. The product is taken in float, as the progress is.
    int percent = static_cast<int>(std::trunc(rebelNormalized * 100.0f));
    if (auto* label = _rebelPercentsText.Get()) label->SetText(std::to_string(percent) + "%");
    // The bar gets the uncut value, so it can move while the text stands still: 0.421 and 0.428
    // both read 42%.
    if (auto* fill = _rebelFill.Get()) fill->SetFillAmount(rebelNormalized);
}

// Changes only whether the button can be pressed; the price and progress set by UpdateRebelInfo
// stay as they are.
void AttackPanel::SetRebellionPurchaseAvailable(bool available) {
    if (auto* button = _startRebellionButton.Get()) button->SetInteractable(available);
}

void AttackPanel::SetAttackAvailable(bool available) {
    if (auto* button = _attackButton.Get()) button->SetInteractable(available);
}

// Independent of SetAttackAvailable: showing the marker does not disable the attack button, so a
// caller that wants both must make both calls.
void AttackPanel::SetTooFarVisibility(bool visible) {
    if (auto* marker = _tooFarObject.Get()) marker->SetActive(visible);
}

void AttackPanel::RegisterAttackCallback(std::function<void()> callback) { AddListener(_attackButton.Get(), std::move(callback)); }

void AttackPanel::RegisterCancelCallback(std::function<void()> callback) { AddListener(_cancelButton.Get(), std::move(callback)); }

void AttackPanel::RegisterRebelCallback(std::function<void()> callback) {
    AddListener(_startRebellionButton.Get(), std::move(callback));
}

// No method of this class assigns the widget references; they are exposed by name here.
void AttackPanel::Reflect(Engine::TypeBuilder<AttackPanel>& t) {
    t.Field("_attackIcon", &AttackPanel::_attackIcon)
        .Field("_attackButton", &AttackPanel::_attackButton)
        .Field("_cancelButton", &AttackPanel::_cancelButton)
        .Field("_startRebellionButton", &AttackPanel::_startRebellionButton)
        .Field("_tooFarObject", &AttackPanel::_tooFarObject)
        .Field("_rebelFill", &AttackPanel::_rebelFill)
        .Field("_powerFill", &AttackPanel::_powerFill)
        .Field("_panelImage", &AttackPanel::_panelImage)
        .Field("_rebelPercentsText", &AttackPanel::_rebelPercentsText)
        .Field("_rebelPriceText", &AttackPanel::_rebelPriceText)
        .Field("_powerText", &AttackPanel::_powerText)
        .Field("_resourcesText", &AttackPanel::_resourcesText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::AttackPanel, "TQ.UI.AttackPanel", Engine::Component, TQ::UI::IUIElementType);

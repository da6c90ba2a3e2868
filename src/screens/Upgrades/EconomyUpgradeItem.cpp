/*
 * Fills one upgrade row from an UpgradeData and wires its three buttons. Set does all the work in
 * one pass: it picks the visible button by level, writes the texts, icon and star fills, then
 * replaces the click listeners. A click runs the model's action with the row's index and a by-ad
 * flag, then PlaySound. References that are not set are skipped, so a row may lack some of its
 * widgets.
 */
#include "screens/Upgrades/EconomyUpgradeItem.h"

#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "screens/Upgrades/UpgradeRowText.h"

namespace TQ::UI {

using TQ::Gameplay::Services::UpgradeData;

Engine::RectTransform* EconomyUpgradeItem::ButtonTransform() const {
    auto* button = upgradeButton.Get();
    return button ? Engine::RectTransform::Of(button->gameObject()) : nullptr;
}

void EconomyUpgradeItem::PlaySound() {
    // A row without a valid audio key stays silent.
    if (!_key.Valid()) return;
    if (auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance())
        audio->AudioCreator().PlaySimpleSFX(_key.Key);
}

void EconomyUpgradeItem::Set(const UpgradeData& data, float unitMultiplier) {
    const std::string suffix = UpgradeRowText::MultiplierSuffix(unitMultiplier);
    if (auto* b = purchaseButton.Get()) b->gameObject()->SetActive(data.Level == 0);
    if (auto* b = upgradeButton.Get()) b->gameObject()->SetActive(data.Level > 0);
    if (auto* image = icon.Get()) image->SetSprite(data.Icon);

    _nameKey = UpgradeRowText::EconomyNameKey(data.Name);
    UpgradeRowText::ShowName(*this, _nameLookUp, displayName.Get(), _nameKey);

    // Both fills count in steps of 0.2: level 3 of 5 fills the stars to 0.6 over a background of
    // 1.0.
    if (auto* image = stars.Get()) image->SetFillAmount(data.Level * StarStep);
    if (auto* image = starsBG.Get()) image->SetFillAmount(data.MaxLevel * StarStep);
    // The multiplier suffix is added only once the building exists; at level 0 the plain income
    // shows.
    if (auto* label = incomeText.Get()) label->SetText(data.Level != 0 ? data.Income + suffix : data.Income);
    if (auto* label = buttonCaption.Get()) label->SetText(data.ButtonCaption);
    for (auto& ref : price)
        if (auto* label = ref.Get()) label->SetText(data.Price);

    Engine::WeakRef<EconomyUpgradeItem> self(this);
    // The action and index are captured by value, so a click doesn't depend on data outliving this
    // call. Clearing first keeps repeated fills from stacking listeners, which would run the
    // action several times per click; it also removes listeners that others put on these buttons.
    auto wire = [&](Engine::Button* button, bool byAd) {
        if (!button) return;
        button->onClick.Clear();
        button->onClick.Add([action = data.ButtonAction, index = data.Index, byAd] {
            // Calling an empty std::function would throw, so a model without an action leaves only
            // the sound.
            if (action) action(index, byAd);
        });
        button->onClick.Add([self] { if (auto* row = self.Get()) row->PlaySound(); });
    };
    wire(adbutton.Get(), true);
    wire(upgradeButton.Get(), false);
    wire(purchaseButton.Get(), false);

    if (auto* b = upgradeButton.Get()) b->SetInteractable(data.CanBuy);
    // The ad button is offered exactly when the upgrade can't be bought.
    if (auto* b = adbutton.Get()) b->gameObject()->SetActive(!data.CanBuy);
}

void EconomyUpgradeItem::Reflect(Engine::TypeBuilder<EconomyUpgradeItem>& t) {
    t.Field("icon", &EconomyUpgradeItem::icon)
        .Field("displayName", &EconomyUpgradeItem::displayName)
        .Field("stars", &EconomyUpgradeItem::stars)
        .Field("starsBG", &EconomyUpgradeItem::starsBG)
        .Field("incomeText", &EconomyUpgradeItem::incomeText)
        .Field("upgradeButton", &EconomyUpgradeItem::upgradeButton)
        .Field("purchaseButton", &EconomyUpgradeItem::purchaseButton)
        .Field("adbutton", &EconomyUpgradeItem::adbutton)
        .Field("buttonCaption", &EconomyUpgradeItem::buttonCaption)
        .Field("price", &EconomyUpgradeItem::price)
        .Field("_key", &EconomyUpgradeItem::_key);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::EconomyUpgradeItem, "TQ.UI.EconomyUpgradeItem", Engine::Component);

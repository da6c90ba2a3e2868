/*
 * Fills one factory row from an UpgradeData: button visibility by level, icon, texts, costs and
 * click listeners. Most of it is written at once, but a buy caption comes from an asynchronous
 * localization look-up that may end after the row was refilled or destroyed. The fill counter and
 * weak references guard that late write. A click runs the model's action with its index and a
 * by-ad flag, then PlaySound.
 */
#include "screens/Upgrades/FactoryUpgradeItem.h"

#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "screens/Upgrades/UpgradeRowText.h"

namespace TQ::UI {

using TQ::Gameplay::Services::UpgradeData;

namespace {
// The shared host keeps the look-up going while the row is hidden.
void StartOwnerless(Engine::Runtime& runtime, Engine::Sequence sequence) {
    // Without the shared host the look-up runs on the given runtime instead.
    if (auto* host = OwnerlessCoroutineRunner::Instance()) host->StartSequence(std::move(sequence));
    else runtime.StartSequence(std::move(sequence));
}
}  // namespace

Engine::RectTransform* FactoryUpgradeItem::ButtonTransform() const {
    auto* button = _purchaseButton.Get();
    // Null when the row has no purchase button, so callers must check.
    return button ? Engine::RectTransform::Of(button->gameObject()) : nullptr;
}

void FactoryUpgradeItem::PlaySound() {
    if (!_key.Valid()) return;
    if (auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance())
        audio->AudioCreator().PlaySimpleSFX(_key.Key);
}

void FactoryUpgradeItem::UpdateInfo(const UpgradeData& data, float unitMultiplier) {
    // Taken before any look-up starts, so each one carries the number of the fill that began it.
    // Only equality is tested, so a wrap of the unsigned counter does no harm.
    const unsigned fill = ++_fills;
    const std::string suffix = UpgradeRowText::MultiplierSuffix(unitMultiplier);
    if (auto* b = _purchaseButton.Get()) b->gameObject()->SetActive(data.Level == 0);
    if (auto* b = _upgradeButton.Get()) b->gameObject()->SetActive(data.Level > 0);
    if (auto* image = _icon.Get()) image->SetSprite(data.Icon);

    _nameKey = UpgradeRowText::FactoryNameKey(data.Name);
    UpgradeRowText::ShowName(*this, _nameLookUp, _displayNameText.Get(), _nameKey);

    if (auto* label = _incomeText.Get()) label->SetText(data.Level != 0 ? data.Income + suffix : data.Income);
    const bool buy = UpgradeRowText::IsBuyCaption(data.ButtonCaption);
    Engine::WeakRef<FactoryUpgradeItem> self(this);
    for (auto& ref : _buttonCaptionText) {
        Engine::Label* label = ref.Get();
        if (!label) continue;
        // Other captions are shown as they come, without a look-up.
        if (!buy) {
            label->SetText(data.ButtonCaption);
            continue;
        }
        // The label is held weakly on its own, as it may be gone by the time the text arrives.
        Engine::WeakRef<Engine::Label> weak(label);
        StartOwnerless(runtime(), Engine::Localization::WhenDone(
                                      Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, BuyKey),
                                      [self, weak, fill](const std::string& text) {
                                          auto* row = self.Get();
                                          auto* l = weak.Get();
                                          // Say fill 1 starts a buy look-up and fill 2 then writes
                                          // a plain caption. When the first look-up ends, _fills
                                          // is 2 but its captured fill is 1, so the newer caption
                                          // stays.
                                          if (row && l && row->_fills == fill) l->SetText(text);
                                      }));
    }

    // Listeners are cleared before the new ones go in, or each refill would add one more run of
    // the action per click. The action and index are copies, so they stay valid after data is
    // gone. The sound listener holds the row weakly and does nothing once the row is destroyed.
    auto wire = [&](Engine::Button* button, bool byAd) {
        if (!button) return;
        button->onClick.Clear();
        button->onClick.Add([action = data.ButtonAction, index = data.Index, byAd] {
            if (action) action(index, byAd);
        });
        button->onClick.Add([self] { if (auto* row = self.Get()) row->PlaySound(); });
    };
    wire(_adButton.Get(), true);
    wire(_purchaseButton.Get(), false);
    wire(_upgradeButton.Get(), false);

    if (auto* b = _purchaseButton.Get()) b->SetInteractable(data.CanBuy);
    // The ad button takes the opposite of CanBuy, so it shows only while the player can't buy.
    if (auto* b = _adButton.Get()) b->gameObject()->SetActive(!data.CanBuy);
    // Every cost label gets the same price.
    for (auto& ref : _costTexts)
        if (auto* label = ref.Get()) label->SetText(data.Price);
}

void FactoryUpgradeItem::Reflect(Engine::TypeBuilder<FactoryUpgradeItem>& t) {
    t.Field("_displayNameText", &FactoryUpgradeItem::_displayNameText)
        .Field("_incomeText", &FactoryUpgradeItem::_incomeText)
        .Field("_buttonCaptionText", &FactoryUpgradeItem::_buttonCaptionText)
        .Field("_costTexts", &FactoryUpgradeItem::_costTexts)
        .Field("_purchaseButton", &FactoryUpgradeItem::_purchaseButton)
        .Field("_upgradeButton", &FactoryUpgradeItem::_upgradeButton)
        .Field("_adButton", &FactoryUpgradeItem::_adButton)
        .Field("_icon", &FactoryUpgradeItem::_icon)
        .Field("_key", &FactoryUpgradeItem::_key);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::FactoryUpgradeItem, "TQ.UI.FactoryUpgradeItem", Engine::Component);

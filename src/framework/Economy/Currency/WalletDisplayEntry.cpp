/*
 * Turns one balance into label text, either pushed in through Set by a caller or pulled from the
 * wallet when the label is enabled. The currency's asset supplies the sprite number, so the icon
 * form needs both the asset and the icon flag.
 */
#include "framework/Economy/Currency/WalletDisplayEntry.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"

namespace TQ::Gameplay::Currency {

ENGINE_TYPE(WalletDisplayEntry, "TQ.Gameplay.Currency.WalletDisplayEntry");

void WalletDisplayEntry::Reflect(Engine::TypeBuilder<WalletDisplayEntry>& t) {
    t.Field("_updateOnEnable", &WalletDisplayEntry::_updateOnEnable)
        .Field("_additionalText", &WalletDisplayEntry::_additionalText)
        .Field("icon", &WalletDisplayEntry::icon)
        .Field("iconPlacement", &WalletDisplayEntry::iconPlacement)
        .Field("Type", &WalletDisplayEntry::Type);
}

WalletDisplayEntry::WalletDisplayEntry(ResourceType type, bool icon_, IconPlacement placement, std::string additionalText,
                                       bool updateOnEnable)
    : Type(type),
      _updateOnEnable(updateOnEnable),
      _additionalText(std::move(additionalText)),
      icon(icon_),
      iconPlacement(placement) {}

void WalletDisplayEntry::Set(const ResourceValue& value) {
    if (!text) return;
    const std::string& amount = value.Value().ToString();
    auto resource = Resource::GetResource(value.GetResourceType());
    // The plain form also drops the additional text, which is only placed between the amount and
    // the icon.
    if (!resource || !icon) {
        text->SetText(amount);
        return;
    }
    // With amount 25, additional text x and glyph 3, Post writes 25x and then sprite 3; any other
    // value writes sprite 3 and then x25.
    if (iconPlacement == IconPlacement::Post)
        text->SetText(Engine::Format::Apply("{0}{1}<sprite={2}>", amount, _additionalText, resource->GlyphIndex()));
    else
        text->SetText(Engine::Format::Apply("<sprite={0}>{1}{2}", resource->GlyphIndex(), _additionalText, amount));
}

void WalletDisplayEntry::OnEnable() {
    if (!_updateOnEnable) return;
    if (Wallet* wallet = Wallet::Instance()) Set(wallet->Get(Type));
}

}  // namespace TQ::Gameplay::Currency

#pragma once
// One money label: the balance of `Type`, optionally with the currency's inline
// sprite before or after it.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/Gameplay/Currency/IWalletLabel.h"
#include "framework/Gameplay/Currency/ResourceValue.h"

namespace TQ::Gameplay::Currency {

class Wallet;

enum class IconPlacement : std::int32_t {
    Pre = 0,   // icon before the amount
    Post = 1,  // icon after it
};

class WalletDisplayEntry : public Engine::Object {
public:
    // Construction
    WalletDisplayEntry() = default;
    WalletDisplayEntry(IWalletLabel* label, ResourceType type, bool icon, IconPlacement placement,
                       std::string additionalText = {}, bool updateOnEnable = false);
    void SetLabel(IWalletLabel* label) { text = label; }

    // Queries
    ResourceType GetType() const { return Type; }

    // Changes
    // Writes the amount: "{amount}{additional}<sprite=N>" (Post) or "<sprite=N>{additional}{amount}"
    // (Pre); the plain amount without icon or without the currency's asset. No label: nothing.
    void Set(const ResourceValue& value);
    // When _updateOnEnable is set, shows the wallet's current balance of Type.
    void OnEnable(const Wallet* wallet);

    static void Reflect(Engine::TypeBuilder<WalletDisplayEntry>& t);

    ResourceType Type = ResourceType::Soft;

private:
    bool _updateOnEnable = false;
    IWalletLabel* text = nullptr;
    std::string _additionalText;
    bool icon = false;
    IconPlacement iconPlacement = IconPlacement::Pre;
};

}  // namespace TQ::Gameplay::Currency

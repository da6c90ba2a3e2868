#pragma once
// One money label: the balance of `Type`, optionally with the currency's inline
// sprite before or after it.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "framework/Economy/Currency/IWalletLabel.h"
#include "framework/Economy/Currency/ResourceValue.h"

namespace TQ::Gameplay::Currency {

enum class IconPlacement : std::int32_t {
    Pre = 0,   // icon before the amount
    Post = 1,  // icon after it
};

class WalletDisplayEntry : public Engine::Component {
public:
    // Construction
    WalletDisplayEntry() = default;
    WalletDisplayEntry(ResourceType type, bool icon, IconPlacement placement, std::string additionalText = {},
                       bool updateOnEnable = false);
    // The label it writes; the UI wires its rich label here.
    void SetLabel(IWalletLabel* label) { text = label; }

    // Queries
    ResourceType GetType() const { return Type; }

    // Changes
    // Writes the amount: "{amount}{additional}<sprite=N>" (Post) or "<sprite=N>{additional}{amount}"
    // (Pre); the plain amount without icon or without the currency's asset. No label: nothing.
    void Set(const ResourceValue& value);
    // With _updateOnEnable, shows the wallet's current balance of Type.
    void OnEnable() override;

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

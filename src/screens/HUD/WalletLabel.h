#pragma once
// Hands the Label on its object to the wallet entry on the same object, so the entry's
// amounts (with their currency glyphs) are drawn. Put it before the entry.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "framework/Economy/Currency/IWalletLabel.h"

namespace TQ::UI {

class WalletLabel : public Engine::Component, public TQ::Gameplay::Currency::IWalletLabel {
public:
    void SetText(const std::string& text) override;
    void Awake() override;
};

}  // namespace TQ::UI

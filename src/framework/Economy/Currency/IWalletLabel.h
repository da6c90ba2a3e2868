#pragma once
// The text label a wallet entry writes; the UI's rich label implements it.
#include <string>

namespace TQ::Gameplay::Currency {

class IWalletLabel {
public:
    virtual ~IWalletLabel() = default;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace TQ::Gameplay::Currency

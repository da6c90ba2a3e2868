#pragma once
// The console page that adds any amount of a currency to the wallet.
#include <optional>
#include <string>

#include "framework/Dev/DevModule.h"

namespace TQ::Gameplay::Dev {

class DevWalletModule : public DevModule {
public:
    std::string Name() const override { return "Wallet"; }
    glm::ivec2 WindowSize() const override { return {250, 300}; }
    void DrawUI(Engine::ImmediateGui& gui) override;

    int ResourceTypeIndex() const { return resourceType; }
    const std::string& InputString() const { return inputString; }
    // The text as a whole number (sign and digits, surrounding spaces allowed, 32 bits).
    static std::optional<int> ParseWholeNumber(const std::string& text);

private:
    std::string inputString = "50";
    int resourceType = 0;
};

}  // namespace TQ::Gameplay::Dev

/*
 * Draws a currency picker, an amount field and an Add button that passes the parsed amount to the
 * wallet. The text is parsed again on each draw, and the result decides whether the button is
 * enabled. The picker's index is cast to ResourceType, so the name table must follow that
 * enumeration's order.
 */
#include "framework/Dev/DevWalletModule.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "engine/core/TypeReflection.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "framework/Economy/Currency/Wallet.h"

namespace TQ::Gameplay::Dev {
namespace {
using Currency::ResourceType;
// The currencies by name, in ResourceType order.
constexpr std::array<const char*, Currency::kResourceTypeCount> ResourceTypeNames{"Soft", "Hard", "Advertise_skip"};
}  // namespace

// Trims spaces and tabs, takes off one sign, then requires the digits to fill the rest: " -12 "
// gives -12, while "12a", "1.5" and blank text give nullopt.
std::optional<int> DevWalletModule::ParseWholeNumber(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    std::string_view digits(text.data() + begin, end - begin + 1);
    bool negative = false;
    // The sign is read by hand because from_chars does not accept '+'.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // from_chars would accept a '-' left here, so "+-5" has to be refused first.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    if (negative) value = -value;
    // The check follows the negation in a wider type, so -2147483648 is accepted although its
    // positive counterpart exceeds 32 bits.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

void DevWalletModule::DrawUI(Engine::ImmediateGui& gui) {
    const int count = static_cast<int>(ResourceTypeNames.size());
    gui.Label("Resources:");
    gui.BeginHorizontal();
    // Steps wrap around: "-" at index 0 goes to the last currency, and "+" at the last returns to
    // 0.
    if (gui.Button("-", 24)) resourceType = resourceType <= 0 ? count - 1 : resourceType - 1;
    gui.Label(ResourceTypeNames[static_cast<size_t>(resourceType)]);
    if (gui.Button("+", 24)) resourceType = resourceType >= count - 1 ? 0 : resourceType + 1;
    gui.EndHorizontal();

    gui.BeginHorizontal();
    gui.Label("Value:");
    inputString = gui.TextField(inputString);
    gui.EndHorizontal();

    std::optional<int> value = ParseWholeNumber(inputString);
    const bool wasEnabled = gui.Enabled();
    // Combined with the earlier state, so a GUI the caller disabled stays disabled.
    gui.SetEnabled(wasEnabled && value.has_value());
    if (gui.Button("Add") && value)
        if (auto* wallet = Currency::Wallet::Instance())
            wallet->Add(static_cast<ResourceType>(resourceType), static_cast<float>(*value));
    gui.SetEnabled(wasEnabled);
    gui.Space(20);
}

}  // namespace TQ::Gameplay::Dev

ENGINE_TYPE(TQ::Gameplay::Dev::DevWalletModule, "TQ.Gameplay.Dev.DevWalletModule", TQ::Gameplay::Dev::DevModule);

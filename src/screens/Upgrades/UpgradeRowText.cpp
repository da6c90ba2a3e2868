/*
 * Builds row texts and string-table keys by plain string work, and fills name labels from an
 * asynchronous look-up. The caller owns the sequence id that ShowName reads and writes, so one id
 * per label keeps an old look-up from overwriting a newer name.
 */
#include "screens/Upgrades/UpgradeRowText.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Format.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Label.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

namespace {
// The size test also guards front and back, which are undefined on an empty view.
bool IsKey(std::string_view name) { return name.size() >= 2 && name.front() == '[' && name.back() == ']'; }

// tolower is undefined for negative values other than EOF, and a plain char can hold them, hence
// the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

std::string UpgradeRowText::MultiplierSuffix(float unitMultiplier) {
    return unitMultiplier > 1.01f ? Engine::Format::Apply(" (x{0:0})", unitMultiplier) : std::string();
}

std::string UpgradeRowText::EconomyNameKey(std::string_view name) {
    if (IsKey(name)) return std::string(name);
    std::string text(name);
    // Only the first character is raised: "oilRIG" becomes "Oilrig".
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = i == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))) : Lower(text[i]);
    return "[" + text + "]";
}

std::string UpgradeRowText::FactoryNameKey(std::string_view name) {
    if (IsKey(name)) return std::string(name);
    return "[" + std::string(name) + "]";
}

bool UpgradeRowText::IsBuyCaption(std::string_view caption) {
    constexpr std::string_view buy = "buy";
    auto it = std::search(caption.begin(), caption.end(), buy.begin(), buy.end(),
                          [](char a, char b) { return Lower(a) == Lower(b); });
    return it != caption.end();
}

void UpgradeRowText::ShowName(Engine::Component& row, Engine::SequenceId& lookUp, Engine::Label* label, const std::string& key) {
    if (!row.gameObject()->ActiveInHierarchy()) return;
    if (lookUp) row.StopSequence(lookUp);
    Engine::WeakRef<Engine::Label> target(label);
    // The callback clears the id through this address, so lookUp must outlive the sequence.
    Engine::SequenceId* id = &lookUp;
    lookUp = row.StartSequence(Engine::Localization::WhenDone(
        Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, key), [id, target](const std::string& text) {
            *id = 0;
            if (auto* l = target.Get()) l->SetText(text);
        }));
}

}  // namespace TQ::UI

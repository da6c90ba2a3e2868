/*
 * Passes text from the wallet entry to the Label on the same object: Awake registers this
 * component as the entry's label, and a missing Label or entry is skipped without error.
 */
#include "screens/HUD/WalletLabel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "framework/Economy/Currency/WalletDisplayEntry.h"

namespace TQ::UI {

void WalletLabel::SetText(const std::string& text) {
    if (auto* label = GetComponent<Engine::Label>()) label->SetText(text);
}

void WalletLabel::Awake() {
    if (auto* entry = GetComponent<TQ::Gameplay::Currency::WalletDisplayEntry>()) entry->SetLabel(this);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::WalletLabel, "TQ.UI.WalletLabel", Engine::Component);

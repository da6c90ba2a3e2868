/*
 * Shows a pop-up's text, at once as given and then, if there is a key, replaced by the localized
 * string when the look-up ends.
 */
#include "screens/EventPopUps/EventPopUpPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Label.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

Engine::Label* EventPopUpPanel::Text() const { return _text.Get(); }

void EventPopUpPanel::Initialize(const std::string& text, Engine::SpritePtr, const std::string& key) {
    auto* label = _text.Get();
    if (!label) return;
    // Set before the look-up starts, so the label has something to show while the string is
    // loading.
    label->SetText(text);
    if (key.empty()) return;
    auto op = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, key);
    // Held weakly because the label may be destroyed before the result comes.
    Engine::WeakRef<Engine::Label> target(label);
    // On the label itself: the look-up ends with the pop-up.
    StartSequence(Engine::Localization::WhenDone(op, [op, target](const std::string& result) {
        if (auto* l = target.Get()) l->SetText(op->Succeeded() ? result : op->Key());
    }));
}

// Switches the whole game object, not only the label.
void EventPopUpPanel::SetVisible(bool visible) { gameObject()->SetActive(visible); }

void EventPopUpPanel::Reflect(Engine::TypeBuilder<EventPopUpPanel>& t) { t.Field("_text", &EventPopUpPanel::_text); }

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::EventPopUpPanel, "TQ.UI.EventPopUpPanel", Engine::Component);

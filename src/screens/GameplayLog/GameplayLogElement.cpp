/*
 * Puts text on the label of one log line; the label comes in through Reflect, and without it
 * Initialize does nothing.
 */
#include "screens/GameplayLog/GameplayLogElement.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

void GameplayLogElement::Initialize(const std::string& text) {
    if (auto* label = _text.Get()) label->SetText(text);
}

void GameplayLogElement::Reflect(Engine::TypeBuilder<GameplayLogElement>& t) { t.Field("_text", &GameplayLogElement::_text); }

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::GameplayLogElement, "TQ.UI.GameplayLogElement", Engine::Component);

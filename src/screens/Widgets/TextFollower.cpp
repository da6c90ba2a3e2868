/*
 * Polls two labels and copies the text from _followingText to _targetText; if either reference is
 * not set, nothing happens.
 */
#include "screens/Widgets/TextFollower.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Label.h"

void TextFollower::Update() {
    auto* target = _targetText.Get();
    auto* following = _followingText.Get();
    // Comparing first spares a SetText call on frames without a change.
    if (target && following && target->Text() != following->Text()) target->SetText(following->Text());
}

void TextFollower::Reflect(Engine::TypeBuilder<TextFollower>& t) {
    t.Field("_targetText", &TextFollower::_targetText).Field("_followingText", &TextFollower::_followingText);
}

ENGINE_TYPE(TextFollower, "TextFollower", Engine::Component);

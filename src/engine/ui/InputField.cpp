/*
 * Edits one line of text held in _text and mirrors it to a label and a placeholder. Typing and
 * Backspace both build a new string and hand it to SetText, which clips it, refreshes the view
 * through Show and reports the change. Input counts only while _focused is set; a click sets it,
 * and Return or losing the selection clears it and fires onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIEventSystem.h"

ENGINE_TYPE(Engine::InputField, "Engine.InputField", Engine::Selectable);

namespace Engine {
namespace {
size_t CodepointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        Font::NextCodepoint(s, i);
        ++n;
    }
    return n;
}
}  // namespace

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Field("_text", &InputField::_text)
        .Field("_characterLimit", &InputField::_characterLimit)
        .Field("_textComponent", &InputField::_textComponent)
        .Field("_placeholder", &InputField::_placeholder);
}

void InputField::SetText(std::string_view text) {
    // Copied before _text changes, because OnBackspace passes a view into _text itself.
    std::string clipped(text);
    if (_characterLimit > 0) {
        size_t i = 0, n = 0;
        while (i < clipped.size() && n < static_cast<size_t>(_characterLimit)) {
            Font::NextCodepoint(clipped, i);
            ++n;
        }
        // i stops where a decoded code point ends, so the cut does not split a character.
        clipped.resize(i);
    }
    if (clipped == _text) return;
    _text = std::move(clipped);
    Show();
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    _text = std::string(text);
    Show();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    UIEventSystem::Instance().SetSelected(gameObject());
    _focused = true;
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the selection changes: if that leads to OnDeselect, onEndEdit does not run a
    // second time.
    _focused = false;
    if (UIEventSystem::Instance().Selected() == gameObject()) UIEventSystem::Instance().SetSelected(nullptr);
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnTextInput(std::string_view utf8) {
    if (!_focused || !IsInteractable()) return;
    std::string filtered;
    for (char c : utf8)
        if (c != '\n' && c != '\r') filtered += c;
    if (_characterLimit > 0 && CodepointCount(_text) >= static_cast<size_t>(_characterLimit)) return;
    // With limit 5, "abcd" plus "xyz" becomes "abcdx", since SetText drops the excess.
    SetText(_text + filtered);
}

void InputField::OnBackspace() {
    if (!_focused || !IsInteractable() || _text.empty()) return;
    // Drop the last code point, not the last byte.
    size_t cut = _text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
    // For a final two-byte é, cut moves from its second byte back to its first, so both go.
    SetText(std::string_view(_text).substr(0, cut));
}

void InputField::OnSubmit() { DeactivateInputField(); }

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    if (_focused) {
        _focused = false;
        onEndEdit.Invoke(_text);
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::Show() {
    if (Label* l = _textComponent.Get()) {
        l->SetRichText(false);
        l->SetText(_text);
    }
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

}  // namespace Engine

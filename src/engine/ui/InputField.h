#pragma once
// A one-line text entry. A click selects it (focus); typed text is appended up to the
// character limit, Backspace removes the last character, Return ends the edit. The text
// label shows the text with markup off, so typed tags stay plain; the placeholder shows
// while the text is empty. onValueChanged runs on every change, onEndEdit when the edit ends
// (Return, or focus moving elsewhere).
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Label;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    InputField() = default;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& Text() const { return _text; }
    int CharacterLimit() const { return _characterLimit; }
    bool IsFocused() const { return _focused; }
    Label* TextComponent() const { return _textComponent.Get(); }
    Graphic* Placeholder() const { return _placeholder.Get(); }

    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    void SetTextComponent(Label* label) { _textComponent = label; }
    void SetPlaceholder(Graphic* g) { _placeholder = g; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& e) override;
    void OnTextInput(std::string_view utf8) override;
    void OnBackspace() override;
    void OnSubmit() override;
    void OnDeselect() override;
    void OnEnable() override;
    static void Reflect(TypeBuilder<InputField>& t);

private:
    void Show();

    std::string _text;
    int _characterLimit = 0;  // 0: no limit (code points)
    Ref<Label> _textComponent;
    Ref<Graphic> _placeholder;
    bool _focused = false;
};

}  // namespace Engine

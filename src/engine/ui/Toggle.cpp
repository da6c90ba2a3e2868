/*
 * State changes end in ShowCheck, which enables or disables the graphic to match _isOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Graphic.h"

ENGINE_TYPE(Engine::Toggle, "Engine.Toggle", Engine::Selectable);

namespace Engine {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("_isOn", &Toggle::_isOn).Field("_graphic", &Toggle::_graphic);
}

Graphic* Toggle::CheckGraphic() const { return _graphic.Get(); }

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    // Flag and graphic change before the event, so a listener already sees the new state.
    _isOn = on;
    ShowCheck();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* g) {
    _graphic = g;
    ShowCheck();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Reflection fills _isOn without going through a setter, so the graphic is brought in line
    // here.
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

}  // namespace Engine

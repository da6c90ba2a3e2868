/*
 * Reduces the pressed, hovered and selected flags and the interactable check to one state, then
 * pushes that state to the target graphic as a tint or an override sprite. The pointer handlers
 * only change a flag and call ApplyState, which asks CurrentState for the result. LateUpdate
 * repeats this, so changes made through setters that merely store a value, and through OnSelect
 * and OnDeselect, show up without a call of their own. The JSON functions carry the authored
 * colours and sprites.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIJson.h"

ENGINE_TYPE(Engine::Selectable, "Engine.Selectable", Engine::Component);

namespace Engine {

// A string that matches no entry reads as the first one, so an unknown transition becomes None.
NLOHMANN_JSON_SERIALIZE_ENUM(SelectableTransition, {{SelectableTransition::None, "None"},
                                                    {SelectableTransition::ColorTint, "ColorTint"},
                                                    {SelectableTransition::SpriteSwap, "SpriteSwap"}})

void to_json(Json& j, const ColorBlock& c) {
    j = Json{{"normal", c.normal}, {"highlighted", c.highlighted}, {"pressed", c.pressed},
             {"selected", c.selected}, {"disabled", c.disabled}};
}
void from_json(const Json& j, ColorBlock& c) {
    // A missing key leaves the colour already in c, so data that names only "pressed" keeps the
    // other defaults.
    if (j.contains("normal")) j.at("normal").get_to(c.normal);
    if (j.contains("highlighted")) j.at("highlighted").get_to(c.highlighted);
    if (j.contains("pressed")) j.at("pressed").get_to(c.pressed);
    if (j.contains("selected")) j.at("selected").get_to(c.selected);
    if (j.contains("disabled")) j.at("disabled").get_to(c.disabled);
}
void to_json(Json& j, const SpriteState& s) {
    j = Json{{"highlightedSprite", s.highlightedSprite}, {"pressedSprite", s.pressedSprite},
             {"selectedSprite", s.selectedSprite}, {"disabledSprite", s.disabledSprite}};
}
void from_json(const Json& j, SpriteState& s) {
    // As with the colours, missing keys keep their sprite, while an explicit null clears it.
    if (j.contains("highlightedSprite")) j.at("highlightedSprite").get_to(s.highlightedSprite);
    if (j.contains("pressedSprite")) j.at("pressedSprite").get_to(s.pressedSprite);
    if (j.contains("selectedSprite")) j.at("selectedSprite").get_to(s.selectedSprite);
    if (j.contains("disabledSprite")) j.at("disabledSprite").get_to(s.disabledSprite);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    // Only authored settings are registered; pressed, hovered and selected are runtime state and
    // stay out of the data.
    t.Field("_interactable", &Selectable::_interactable)
        .Field("_transition", &Selectable::_transition)
        .Field("_targetGraphic", &Selectable::_targetGraphic)
        .Field("_colors", &Selectable::_colors)
        .Field("_spriteState", &Selectable::_spriteState);
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(*gameObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return nullptr;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(TargetGraphic()); }

// The order of the tests is the priority. A control that is hovered and pressed reports Pressed,
// and a selected one does not show its highlight under the pointer.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pressed) return SelectionState::Pressed;
    if (_selected) return SelectionState::Selected;
    if (_hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    // Selection is given up only if this object holds it, so switching off one control leaves
    // another's selection alone.
    if (!on && UIEventSystem::Instance().Selected() == gameObject()) UIEventSystem::Instance().SetSelected(nullptr);
    ApplyState();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    _targetGraphic = g;
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    SelectionState state = CurrentState();
    if (_transition == SelectableTransition::ColorTint) {
        // Starting at normal means c is valid for every state, and the Normal case has nothing to
        // do.
        const glm::vec4* c = &_colors.normal;
        switch (state) {
            case SelectionState::Highlighted: c = &_colors.highlighted; break;
            case SelectionState::Pressed: c = &_colors.pressed; break;
            case SelectionState::Selected: c = &_colors.selected; break;
            case SelectionState::Disabled: c = &_colors.disabled; break;
            case SelectionState::Normal: break;
        }
        g->SetStateTint(*c);
    } else if (_transition == SelectableTransition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            // Stays null for Normal and for states without a sprite. The null is still passed on,
            // because skipping the call would leave the previous state's override in place.
            SpritePtr s;
            switch (state) {
                case SelectionState::Highlighted: s = _spriteState.highlightedSprite; break;
                case SelectionState::Pressed: s = _spriteState.pressedSprite; break;
                case SelectionState::Selected: s = _spriteState.selectedSprite; break;
                case SelectionState::Disabled: s = _spriteState.disabledSprite; break;
                case SelectionState::Normal: break;
            }
            img->SetOverrideSprite(s);
        }
        // White is the neutral tint; it replaces a colour left from an earlier ColorTint
        // transition.
        g->SetStateTint(glm::vec4(1));
    } else {
        g->SetStateTint(glm::vec4(1));
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    ApplyState();
}

// Unlike the press, the release is taken even when the control is not interactable. Otherwise a
// control disabled while held would come back as Pressed.
void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyState();
}

// Hover is recorded while disabled too, so a control enabled under a resting pointer can show
// Highlighted at once.
void Selectable::OnPointerEnter(const PointerEventData&) {
    _hovered = true;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _hovered = false;
    ApplyState();
}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(); }

// Clears the pointer flags so a press or hover from before the disable cannot reappear when the
// control is enabled again.
void Selectable::OnDisable() {
    _pressed = false;
    _hovered = false;
    if (UIEventSystem::Instance().Selected() == gameObject()) UIEventSystem::Instance().SetSelected(nullptr);
    ApplyState();
}

// Canvas groups above can change without telling the control, so the state is refreshed.
void Selectable::LateUpdate() { ApplyState(); }

}  // namespace Engine

#pragma once
// Base of the controls a pointer can operate (Button, Toggle, Slider, InputField, ScrollRect
// is not one). IsInteractable() is the own flag and every canvas group above. The state
// (normal, highlighted, pressed, selected, disabled) drives the target graphic: a colour
// tint, or a sprite swap on an Image target (the disabled sprite also when not interactable).
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Graphic;
class Image;

enum class SelectableTransition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    glm::vec4 normal{1, 1, 1, 1};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 selected{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

void to_json(Json& j, const ColorBlock& c);
void from_json(const Json& j, ColorBlock& c);
void to_json(Json& j, const SpriteState& s);
void from_json(const Json& j, SpriteState& s);

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
public:
    Selectable() = default;

    bool Interactable() const { return _interactable; }
    // Own flag, canvas groups above, and active and enabled.
    bool IsInteractable() const;
    SelectableTransition Transition() const { return _transition; }
    Graphic* TargetGraphic() const;
    // The target graphic when it is an Image.
    Image* image() const;
    const ColorBlock& Colors() const { return _colors; }
    const SpriteState& GetSpriteState() const { return _spriteState; }
    SelectionState CurrentState() const;

    void SetInteractable(bool on);
    void SetTransition(SelectableTransition t) { _transition = t; }
    void SetTargetGraphic(Graphic* g);
    void SetColors(const ColorBlock& c) { _colors = c; }
    void SetSpriteState(const SpriteState& s) { _spriteState = s; }
    // Applies the state to the target graphic now (the frame update does it too).
    void ApplyState();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnSelect() override { _selected = true; }
    void OnDeselect() override { _selected = false; }

    // Without an authored target graphic, a graphic on the same object is the target.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    bool _interactable = true;
    SelectableTransition _transition = SelectableTransition::ColorTint;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
    SpriteState _spriteState;

    bool _pressed = false;
    bool _hovered = false;
    bool _selected = false;
};

}  // namespace Engine

#pragma once
// Base of widgets that draw (Image, Label). Colour is the authored tint; a selectable's
// transition adds its own state tint on top, so a disabled button greys without losing
// the authored colour. raycastTarget decides whether pointers can hit it.
#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {

class RectTransform;
class Font;

// What a graphic needs to write its geometry.
struct UIDrawContext {
    UIDrawList& list;
    glm::mat3 canvasToScreen;  // canvas units to screen pixels (y down)
    float alpha = 1.0f;        // canvas groups above
    float scale = 1.0f;        // pixels per unit
};

class Graphic : public Component {
public:
    Graphic() = default;

    const glm::vec4& Color() const { return _color; }
    const glm::vec4& StateTint() const { return _stateTint; }
    bool RaycastTarget() const { return _raycastTarget; }
    RectTransform* Rect() const;

    void SetColor(const glm::vec4& c) { _color = c; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    void SetStateTint(const glm::vec4& c) { _stateTint = c; }

    virtual void Populate(UIDrawContext& ctx) const = 0;

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    glm::vec4 DrawColor(float alpha) const;
    // Screen pixel position of a local point.
    glm::vec2 ToScreen(const UIDrawContext& ctx, glm::vec2 local) const;

    glm::vec4 _color{1.0f};
    glm::vec4 _stateTint{1.0f};
    bool _raycastTarget = true;
    mutable RectTransform* _rect = nullptr;
};

}  // namespace Engine

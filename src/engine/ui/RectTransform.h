#pragma once
// The 2D layout of a UI object inside its parent's rectangle.
//
// Spaces: local (units, origin at this rect's pivot, y up), canvas (units, origin at the
// canvas's bottom-left corner, y up) and screen (pixels, origin top-left, y down, the
// Input convention). The canvas maps canvas units to pixels with its scale factor.
//
// Authored: AnchorMin/AnchorMax (fractions of the parent rect), AnchoredPosition (pivot
// offset from the anchor reference point), SizeDelta (size beyond the anchor span), Pivot
// (fraction of the own rect). Scale (x, y) and the z rotation (degrees) are the object's
// Transform scale and rotation, so code that scales a transform scales the widget.
//
// Computed by the layout pass (Canvas, LayoutRebuilder): Rect(), LocalToCanvas(), corners,
// and screen point conversions. After a pass the object's Transform local position holds
// the pivot position in the parent's local space, so world positions are canvas units.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>

#include "engine/scene/Component.h"

namespace Engine {

class Canvas;
class Graphic;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class CanvasGroup;
class RectMask;
class ILayoutSource;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    RectTransform() = default;
    // The rect transform of an object, or null.
    static RectTransform* Of(const GameObject* object);

    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    const glm::vec2& Pivot() const { return _pivot; }
    glm::vec2 Scale() const;
    float RotationZ() const;

    // x, y of the lower-left corner relative to the pivot, then width, height (units).
    const glm::vec4& Rect() const { return _rect; }
    glm::vec2 Size() const { return {_rect.z, _rect.w}; }
    const glm::mat3& LocalToCanvas() const { return _toCanvas; }
    glm::vec2 LocalToCanvasPoint(glm::vec2 local) const;
    glm::vec2 CanvasToLocalPoint(glm::vec2 canvas) const;
    // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> CanvasCorners() const;
    // Corners in screen pixels, same order.
    std::array<glm::vec2, 4> ScreenCorners() const;
    glm::vec2 ScreenCenter() const;
    // False when the canvas cannot invert the mapping (zero scale).
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    glm::vec2 LocalPointToScreenPoint(glm::vec2 local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    bool ContainsLocalPoint(glm::vec2 local) const;

    RectTransform* ParentRect() const;
    Canvas* GetCanvas() const;

    void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { _anchorMin = min; _anchorMax = max; }
    void SetAnchoredPosition(glm::vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { _sizeDelta = v; }
    void SetPivot(glm::vec2 v) { _pivot = v; }
    void SetScale(glm::vec2 s);
    void SetRotationZ(float degrees);
    // Makes the rect this size along an axis, whatever its anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();

    // Layout pass: the rect along one axis from the parent's size, and the matrices.
    void ComputeAxis(int axis, float parentSize);
    void ComputeMatrix(const glm::mat3& parentToCanvas, const glm::vec4& parentRect, Canvas* canvas);

    // Widgets on the same object that the layout and draw passes use, looked up again
    // whenever the object's component list changed.
    Graphic* GetGraphic() const { return Bound().graphic; }
    LayoutGroup* GetLayoutGroup() const { return Bound().layoutGroup; }
    ContentSizeFitter* GetSizeFitter() const { return Bound().sizeFitter; }
    bool HasLayoutSource() const { return Bound().sourceCount > 0; }
    // The size sources on this object (images, labels, groups, layout elements), up to four.
    int LayoutSourceCount() const { return Bound().sourceCount; }
    ILayoutSource* LayoutSource(int i, const Component** owner = nullptr) const {
        if (owner) *owner = Bound().sourceOwners[i];
        return Bound().sources[i];
    }
    LayoutElement* GetLayoutElement() const { return Bound().layoutElement; }
    // A LayoutElement here asks the layout groups to skip this rect.
    bool IgnoresLayout() const;
    CanvasGroup* GetCanvasGroup() const { return Bound().canvasGroup; }
    RectMask* GetMask() const { return Bound().mask; }
    // A widget on this object is going away.
    void Unbind() { _bound.count = static_cast<size_t>(-1); }

    static void Reflect(TypeBuilder<RectTransform>& t);

private:
    struct Binding {
        size_t count = static_cast<size_t>(-1);
        Graphic* graphic = nullptr;
        LayoutGroup* layoutGroup = nullptr;
        ContentSizeFitter* sizeFitter = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        RectMask* mask = nullptr;
        LayoutElement* layoutElement = nullptr;
        ILayoutSource* sources[4] = {};
        const Component* sourceOwners[4] = {};
        int sourceCount = 0;
    };
    const Binding& Bound() const;

    mutable Binding _bound;
    WeakRef<Canvas> _canvas;
    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f, 0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    glm::vec2 _pivot{0.5f, 0.5f};

    glm::vec4 _rect{-50, -50, 100, 100};
    glm::mat3 _toCanvas{1.0f};
    glm::mat3 _fromCanvas{1.0f};
};

}  // namespace Engine

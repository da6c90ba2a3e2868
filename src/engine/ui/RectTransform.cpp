/*
 * Turns a UI object's anchors, pivot, offset and size into a rectangle and into matrices to and
 * from canvas units. ComputeAxis works out the rect along one axis from the parent's size, and
 * ComputeMatrix then places the pivot in the parent's rect, so a parent has to be computed before
 * its children. The point and corner conversions only read those results, so a changed anchor or
 * offset shows in them after the next computation, not at once.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <typeinfo>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIJson.h"

ENGINE_TYPE(Engine::RectTransform, "Engine.RectTransform", Engine::Component);

namespace Engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("_anchorMin", &RectTransform::_anchorMin)
        .Field("_anchorMax", &RectTransform::_anchorMax)
        .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("_sizeDelta", &RectTransform::_sizeDelta)
        .Field("_pivot", &RectTransform::_pivot);
}

RectTransform* RectTransform::Of(const GameObject* object) {
    if (!object) return nullptr;
    // The rect transform is nearly always the first component. An exact type check there is
    // much cheaper than dynamic_cast, which the layout and draw passes would call per node.
    const auto& comps = object->Components();
    if (!comps.empty()) {
        Component* first = comps.front().get();
        // The exact type match makes the static_cast valid; a derived type, or a rect transform
        // later in the list, is left to the GetComponent lookup.
        if (typeid(*first) == typeid(RectTransform)) return static_cast<RectTransform*>(first);
    }
    return object->GetComponent<RectTransform>();
}

// The component count is the cache key: a changed count triggers a new scan, and Unbind sets it to
// the largest size_t so that the next call scans again even if the count comes out the same.
const RectTransform::Binding& RectTransform::Bound() const {
    GameObject* o = gameObject();
    size_t count = o ? o->Components().size() : 0;
    if (_bound.count == count) return _bound;
    _bound = Binding{};
    _bound.count = count;
    if (!o) return _bound;
    for (const auto& c : o->Components()) {
        Component* p = c.get();
        if (!_bound.graphic) _bound.graphic = dynamic_cast<Graphic*>(p);
        if (!_bound.layoutGroup) _bound.layoutGroup = dynamic_cast<LayoutGroup*>(p);
        if (!_bound.sizeFitter) _bound.sizeFitter = dynamic_cast<ContentSizeFitter*>(p);
        if (!_bound.layoutElement) _bound.layoutElement = dynamic_cast<LayoutElement*>(p);
        if (!_bound.canvasGroup) _bound.canvasGroup = dynamic_cast<CanvasGroup*>(p);
        if (!_bound.mask) _bound.mask = dynamic_cast<RectMask*>(p);
        // One component can fill a slot above and also be a size source; sources past the fourth
        // are dropped.
        if (auto* src = dynamic_cast<ILayoutSource*>(p); src && _bound.sourceCount < 4) {
            _bound.sources[_bound.sourceCount] = src;
            _bound.sourceOwners[_bound.sourceCount++] = p;
        }
    }
    return _bound;
}

bool RectTransform::IgnoresLayout() const {
    LayoutElement* le = GetLayoutElement();
    return le && le->Enabled() && le->IgnoreLayout();
}

glm::vec2 RectTransform::Scale() const {
    const glm::vec3& s = const_cast<RectTransform*>(this)->transform().LocalScale();
    return {s.x, s.y};
}

float RectTransform::RotationZ() const {
    return const_cast<RectTransform*>(this)->transform().LocalEulerAngles().z;
}

void RectTransform::SetScale(glm::vec2 s) {
    float z = transform().LocalScale().z;
    transform().SetLocalScale(glm::vec3(s, z));
}

void RectTransform::SetRotationZ(float degrees) { transform().SetLocalEulerAngles(glm::vec3(0, 0, degrees)); }

// Solves ComputeAxis for the size delta. With a 200 wide parent, anchors 0.25 and 0.75 and a
// wanted size of 50, the delta is 50 - 200 * 0.5 = -50. The rect is updated at once, the matrices
// are not.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int a = static_cast<int>(axis);
    RectTransform* parent = ParentRect();
    float parentSize = parent ? parent->_rect[a + 2] : 0.0f;
    _sizeDelta[a] = size - parentSize * (_anchorMax[a] - _anchorMin[a]);
    ComputeAxis(a, parentSize);
}

void RectTransform::Stretch() {
    _anchorMin = glm::vec2(0);
    _anchorMax = glm::vec2(1);
    _anchoredPosition = glm::vec2(0);
    _sizeDelta = glm::vec2(0);
}

// For a parent size of 200, anchors 0 and 1, a size delta of -20 and pivot 0.5, the size is 180
// and the rect starts at -90, because local coordinates have their origin at the pivot.
void RectTransform::ComputeAxis(int axis, float parentSize) {
    float size = parentSize * (_anchorMax[axis] - _anchorMin[axis]) + _sizeDelta[axis];
    _rect[axis] = -_pivot[axis] * size;
    _rect[axis + 2] = size;
}

void RectTransform::ComputeMatrix(const glm::mat3& parentToCanvas, const glm::vec4& parentRect, Canvas* canvas) {
    if (_canvas.Get() != canvas) _canvas = canvas;
    // With split anchors the reference point lies between them at the pivot's fraction: anchors
    // 0.2 and 0.6 with pivot 0.5 give 0.4 of the parent's size, counted from its lower-left
    // corner.
    glm::vec2 anchorRef = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    glm::vec2 pos = glm::vec2(parentRect.x, parentRect.y) + glm::vec2(parentRect.z, parentRect.w) * anchorRef +
                    _anchoredPosition;
    Transform& t = transform();
    glm::vec3 local(pos, 0.0f);
    if (t.LocalPosition() != local) t.SetLocalPosition(local);
    // The z rotation as the image of the x axis, so no Euler angles are needed per frame.
    const glm::quat& q = t.LocalRotation();
    glm::vec3 xAxis = q * glm::vec3(1, 0, 0);
    glm::vec2 dir(xAxis.x, xAxis.y);
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // A rotation that turns the x axis out of the plane leaves no usable direction, so the angle
    // falls back to zero instead of dividing by nearly zero.
    dir = len > 1e-6f ? dir / len : glm::vec2(1, 0);
    const glm::vec3& s = t.LocalScale();
    glm::mat3 local2(1.0f);
    local2[0] = glm::vec3(dir.x * s.x, dir.y * s.x, 0);
    local2[1] = glm::vec3(-dir.y * s.y, dir.x * s.y, 0);
    local2[2] = glm::vec3(pos, 1);
    _toCanvas = parentToCanvas * local2;
    // For an affine matrix this 2x2 determinant is that of the whole. A collapsed matrix, say from
    // a zero scale, gets an all-zero inverse, which ScreenPointToLocalPoint takes as its sign to
    // fail.
    float det = _toCanvas[0][0] * _toCanvas[1][1] - _toCanvas[1][0] * _toCanvas[0][1];
    _fromCanvas = std::abs(det) > 1e-12f ? glm::inverse(_toCanvas) : glm::mat3(0.0f);
}

glm::vec2 RectTransform::LocalToCanvasPoint(glm::vec2 local) const {
    glm::vec3 p = _toCanvas * glm::vec3(local, 1);
    return {p.x, p.y};
}

glm::vec2 RectTransform::CanvasToLocalPoint(glm::vec2 canvas) const {
    glm::vec3 p = _fromCanvas * glm::vec3(canvas, 1);
    return {p.x, p.y};
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    float x0 = _rect.x, y0 = _rect.y, x1 = _rect.x + _rect.z, y1 = _rect.y + _rect.w;
    return {LocalToCanvasPoint({x0, y0}), LocalToCanvasPoint({x0, y1}), LocalToCanvasPoint({x1, y1}),
            LocalToCanvasPoint({x1, y0})};
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    auto c = CanvasCorners();
    if (Canvas* canvas = GetCanvas())
        for (auto& p : c) p = canvas->CanvasToScreen(p);
    return c;
}

glm::vec2 RectTransform::ScreenCenter() const {
    return LocalPointToScreenPoint({_rect.x + _rect.z * 0.5f, _rect.y + _rect.w * 0.5f});
}

// Leaves local untouched when it returns false, so callers can preset a fallback value.
bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    Canvas* canvas = GetCanvas();
    if (!canvas || canvas->ScaleFactor() <= 0.0f) return false;
    if (_fromCanvas == glm::mat3(0.0f)) return false;
    local = CanvasToLocalPoint(canvas->ScreenToCanvas(screen));
    return true;
}

glm::vec2 RectTransform::LocalPointToScreenPoint(glm::vec2 local) const {
    glm::vec2 c = LocalToCanvasPoint(local);
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->CanvasToScreen(c) : c;
}

// Edges count as inside, and a rect with a negative width or height contains no point.
bool RectTransform::ContainsLocalPoint(glm::vec2 p) const {
    return p.x >= _rect.x && p.x <= _rect.x + _rect.z && p.y >= _rect.y && p.y <= _rect.y + _rect.w;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screen, local) && ContainsLocalPoint(local);
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* o = gameObject();
    return o ? Of(o->Parent()) : nullptr;
}

// Uses the canvas stored by the last ComputeMatrix and searches the parents only while that
// reference is empty.
Canvas* RectTransform::GetCanvas() const {
    if (Canvas* c = _canvas.Get()) return c;
    GameObject* o = gameObject();
    return o ? o->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace Engine

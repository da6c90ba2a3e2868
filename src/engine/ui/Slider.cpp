/*
 * Keeps a value within two limits and mirrors it in the anchors of the fill and handle rects.
 * Pointer input becomes a 0..1 fraction in FromPointer, and that, like the value and limit
 * setters, ends in Set, which clamps, stores, redraws and notifies in that order. Press and drag
 * also pass through the interactable check inherited from Selectable.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

ENGINE_TYPE(Engine::Slider, "Engine.Slider", Engine::Selectable);

namespace Engine {

NLOHMANN_JSON_SERIALIZE_ENUM(SliderDirection, {{SliderDirection::LeftToRight, "LeftToRight"},
                                               {SliderDirection::RightToLeft, "RightToLeft"},
                                               {SliderDirection::BottomToTop, "BottomToTop"},
                                               {SliderDirection::TopToBottom, "TopToBottom"}})

void Slider::Reflect(TypeBuilder<Slider>& t) {
    // The custom step clamps the loaded value by writing the field directly, so loading raises no
    // event and moves no rects.
    t.Field("_minValue", &Slider::_minValue)
        .Field("_maxValue", &Slider::_maxValue)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_value", &Slider::_value)
        .Field("_direction", &Slider::_direction)
        .Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect)
        .Custom([](Slider& s, const Json&) { s._value = s.Clamp(s._value); });
}

float Slider::Clamp(float v) const {
    // std::clamp needs its lower bound first, so limits given in reverse are sorted here.
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    v = std::clamp(v, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work: from 10 to 0, a value of 8 gives -2
    // / -10 = 0.2.
    if (_maxValue == _minValue) return 0.0f;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

// The value and visuals are updated before the event, so listeners read the new state. Visuals are
// refreshed even for an unchanged value: at 5, raising the maximum from 10 to 20 moves the handle
// from 0.5 to 0.25 without an event.
void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetNormalizedValue(float n) { Set(_minValue + (_maxValue - _minValue) * std::clamp(n, 0.0f, 1.0f), true); }

// Setting the current value again clamps it to the new limit and notifies if that changed it.
void Slider::SetMinValue(float v) {
    _minValue = v;
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
}

void Slider::FromPointer(glm::vec2 screen) {
    // The track is the area the fill or handle moves in, else the slider itself.
    RectTransform* track = nullptr;
    // The parent is measured because the fill's own rect changes size with the value.
    if (RectTransform* f = _fillRect.Get()) track = f->ParentRect();
    if (!track)
        if (RectTransform* h = _handleRect.Get()) track = h->ParentRect();
    if (!track) track = GetComponent<RectTransform>();
    glm::vec2 local;
    if (!track || !track->ScreenPointToLocalPoint(screen, local)) return;
    glm::vec4 r = track->Rect();
    bool horizontal = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
    // r holds the lower corner in x, y and the size in z, w. With r.x = -100 and r.z = 200,
    // local.x = 50 gives 0.75, or 0.25 after the flip for RightToLeft. A track without size gives
    // 0 before the flip.
    float n = horizontal ? (r.z > 0 ? (local.x - r.x) / r.z : 0.0f) : (r.w > 0 ? (local.y - r.y) / r.w : 0.0f);
    if (_direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e.position);
}

// Nothing to prepare, since OnDrag uses the pointer's absolute position, not its movement.
void Slider::OnBeginDrag(const PointerEventData&) {}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// Picks up a direction or rect changed through setters that do not redraw.
void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool reverse = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    int axis = (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1;
    if (RectTransform* f = _fillRect.Get()) {
        glm::vec2 amin(0), amax(1);
        // For n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis stays
        // fully stretched.
        if (reverse) amin[axis] = 1.0f - n;
        else amax[axis] = n;
        f->SetAnchors(amin, amax);
    }
    if (RectTransform* h = _handleRect.Get()) {
        glm::vec2 amin(0), amax(1);
        // Both anchors meet in one point on the slider's axis, so the handle moves without
        // stretching along it.
        amin[axis] = amax[axis] = reverse ? 1.0f - n : n;
        h->SetAnchors(amin, amax);
    }
}

}  // namespace Engine

#pragma once
// A value between MinValue and MaxValue, rounded to whole numbers when WholeNumbers is on.
// Pressing or dragging sets the value from the pointer's position along the slider's rect.
// The fill rect's anchors span from the start to the value; the handle rect sits at it.
// onValueChanged runs when the value changes (not from SetValueWithoutNotify).
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    Slider() = default;

    Event<float> onValueChanged;

    float Value() const { return _value; }
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    bool WholeNumbers() const { return _wholeNumbers; }
    float NormalizedValue() const;
    SliderDirection Direction() const { return _direction; }
    RectTransform* FillRect() const { return _fillRect.Get(); }
    RectTransform* HandleRect() const { return _handleRect.Get(); }

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float n);
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    void SetDirection(SliderDirection d) { _direction = d; }
    void SetFillRect(RectTransform* r) { _fillRect = r; }
    void SetHandleRect(RectTransform* r) { _handleRect = r; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<Slider>& t);

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void FromPointer(glm::vec2 screen);
    void UpdateVisuals();

    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

}  // namespace Engine

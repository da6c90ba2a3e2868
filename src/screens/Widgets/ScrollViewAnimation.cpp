/*
 * Drives a ScrollRect by velocity instead of setting its position. AnimateToTarget replaces any
 * running sequence with a new one, which measures the vertical gap between element and target
 * point anew each frame. _animation holds the sequence id, 0 when there is none.
 */
#include "screens/Widgets/ScrollViewAnimation.h"

#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void ScrollViewAnimation::Awake() { _scrollRect = GetComponent<Engine::ScrollRect>(); }

// Animate can return early without clearing _animation, so the id alone does not prove that it
// still runs.
bool ScrollViewAnimation::Animating() const { return _animation && runtime().Sequences().IsRunning(_animation); }

float ScrollViewAnimation::Distance(const Engine::RectTransform& element) const {
    float target = _targetPoint ? _targetPoint->transform().Position().y : 0.0f;
    return element.transform().Position().y - target;
}

void ScrollViewAnimation::AnimateToTarget(Engine::RectTransform* element) {
    StopAnimation();
    if (!element) return;
    _animation = StartSequence(Animate(Engine::WeakRef<Engine::RectTransform>(element)));
}

void ScrollViewAnimation::StopAnimation() {
    if (_animation) StopSequence(_animation);
    _animation = 0;
}

Engine::Sequence ScrollViewAnimation::Animate(Engine::WeakRef<Engine::RectTransform> element) {
    auto* start = element.Get();
    if (!start || !_scrollRect) co_return;
    // A gap of 600 with _time 2 gives a speed of 300 and a budget of 3 seconds.
    float speed = std::abs(Distance(*start)) / _time;
    float budget = _time * 1.5f;
    for (;;) {
        auto* e = element.Get();
        if (!e) co_return;
        float d = Distance(*e);
        // Running out of budget ends the loop just like arriving, so the final speed is set either
        // way.
        if (std::abs(d) <= _threshold || budget <= 0.0f) break;
        budget -= Engine::Time::DeltaTime();
        // An element above the target gets a negative velocity, one below it a positive one.
        _scrollRect->SetVelocity({0.0f, d >= 0.0f ? -speed : speed});
        co_await Engine::NextFrame();
    }
    _scrollRect->SetVelocity({0.0f, _thresholdAnimationSpeed});
    _animation = 0;
}

void ScrollViewAnimation::Reflect(Engine::TypeBuilder<ScrollViewAnimation>& t) {
    t.Field("_targetPoint", &ScrollViewAnimation::_targetPoint)
        .Field("_time", &ScrollViewAnimation::_time)
        .Field("_threshold", &ScrollViewAnimation::_threshold)
        .Field("_thresholdAnimationSpeed", &ScrollViewAnimation::_thresholdAnimationSpeed);
}

ENGINE_TYPE(ScrollViewAnimation, "ScrollViewAnimation", Engine::Component);

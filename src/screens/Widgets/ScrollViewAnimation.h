#pragma once
// Scrolls the scroll view on its object until an element's height meets a target point:
// the velocity is set every frame (at most 1.5 x _time seconds, at the speed that would
// cover the start distance in _time), then, within _threshold, to the final speed once.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"
#include "engine/scene/SequenceRunner.h"

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

class ScrollViewAnimation : public Engine::Component {
public:
    // Queries
    bool Animating() const;

    // Changes
    // Stops a running animation and starts one towards the element.
    void AnimateToTarget(Engine::RectTransform* element);
    void StopAnimation();

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<ScrollViewAnimation>& t);

private:
    Engine::Sequence Animate(Engine::WeakRef<Engine::RectTransform> element);
    float Distance(const Engine::RectTransform& element) const;

    Engine::Ref<Engine::GameObject> _targetPoint;
    float _time = 2.0f;
    float _threshold = 50.0f;
    float _thresholdAnimationSpeed = 20.0f;
    Engine::ScrollRect* _scrollRect = nullptr;
    Engine::SequenceId _animation = 0;
};

#pragma once
// A scroll view: dragging moves the content rect inside the viewport; on release it keeps
// moving with its velocity (units per second), slowing by the deceleration rate per second.
// Clamped and elastic movement keep the content covering the viewport. Velocity can be set
// from code (scroll animations do). Put a RectMask on the viewport to clip the content.
#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public IPointerDownHandler {
public:
    ScrollRect() = default;

    Event<glm::vec2> onValueChanged;  // normalized position

    RectTransform* Content() const { return _content.Get(); }
    RectTransform* Viewport() const;
    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    ScrollMovement MovementType() const { return _movementType; }
    const glm::vec2& Velocity() const { return _velocity; }
    bool Inertia() const { return _inertia; }
    float DecelerationRate() const { return _decelerationRate; }
    // 0..1 per axis: (0, 0) shows the content's bottom-left, (0, 1) its top.
    glm::vec2 NormalizedPosition() const;
    bool IsDragging() const { return _dragging; }

    void SetContent(RectTransform* r) { _content = r; }
    void SetViewport(RectTransform* r) { _viewport = r; }
    void SetHorizontal(bool on) { _horizontal = on; }
    void SetVertical(bool on) { _vertical = on; }
    void SetMovementType(ScrollMovement m) { _movementType = m; }
    void SetVelocity(glm::vec2 v) { _velocity = v; }
    void SetInertia(bool on) { _inertia = on; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }
    void SetNormalizedPosition(glm::vec2 n);
    void StopMovement() { _velocity = glm::vec2(0); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e, float notches) override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<ScrollRect>& t);

private:
    // How far the content must move to cover the viewport again (units, per axis).
    glm::vec2 Offset(glm::vec2 delta) const;
    glm::vec2 LocalPointer(glm::vec2 screen) const;
    void MoveContent(glm::vec2 anchored);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    ScrollMovement _movementType = ScrollMovement::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 50.0f;

    glm::vec2 _velocity{0};
    bool _dragging = false;
    glm::vec2 _dragStartPointer{0};
    glm::vec2 _dragStartContent{0};
    glm::vec2 _lastContent{0};
};

}  // namespace Engine

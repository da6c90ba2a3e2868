/*
 * Scrolls a content rect inside a viewport by drag, wheel or code, and carries it on with inertia
 * or a spring back to the edge. Input handlers and LateUpdate work out a wanted anchored position,
 * correct it with Offset where the movement type demands it, and pass it to MoveContent. While a
 * drag lasts, LateUpdate only measures velocity; once OnEndDrag clears the flag, it uses that
 * velocity to move the content. Bounds come from the rects' current matrices, so the layout has to
 * have run first.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

ENGINE_TYPE(Engine::ScrollRect, "Engine.ScrollRect", Engine::Component);

namespace Engine {

NLOHMANN_JSON_SERIALIZE_ENUM(ScrollMovement, {{ScrollMovement::Unrestricted, "Unrestricted"},
                                              {ScrollMovement::Elastic, "Elastic"},
                                              {ScrollMovement::Clamped, "Clamped"}})

namespace {
struct Bounds {
    glm::vec2 min, max;
};

// Moves towards the target like a critically damped spring, with e as a polynomial approximation
// of exp(-x), and updates velocity for the next call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step would pass the target, so it lands exactly there with no speed left and cannot
    // swing to the other side.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

// Dampens an overshoot so that it nears the view size without reaching it: 100 units over in a 100
// unit view give (1 - 1 / 1.55) * 100, about 35.5. The sign follows the input.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("_content", &ScrollRect::_content)
        .Field("_viewport", &ScrollRect::_viewport)
        .Field("_horizontal", &ScrollRect::_horizontal)
        .Field("_vertical", &ScrollRect::_vertical)
        .Field("_movementType", &ScrollRect::_movementType)
        .Field("_elasticity", &ScrollRect::_elasticity)
        .Field("_inertia", &ScrollRect::_inertia)
        .Field("_decelerationRate", &ScrollRect::_decelerationRate)
        .Field("_scrollSensitivity", &ScrollRect::_scrollSensitivity);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

namespace {
// The content's extent in viewport space, grown to the view's size around its pivot.
bool ContentBounds(const RectTransform& content, const RectTransform& view, Bounds& out) {
    auto corners = content.CanvasCorners();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (auto& c : corners) {
        glm::vec2 p = view.CanvasToLocalPoint(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 viewSize = view.Size();
    for (int a = 0; a < 2; ++a) {
        float excess = viewSize[a] - (hi[a] - lo[a]);
        if (excess > 0) {
            // The pivot shares out the padding: content 40 high with pivot 1 in a 100 high view
            // gets all 60 units below it, which makes the top its resting edge.
            lo[a] -= excess * content.Pivot()[a];
            hi[a] += excess * (1.0f - content.Pivot()[a]);
        }
    }
    out = {lo, hi};
    return true;
}
}  // namespace

// Returns the correction that brings the content back over the view after a move by delta. If the
// view spans 0 to 100 and the moved content 10 to 310, x gets -10. ContentBounds makes the box at
// least as large as the view, so a gap opens on one side at a time.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
    glm::vec2 offset(0);
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (_movementType == ScrollMovement::Unrestricted || !content || !view) return offset;
    Bounds b;
    ContentBounds(*content, *view, b);
    glm::vec4 v = view->Rect();
    glm::vec2 vmin(v.x, v.y), vmax(v.x + v.z, v.y + v.w);
    glm::vec2 lo = b.min + delta, hi = b.max + delta;
    if (_horizontal) {
        float minOffset = vmin.x - lo.x, maxOffset = vmax.x - hi.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (_vertical) {
        float minOffset = vmin.y - lo.y, maxOffset = vmax.y - hi.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

glm::vec2 ScrollRect::LocalPointer(glm::vec2 screen) const {
    glm::vec2 local(0);
    if (RectTransform* view = Viewport()) view->ScreenPointToLocalPoint(screen, local);
    return local;
}

// Axes that are switched off keep their position, and a move that changes nothing returns before
// the event. The event comes after the matrix refresh because NormalizedPosition measures with
// that matrix.
void ScrollRect::MoveContent(glm::vec2 anchored) {
    RectTransform* content = _content.Get();
    if (!content) return;
    glm::vec2 cur = content->AnchoredPosition();
    if (!_horizontal) anchored.x = cur.x;
    if (!_vertical) anchored.y = cur.y;
    if (anchored == cur) return;
    content->SetAnchoredPosition(anchored);
    // Refresh the content's own matrix so bounds are right within this frame.
    if (RectTransform* parent = content->ParentRect())
        content->ComputeMatrix(parent->LocalToCanvas(), parent->Rect(), content->GetCanvas());
    onValueChanged.Invoke(NormalizedPosition());
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    glm::vec2 n(0);
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return n;
    Bounds b;
    ContentBounds(*content, *view, b);
    glm::vec4 v = view->Rect();
    for (int a = 0; a < 2; ++a) {
        float range = (b.max[a] - b.min[a]) - v[a + 2];
        float viewMin = v[a];
        // 0 means the content's lower or left edge meets the view's. For a view from 0 to 100 and
        // content from -50 to 250, the range is 200 and the result 50 / 200 = 0.25.
        n[a] = range <= 0.0001f ? 0.0f : std::clamp((viewMin - b.min[a]) / range, 0.0f, 1.0f);
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 target) {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return;
    Bounds b;
    ContentBounds(*content, *view, b);
    glm::vec4 v = view->Rect();
    glm::vec2 pos = content->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !_horizontal) || (a == 1 && !_vertical)) continue;
        float range = (b.max[a] - b.min[a]) - v[a + 2];
        float desiredMin = v[a] - std::clamp(target[a], 0.0f, 1.0f) * std::max(range, 0.0f);
        pos[a] += desiredMin - b.min[a];
    }
    MoveContent(pos);
    _velocity = glm::vec2(0);
}

void ScrollRect::OnPointerDown(const PointerEventData&) { _velocity = glm::vec2(0); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* content = _content.Get();
    if (!content) return;
    _dragging = true;
    _velocity = glm::vec2(0);
    // From the press, so the content stays under the finger across the drag threshold.
    _dragStartPointer = LocalPointer(e.pressPosition);
    _dragStartContent = content->AnchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* content = _content.Get();
    if (!_dragging || !content) return;
    // Measured from the drag's start rather than the last event, so the damped overshoot does not
    // build up.
    glm::vec2 pos = _dragStartContent + (LocalPointer(e.position) - _dragStartPointer);
    glm::vec2 offset = Offset(pos - content->AnchoredPosition());
    pos += offset;
    // pos is at the edge now; offset points back inside, so subtracting its damped value lets the
    // content stick out by that smaller amount.
    if (_movementType == ScrollMovement::Elastic) {
        glm::vec2 view = Viewport()->Size();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], view[a]);
    }
    MoveContent(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(const PointerEventData&, float notches) {
    RectTransform* content = _content.Get();
    if (!content) return;
    glm::vec2 delta(0);
    // Vertical wins when both axes are on. Elastic content may pass its edge here, and LateUpdate
    // then springs it back.
    if (_vertical) delta.y = -notches * _scrollSensitivity;
    else if (_horizontal) delta.x = notches * _scrollSensitivity;
    glm::vec2 pos = content->AnchoredPosition() + delta;
    if (_movementType == ScrollMovement::Clamped) pos += Offset(pos - content->AnchoredPosition());
    MoveContent(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    glm::vec2 offset = Offset(glm::vec2(0));
    if (!_dragging && (offset != glm::vec2(0) || _velocity != glm::vec2(0))) {
        glm::vec2 pos = content->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            bool on = a == 0 ? _horizontal : _vertical;
            if (!on) {
                _velocity[a] = 0;
                continue;
            }
            if (_movementType == ScrollMovement::Elastic && offset[a] != 0) {
                float v = _velocity[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], v, _elasticity, dt);
                if (std::abs(v) < 1) v = 0;
                _velocity[a] = v;
            } else if (_inertia) {
                // The rate is the share of speed left after one unit of time, so the decay does
                // not depend on frame rate: 0.25 over 0.5 gives a factor of 0.5.
                _velocity[a] *= std::pow(_decelerationRate, dt);
                if (std::abs(_velocity[a]) < 1) _velocity[a] = 0;
                pos[a] += _velocity[a] * dt;
            } else {
                _velocity[a] = 0;
            }
        }
        if (_movementType == ScrollMovement::Clamped) pos += Offset(pos - content->AnchoredPosition());
        MoveContent(pos);
    }
    if (_dragging && _inertia) {
        glm::vec2 fresh = (content->AnchoredPosition() - _lastContent) / dt;
        // Blends the new speed in gradually: a dt of 0.02 takes 20 percent of the difference, and
        // from 0.1 up the fresh value replaces the old one.
        _velocity = _velocity + (fresh - _velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Stored outside drags too; otherwise the first drag frame would count all earlier movement as
    // speed.
    _lastContent = content->AnchoredPosition();
}

}  // namespace Engine

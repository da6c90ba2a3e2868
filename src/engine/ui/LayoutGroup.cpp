/*
 * Works out how much room a row or column needs, then places its children in the room it got.
 * CalculateLayoutInput adds up the child sizes along the main axis, takes the largest across it,
 * and leaves the result in _total. SetLayout reads _total for the main axis, so the calculation
 * for that axis has to run first, with the same children and settings. Both go through
 * ForEachLaidOut and ChildSizes, which keeps measuring and placing in agreement.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

ENGINE_TYPE(Engine::LayoutGroup, "Engine.LayoutGroup", Engine::Component);
ENGINE_TYPE(Engine::HorizontalLayoutGroup, "Engine.HorizontalLayoutGroup", Engine::LayoutGroup);
ENGINE_TYPE(Engine::VerticalLayoutGroup, "Engine.VerticalLayoutGroup", Engine::LayoutGroup);

namespace Engine {

NLOHMANN_JSON_SERIALIZE_ENUM(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                                          {TextAnchor::UpperCenter, "UpperCenter"},
                                          {TextAnchor::UpperRight, "UpperRight"},
                                          {TextAnchor::MiddleLeft, "MiddleLeft"},
                                          {TextAnchor::MiddleCenter, "MiddleCenter"},
                                          {TextAnchor::MiddleRight, "MiddleRight"},
                                          {TextAnchor::LowerLeft, "LowerLeft"},
                                          {TextAnchor::LowerCenter, "LowerCenter"},
                                          {TextAnchor::LowerRight, "LowerRight"}})

void to_json(Json& j, const RectOffset& r) {
    j = Json{{"left", r.left}, {"right", r.right}, {"top", r.top}, {"bottom", r.bottom}};
}
void from_json(const Json& j, RectOffset& r) {
    // A missing side reads as 0, so JSON that holds only left = 8 pads the left edge alone.
    r.left = j.value("left", 0.0f);
    r.right = j.value("right", 0.0f);
    r.top = j.value("top", 0.0f);
    r.bottom = j.value("bottom", 0.0f);
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.Field("_padding", &LayoutGroup::_padding)
        .Field("_spacing", &LayoutGroup::_spacing)
        .Field("_childAlignment", &LayoutGroup::_childAlignment)
        .Field("_childControlWidth", &LayoutGroup::_childControlWidth)
        .Field("_childControlHeight", &LayoutGroup::_childControlHeight)
        .Field("_childForceExpandWidth", &LayoutGroup::_childForceExpandWidth)
        .Field("_childForceExpandHeight", &LayoutGroup::_childForceExpandHeight);
}

void LayoutGroup::OnDestroy() {
    if (auto* r = GetComponent<RectTransform>()) r->Unbind();
}

namespace {

float PaddingAlong(const RectOffset& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }

// The children the group places: active, with a rect, not ignoring layout.
template <class F>
void ForEachLaidOut(GameObject& o, F&& f) {
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        GameObject* child = o.Child(i);
        if (!child->ActiveInHierarchy()) continue;
        RectTransform* r = RectTransform::Of(child);
        if (!r || r->IgnoresLayout()) continue;
        f(*r);
    }
}

// A child's size from its anchors and size delta inside a parent of this size.
float OwnSize(const RectTransform& child, int axis, float parentSize) {
    // Equal anchors leave the size delta as the whole size. Anchors 0.25 to 0.75 in a parent of
    // 200 with a delta of 10 give 110.
    return parentSize * (child.AnchorMax()[axis] - child.AnchorMin()[axis]) + child.SizeDelta()[axis];
}

// A child whose size is not controlled reports its own size as both minimum and preferred, so its
// slot does not shrink below it. Expanding lifts flexible to at least 1, which gives children
// without a say a share of the spare room.
LayoutSizes ChildSizes(RectTransform& child, int axis, bool control, bool expand, float parentSize) {
    LayoutSizes s;
    if (!control) {
        s.min = s.preferred = OwnSize(child, axis, parentSize);
        s.flexible = 0;
    } else {
        s = LayoutElement::Of(child, axis);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// pos is the distance from the group's left or top edge. Both anchors are folded onto that edge,
// so the size delta becomes the full size whatever the parent measures. Anchored positions grow
// upwards, hence the minus signs on the vertical axis: pos 10, size 40 and pivot 0.5 give -10 - 40
// * 0.5 = -30.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    glm::vec2 amin = child.AnchorMin(), amax = child.AnchorMax();
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchors(amin, amax);
    glm::vec2 sd = child.SizeDelta();
    sd[axis] = size;
    child.SetSizeDelta(sd);
    glm::vec2 ap = child.AnchoredPosition();
    float pivot = child.Pivot()[axis];
    ap[axis] = axis == 0 ? pos + size * pivot : -pos - size * (1.0f - pivot);
    child.SetAnchoredPosition(ap);
}

}  // namespace

void LayoutGroup::CalculateLayoutInput(int axis) {
    float padding = PaddingAlong(_padding, axis);
    bool control = ChildControlSize(axis);
    bool expand = ChildForceExpand(axis);
    bool across = axis != MainAxis();
    auto* rect = RectTransform::Of(gameObject());
    float groupSize = rect ? rect->Size()[axis] : 0.0f;
    // Padding is the starting point, so a group with no children still asks for it.
    LayoutSizes total{padding, padding, 0};
    int count = 0;
    ForEachLaidOut(*gameObject(), [&](RectTransform& child) {
        LayoutSizes s = ChildSizes(child, axis, control, expand, groupSize);
        if (across) {
            total.min = std::max(s.min + padding, total.min);
            total.preferred = std::max(s.preferred + padding, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + _spacing;
            total.preferred += s.preferred + _spacing;
            total.flexible += s.flexible;
        }
        ++count;
    });
    // Each child added a gap after itself, but three children have only two gaps between them.
    if (!across && count > 0) {
        total.min -= _spacing;
        total.preferred -= _spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    _total[axis] = total;
}

void LayoutGroup::SetLayout(int axis) {
    auto* rect = RectTransform::Of(gameObject());
    if (!rect) return;
    float size = rect->Size()[axis];
    bool control = ChildControlSize(axis);
    bool expand = ChildForceExpand(axis);
    // TextAnchor lists three rows of three, so its index yields both alignments as 0, 0.5 or 1.
    // MiddleRight is 5: 5 % 3 = 2 gives 1.0 horizontally, 5 / 3 = 1 gives 0.5 vertically.
    // Reordering the enum would break this.
    float alignment = axis == 0 ? (static_cast<int>(_childAlignment) % 3) * 0.5f
                                : (static_cast<int>(_childAlignment) / 3) * 0.5f;
    float padding = PaddingAlong(_padding, axis);
    float lead = axis == 0 ? _padding.left : _padding.top;
    // required leaves the padding out. With size 200, padding 10 on both sides, required 100 and
    // centred children, the start is 10 + (200 - 120) * 0.5 = 50.
    auto startOffset = [&](float required) { return lead + (size - (required + padding)) * alignment; };

    if (axis != MainAxis()) {
        float inner = size - padding;
        ForEachLaidOut(*gameObject(), [&](RectTransform& child) {
            LayoutSizes s = ChildSizes(child, axis, control, expand, size);
            float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            if (s.min > (s.flexible > 0 ? size : s.preferred)) required = s.min;
            float start = startOffset(required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // A child that keeps its size is aligned inside its slot: 40 in a slot of 100,
                // centred, starts 30 further in. The size is read before SetChildAlongAxis folds
                // the anchors; afterwards the size delta alone holds it, so the next pass reads
                // the same number.
                float own = OwnSize(child, axis, size);
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, own);
            }
        });
        return;
    }

    const LayoutSizes& total = _total[axis];
    float pos = lead;
    float perFlexible = 0;
    // The totals include the padding, which is why it is taken off again for startOffset. If some
    // child is flexible, the surplus goes into sizes instead of an offset: size 300, preferred 200
    // and flexible 2 give 50 per flexible unit.
    float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0) pos = startOffset(total.preferred - padding);
        else perFlexible = surplus / total.flexible;
    }
    float lerp = 0;
    // Short of the preferred total, the children all grow by the same fraction from minimum to
    // preferred: minimum 100, preferred 200 and size 150 give 0.5. Equal totals are left out to
    // avoid dividing by zero. Below the minimum the fraction is 0, so the children keep their
    // minimum sizes and overflow the group.
    if (total.min != total.preferred) lerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    ForEachLaidOut(*gameObject(), [&](RectTransform& child) {
        LayoutSizes s = ChildSizes(child, axis, control, expand, size);
        float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = OwnSize(child, axis, size);
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not by the size an uncontrolled child kept.
        pos += childSize + _spacing;
    });
}

}  // namespace Engine

/*
 * Runs the layout pass over a tree of rects, one axis at a time. Rebuild collects size requests
 * from the leaves up with GatherInput, then Apply walks down and settles each rect before its
 * children use it. ForceRebuildLayoutImmediate starts the pass for one sub-tree: it refreshes the
 * rects above first, or hands over to the canvas when the root carries one.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Sizes offered, bottom-up: children first, so a group sees its children's values.
void GatherInput(RectTransform& rect, int axis) {
    GameObject* o = rect.gameObject();
    for (size_t i = 0; i < o->ChildCount(); ++i) {
        GameObject* child = o->Child(i);
        if (!child->ActiveInHierarchy()) continue;
        if (RectTransform* r = RectTransform::Of(child)) GatherInput(*r, axis);
    }
    for (int i = 0; i < rect.LayoutSourceCount(); ++i) {
        const Component* owner = nullptr;
        ILayoutSource* src = rect.LayoutSource(i, &owner);
        if (owner->Enabled()) src->CalculateLayoutInput(axis);
    }
}

// Rects, fitters and groups, top-down. The vertical pass comes last, so it also computes the
// matrices: by then a node's rect and position are final on both axes.
void Apply(RectTransform& rect, int axis, float parentSize, const glm::mat3& parentToCanvas,
           const glm::vec4& parentRect, Canvas* canvas) {
    rect.ComputeAxis(axis, parentSize);
    // The fitter can change the rect's size, so it runs before the group, which divides that size
    // among the children.
    if (ContentSizeFitter* f = rect.GetSizeFitter(); f && f->Enabled()) f->SetLayout(axis);
    if (axis == 1) rect.ComputeMatrix(parentToCanvas, parentRect, canvas);
    if (LayoutGroup* g = rect.GetLayoutGroup(); g && g->Enabled() && rect.gameObject()->ActiveInHierarchy())
        g->SetLayout(axis);
    // Read after the fitter has run. Inactive children are visited too, unlike in GatherInput, so
    // their rects are still computed although their groups do not run.
    float size = rect.Size()[axis];
    GameObject* o = rect.gameObject();
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (RectTransform* r = RectTransform::Of(o->Child(i)))
            Apply(*r, axis, size, rect.LocalToCanvas(), rect.Rect(), canvas);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    if (auto* canvas = root.GetComponent<Canvas>()) {
        canvas->UpdateLayout();
        return;
    }
    // Bring the rects above up to date first, so the sub-tree starts from current sizes.
    std::vector<RectTransform*> chain;
    // Collected from the nearest parent outwards and walked in reverse, because each rect is
    // computed from its parent's finished size and matrix.
    for (RectTransform* p = root.ParentRect(); p; p = p->ParentRect()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        RectTransform* r = *it;
        if (auto* c = r->GetComponent<Canvas>()) {
            c->PlaceRoot();
            continue;
        }
        RectTransform* p = r->ParentRect();
        glm::vec2 size = p ? p->Size() : glm::vec2(0);
        r->ComputeAxis(0, size.x);
        r->ComputeAxis(1, size.y);
        r->ComputeMatrix(p ? p->LocalToCanvas() : glm::mat3(1.0f), p ? p->Rect() : glm::vec4(0), r->GetCanvas());
    }
    RectTransform* parent = root.ParentRect();
    if (!parent) {
        Rebuild(root, glm::vec2(0), glm::mat3(1.0f), glm::vec4(0), nullptr);
        return;
    }
    Rebuild(root, parent->Size(), parent->LocalToCanvas(), parent->Rect(), root.GetCanvas());
}

void LayoutRebuilder::Rebuild(RectTransform& root, glm::vec2 parentSize, const glm::mat3& parentToCanvas,
                              const glm::vec4& parentRect, Canvas* canvas) {
    // The horizontal axis is finished, Apply included, before vertical sizes are gathered. A
    // wrapping label can then report its height for the width it has just been given.
    for (int axis = 0; axis < 2; ++axis) {
        GatherInput(root, axis);
        Apply(root, axis, parentSize[axis], parentToCanvas, parentRect, canvas);
    }
}

}  // namespace Engine

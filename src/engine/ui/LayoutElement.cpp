/*
 * Boils down what several components on one object say about its size to a single LayoutSizes. Of
 * walks the layout sources listed by the object's RectTransform and lets each enabled one offer a
 * minimum, a preferred and a flexible size. The three values are settled separately, so one source
 * can win the minimum and another the preferred size.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

ENGINE_TYPE(Engine::LayoutElement, "Engine.LayoutElement", Engine::Component);

namespace Engine {

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
    t.Field("_ignoreLayout", &LayoutElement::_ignoreLayout)
        .Field("_minWidth", &LayoutElement::_minWidth)
        .Field("_minHeight", &LayoutElement::_minHeight)
        .Field("_preferredWidth", &LayoutElement::_preferredWidth)
        .Field("_preferredHeight", &LayoutElement::_preferredHeight)
        .Field("_flexibleWidth", &LayoutElement::_flexibleWidth)
        .Field("_flexibleHeight", &LayoutElement::_flexibleHeight);
}

void LayoutElement::OnDestroy() {
    if (auto* r = GetComponent<RectTransform>()) r->Unbind();
}

LayoutSizes LayoutElement::Of(const GameObject& object, int axis) {
    if (const RectTransform* r = RectTransform::Of(&object)) return Of(*r, axis);
    return {};
}

LayoutSizes LayoutElement::Of(const RectTransform& rect, int axis) {
    // A negative value abstains. A label (priority 0) asking for 120 loses to a LayoutElement
    // (priority 1) asking for 80, but its 120 stands if that element holds -1.
    struct Pick {
        float value = 0;
        int priority = -1000;
        void Offer(float v, int p) {
            if (v < 0) return;
            if (p > priority || (p == priority && v > value)) {
                value = v;
                priority = p;
            }
        }
    } min, pref, flex;
    for (int i = 0; i < rect.LayoutSourceCount(); ++i) {
        const Component* owner = nullptr;
        ILayoutSource* src = rect.LayoutSource(i, &owner);
        if (!owner->Enabled()) continue;
        int p = src->LayoutPriority();
        min.Offer(src->MinSize(axis), p);
        pref.Offer(src->PreferredSize(axis), p);
        flex.Offer(src->FlexibleSize(axis), p);
    }
    // With a minimum of 50 and no preferred offer, the preferred size comes out as 50.
    return {min.value, std::max(min.value, pref.value), flex.value};
}

}  // namespace Engine

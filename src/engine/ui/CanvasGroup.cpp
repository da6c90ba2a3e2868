/*
 * Works out what the groups on and above an object allow by walking up its parents and combining
 * the enabled ones. The three queries share Walk and start from 1 or true, so an object without
 * groups is fully opaque and interactive. Nothing is cached, so a changed group counts from the
 * next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

ENGINE_TYPE(Engine::CanvasGroup, "Engine.CanvasGroup", Engine::Component);

namespace Engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

void CanvasGroup::OnDestroy() {
    if (auto* r = GetComponent<RectTransform>()) r->Unbind();
}

void CanvasGroup::SetAlpha(float a) { _alpha = std::clamp(a, 0.0f, 1.0f); }

namespace {
// Visits the enabled groups from the object upwards until one ignores its parents.
template <class F>
void Walk(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        // UI objects know their group through their rect transform; others are scanned.
        if (const RectTransform* r = RectTransform::Of(o)) {
            const CanvasGroup* g = r->GetCanvasGroup();
            // A disabled group neither counts nor stops the walk, even if it ignores its parents.
            if (!g || !g->Enabled()) continue;
            f(*g);
            if (g->IgnoreParentGroups()) return;
            continue;
        }
        // A flag instead of a return, so the object's remaining groups still count.
        bool stop = false;
        for (const auto& c : o->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->Enabled()) continue;
            f(*g);
            if (g->IgnoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.0f;
    // Groups of 0.5 and 0.4 on the way up give 0.2.
    Walk(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    Walk(object, [&](const CanvasGroup& g) { on = on && g.Interactable(); });
    return on;
}

bool CanvasGroup::RaycastsAt(const GameObject& object) {
    bool on = true;
    Walk(object, [&](const CanvasGroup& g) { on = on && g.BlocksRaycasts(); });
    return on;
}

}  // namespace Engine

/*
 * Measures the content along one axis and resizes the object's own rect to the minimum or
 * preferred result.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

ENGINE_TYPE(Engine::ContentSizeFitter, "Engine.ContentSizeFitter", Engine::Component);

namespace Engine {

// A string that matches no entry reads as the first one, so Unconstrained has to stay first.
NLOHMANN_JSON_SERIALIZE_ENUM(FitMode, {{FitMode::Unconstrained, "Unconstrained"},
                                       {FitMode::MinSize, "MinSize"},
                                       {FitMode::PreferredSize, "PreferredSize"}})

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("_horizontalFit", &ContentSizeFitter::_horizontalFit).Field("_verticalFit", &ContentSizeFitter::_verticalFit);
}

void ContentSizeFitter::OnDestroy() {
    if (auto* r = GetComponent<RectTransform>()) r->Unbind();
}

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = Fit(axis);
    if (mode == FitMode::Unconstrained) return;
    auto* rect = RectTransform::Of(gameObject());
    if (!rect) return;
    LayoutSizes s = LayoutElement::Of(*rect, axis);
    // The cast needs RectAxis to number its axes as Fit does, 0 for horizontal.
    rect->SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), mode == FitMode::MinSize ? s.min : s.preferred);
}

}  // namespace Engine

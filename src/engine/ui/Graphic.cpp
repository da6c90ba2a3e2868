/*
 * Gives widgets a cached rect, a tinted draw colour and a path from local points to screen pixels,
 * for derived classes to use in Populate.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIJson.h"

ENGINE_TYPE(Engine::Graphic, "Engine.Graphic", Engine::Component);

namespace Engine {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
}

// Looked up on first use and kept; a failed lookup is tried again on the next call.
RectTransform* Graphic::Rect() const {
    if (!_rect) _rect = GetComponent<RectTransform>();
    return _rect;
}

void Graphic::Awake() {
    if (!Rect()) Log::Error("{} on {} needs a RectTransform", TypeRegistry::Instance().NameOf(*this), Name());
}

void Graphic::OnDestroy() {
    if (auto* r = Rect()) r->Unbind();
}

glm::vec4 Graphic::DrawColor(float alpha) const {
    glm::vec4 c = _color * _stateTint;
    c.a *= alpha;
    return c;
}

glm::vec2 Graphic::ToScreen(const UIDrawContext& ctx, glm::vec2 local) const {
    // The third component 1 makes the matrices' translation count.
    glm::vec3 p = ctx.canvasToScreen * (Rect()->LocalToCanvas() * glm::vec3(local, 1));
    return {p.x, p.y};
}

}  // namespace Engine

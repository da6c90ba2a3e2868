/*
 * Makes the object's RectTransform discard its cached component lookups when the mask is
 * destroyed.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/RectTransform.h"

ENGINE_TYPE(Engine::RectMask, "Engine.RectMask", Engine::Component);

namespace Engine {

void RectMask::OnDestroy() {
    if (auto* r = GetComponent<RectTransform>()) r->Unbind();
}

}  // namespace Engine

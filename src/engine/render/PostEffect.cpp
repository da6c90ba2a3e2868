/*
 * Lists the active, enabled effects on a camera's object in the order GetComponents returns them,
 * and passes projections through unchanged. A camera without an object gives an empty list.
 */
#include "engine/render/PostEffect.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine {

std::vector<PostEffect*> PostEffect::On(const Camera& camera) {
    std::vector<PostEffect*> out;
    if (!camera.gameObject()) return out;
    for (PostEffect* e : camera.gameObject()->GetComponents<PostEffect>())
        if (e->IsActiveAndEnabled()) out.push_back(e);
    return out;
}

glm::mat4 GpuProjectionMatrix(const glm::mat4& projection, bool /*renderIntoTexture*/) { return projection; }

}  // namespace Engine

ENGINE_TYPE(Engine::PostEffect, "Engine.PostEffect", Engine::Component);

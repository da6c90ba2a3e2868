#include "engine/render/LineRenderer.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"

namespace Engine {

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    std::vector<glm::vec3> out;
    out.reserve(_positions.size() + 1);
    for (const auto& p : _positions) out.push_back(_useWorldSpace ? p : transform().TransformPoint(p));
    if (_loop && out.size() > 2) out.push_back(out.front());
    return out;
}

}  // namespace Engine

ENGINE_TYPE(Engine::LineRenderer, "Engine.LineRenderer", Engine::Component);

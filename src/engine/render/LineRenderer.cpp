#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <atomic>

#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIJson.h"

namespace Engine {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("_width", &LineRenderer::_width)
        .Field("_startColor", &LineRenderer::_startColor)
        .Field("_endColor", &LineRenderer::_endColor)
        .Field("_useWorldSpace", &LineRenderer::_useWorldSpace)
        .Field("_numCornerVertices", &LineRenderer::_numCornerVertices)
        .Field("_sortingOrder", &LineRenderer::_sortingOrder);
    t.Custom([](LineRenderer& l, const Json&) { l.Touch(); });
}

void LineRenderer::Touch() {
    static std::atomic<std::uint64_t> next{0};
    _revision = ++next;
}

std::vector<LineRenderer*> LineRenderer::DrawOrder(std::vector<LineRenderer*> lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const LineRenderer* a, const LineRenderer* b) { return a->_sortingOrder < b->_sortingOrder; });
    return lines;
}

std::vector<glm::vec3> LineRenderer::StripPoints() const {
    std::vector<glm::vec3> out;
    out.reserve(_positions.size() + 1);
    out.assign(_positions.begin(), _positions.end());
    if (_loop && out.size() > 2) out.push_back(out.front());
    return out;
}

glm::mat4 LineRenderer::StripToWorld() const { return _useWorldSpace ? glm::mat4(1.0f) : transform().LocalToWorldMatrix(); }

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    std::vector<glm::vec3> out = StripPoints();
    if (!_useWorldSpace) {
        // One matrix for the whole line: the parent chain is walked once, not once per point.
        const glm::mat4 toWorld = StripToWorld();
        for (auto& p : out) p = glm::vec3(toWorld * glm::vec4(p, 1.0f));
    }
    return out;
}

}  // namespace Engine

ENGINE_TYPE(Engine::LineRenderer, "Engine.LineRenderer", Engine::Component);

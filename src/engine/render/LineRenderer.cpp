/*
 * Turns a line's stored points into the world-space path to draw, and sorts lines for drawing.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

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
}

std::vector<LineRenderer*> LineRenderer::DrawOrder(std::vector<LineRenderer*> lines) {
    // The list is a by-value copy, so the caller's order is untouched. Pointers must not be null.
    std::stable_sort(lines.begin(), lines.end(), [](const LineRenderer* a, const LineRenderer* b) { return a->_sortingOrder < b->_sortingOrder; });
    return lines;
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    std::vector<glm::vec3> out;
    out.reserve(_positions.size() + 1);
    for (const auto& p : _positions) out.push_back(_useWorldSpace ? p : transform().TransformPoint(p));
    // Three points become four, closing the loop, which is the extra slot reserved above. Two
    // points stay open, as closing them would only retrace the same segment.
    if (_loop && out.size() > 2) out.push_back(out.front());
    return out;
}

}  // namespace Engine

ENGINE_TYPE(Engine::LineRenderer, "Engine.LineRenderer", Engine::Component);

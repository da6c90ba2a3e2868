#pragma once
// A polyline drawn as a camera-facing strip: positions (world space, or the object's
// local space when UseWorldSpace is off), a width and colours eased from start to end.
// Loop joins the last point back to the first. Corner vertices round each bend with that
// many extra steps (0: the segments meet square); the sorting order draws lines with a
// lower order first.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/DrawableMark.h"
#include "engine/scene/Component.h"

namespace Engine {

class LineRenderer : public Component {
public:
    LineRenderer() { Touch(); }
    const std::vector<glm::vec3>& Positions() const { return _positions; }
    size_t PositionCount() const { return _positions.size(); }
    glm::vec3 GetPosition(size_t i) const { return _positions.at(i); }
    float Width() const { return _width; }
    glm::vec4 StartColor() const { return _startColor; }
    glm::vec4 EndColor() const { return _endColor; }
    bool Loop() const { return _loop; }
    bool UseWorldSpace() const { return _useWorldSpace; }
    int NumCornerVertices() const { return _numCornerVertices; }
    int SortingOrder() const { return _sortingOrder; }
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    // The points in world space, with the first repeated at the end when looping.
    std::vector<glm::vec3> WorldPoints() const;
    // The same in the space the positions are given in, and the matrix that takes them to
    // world space (identity for world-space lines).
    std::vector<glm::vec3> StripPoints() const;
    glm::mat4 StripToWorld() const;
    // Colour at a fraction of the way along the line.
    glm::vec4 ColorAt(float t) const { return glm::mix(_startColor, _endColor, t); }

    void SetPositions(std::vector<glm::vec3> positions) {
        if (positions != _positions) _positions = std::move(positions), Touch();
    }
    void SetPosition(size_t i, const glm::vec3& p) { if (_positions.at(i) != p) _positions[i] = p, Touch(); }
    void SetPositionCount(size_t n) { if (n != _positions.size()) _positions.resize(n, glm::vec3(0.0f)), Touch(); }
    // The width is the shader's: no change of the strip.
    void SetWidth(float width) { _width = width; }
    void SetColors(const glm::vec4& start, const glm::vec4& end) {
        if (start != _startColor || end != _endColor) _startColor = start, _endColor = end, Touch();
    }
    void SetLoop(bool on) { if (on != _loop) _loop = on, Touch(); }
    void SetUseWorldSpace(bool on) { if (on != _useWorldSpace) _useWorldSpace = on, Touch(); }
    void SetNumCornerVertices(int n) {
        n = n < 0 ? 0 : n;
        if (n != _numCornerVertices) _numCornerVertices = n, Touch();
    }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The lines in drawing order: by sorting order, ties in list order.
    static std::vector<LineRenderer*> DrawOrder(std::vector<LineRenderer*> lines);
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    // Changes with every change of the strip's points or colours, and is never the same for
    // two lines: a renderer keeps the strip it built until the revision or the line's
    // matrix moves.
    std::uint64_t Revision() const { return _revision; }

    static void Reflect(TypeBuilder<LineRenderer>& t);

private:
    void Touch();

    std::uint64_t _revision = 0;
    std::vector<glm::vec3> _positions;
    float _width = 0.1f;
    glm::vec4 _startColor{1.0f};
    glm::vec4 _endColor{1.0f};
    bool _loop = false;
    bool _useWorldSpace = true;
    int _numCornerVertices = 0;
    int _sortingOrder = 0;
    std::shared_ptr<Material> _material;
    DrawableMark _mark;
};

}  // namespace Engine

#pragma once
// A polyline drawn as a camera-facing strip: positions (world space, or the object's
// local space when UseWorldSpace is off), a width and colours eased from start to end.
// Loop joins the last point back to the first. Corner vertices round each bend with that
// many extra steps (0: the segments meet square); the sorting order draws lines with a
// lower order first.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/DrawableMark.h"
#include "engine/scene/Component.h"

namespace Engine {

class LineRenderer : public Component {
public:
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
    // Colour at a fraction of the way along the line.
    glm::vec4 ColorAt(float t) const { return glm::mix(_startColor, _endColor, t); }

    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }
    void SetPosition(size_t i, const glm::vec3& p) { _positions.at(i) = p; }
    void SetPositionCount(size_t n) { _positions.resize(n, glm::vec3(0.0f)); }
    void SetWidth(float width) { _width = width; }
    void SetColors(const glm::vec4& start, const glm::vec4& end) { _startColor = start; _endColor = end; }
    void SetLoop(bool on) { _loop = on; }
    void SetUseWorldSpace(bool on) { _useWorldSpace = on; }
    void SetNumCornerVertices(int n) { _numCornerVertices = n < 0 ? 0 : n; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The lines in drawing order: by sorting order, ties in list order.
    static std::vector<LineRenderer*> DrawOrder(std::vector<LineRenderer*> lines);
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    static void Reflect(TypeBuilder<LineRenderer>& t);

private:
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

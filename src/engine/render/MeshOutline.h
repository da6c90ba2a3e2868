#pragma once
// Outlines the mesh of the object's MeshFilter: its open edges (the rim of a flat region
// mesh) drawn as a line Width world units wide (from one to MaxPixels pixels) in Color.
// VisibleOnly hides the parts behind other surfaces. FillRenderQueue orders the fill pass
// among transparent draws; Refresh() asks for the rim to be rebuilt from the mesh.
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/render/DrawableMark.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshOutline : public Component {
public:
    // Close up a world-sized line would grow without end; it stops at this width.
    static constexpr float MaxPixels = 10.0f;

    glm::vec4 Color() const { return _color; }
    float Width() const { return _width; }
    bool VisibleOnly() const { return _visibleOnly; }
    int FillRenderQueue() const { return _fillRenderQueue; }
    std::uint64_t Version() const { return _version; }

    void SetColor(const glm::vec4& color) { _color = color; }
    void SetWidth(float worldUnits) { _width = worldUnits; }
    void SetVisibleOnly(bool on) { _visibleOnly = on; }
    void SetFillRenderQueue(int queue) { _fillRenderQueue = queue; }
    void Refresh() { ++_version; }

private:
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 0.5f};
    float _width = 0.1f;
    bool _visibleOnly = true;
    int _fillRenderQueue = 3000;
    std::uint64_t _version = 1;
    DrawableMark _mark;
};

}  // namespace Engine

#pragma once
// Outlines the mesh of the object's MeshFilter: its open edges (the rim of a flat region
// mesh) drawn as a line of Width pixels in Color. VisibleOnly hides the parts behind
// other surfaces.
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace Engine {

class MeshOutline : public Component {
public:
    glm::vec4 Color() const { return _color; }
    float Width() const { return _width; }
    bool VisibleOnly() const { return _visibleOnly; }

    void SetColor(const glm::vec4& color) { _color = color; }
    void SetWidth(float pixels) { _width = pixels; }
    void SetVisibleOnly(bool on) { _visibleOnly = on; }

private:
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 0.5f};
    float _width = 4.0f;
    bool _visibleOnly = true;
};

}  // namespace Engine

#pragma once
// Holds the mesh a renderer on the same object draws.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace Engine

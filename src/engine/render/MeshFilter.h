#pragma once
// Holds the mesh a renderer on the same object draws.
#include <memory>

#include "engine/render/DrawableMark.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    // "_mesh": a mesh resource path, or "Primitive/Sphere" for Mesh::Sphere().
    static void Reflect(TypeBuilder<MeshFilter>& t);

private:
    std::shared_ptr<Mesh> _mesh;
    DrawableMark _mark;
};

}  // namespace Engine

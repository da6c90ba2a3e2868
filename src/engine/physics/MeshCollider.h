#pragma once
// A triangle surface collider: rays hit its triangles from either side; a point
// inside a closed mesh does not overlap it.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

class btTriangleIndexVertexArray;

namespace Engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

protected:
    std::unique_ptr<btCollisionShape> BuildShape() override;

private:
    std::shared_ptr<Mesh> _mesh;
    // Bullet reads these in place, so they live as long as the shape.
    std::vector<float> _vertices;
    std::vector<int> _indices;
    std::unique_ptr<btTriangleIndexVertexArray> _arrays;
};

}  // namespace Engine

/*
 * Turns a shared mesh into a Bullet triangle shape. The mesh's data is copied into arrays owned by
 * the collider, so later edits to the mesh reach the shape only at the next rebuild.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/TypeReflection.h"

namespace Engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() {
    // The shape refers to the arrays; drop it first.
    RemoveFromWorld();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape() {
    // The previous shape is already gone when this runs, so the arrays it read can be replaced.
    _arrays.reset();
    if (!_mesh || _mesh->Indices().size() < 3 || _mesh->VertexCount() == 0) return nullptr;
    _vertices.clear();
    _vertices.reserve(_mesh->VertexCount() * 3);
    for (const auto& v : _mesh->Vertices()) {
        _vertices.push_back(v.x);
        _vertices.push_back(v.y);
        _vertices.push_back(v.z);
    }
    size_t triangles = _mesh->Indices().size() / 3;
    // Indices left over after the last full triangle are dropped: 8 indices give 2 triangles and 6
    // entries.
    _indices.assign(_mesh->Indices().begin(), _mesh->Indices().begin() + triangles * 3);
    _arrays = std::make_unique<btTriangleIndexVertexArray>(int(triangles), _indices.data(), int(3 * sizeof(int)),
                                                           int(_mesh->VertexCount()), _vertices.data(),
                                                           int(3 * sizeof(float)));
    // The flags ask for compressed bounds and for the triangle tree to be built at once.
    return std::make_unique<btBvhTriangleMeshShape>(_arrays.get(), true, true);
}

}  // namespace Engine

ENGINE_TYPE(Engine::MeshCollider, "Engine.MeshCollider", Engine::Collider);

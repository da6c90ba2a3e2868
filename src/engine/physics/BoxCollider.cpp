/*
 * Builds a box shape from a size and a centre, and has the base class rebuild it whenever either
 * changes.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/TypeReflection.h"

namespace Engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape() {
    // Bullet takes half extents: a size of 2, 4, 6 becomes 1, 2, 3.
    auto box = new btBoxShape(btVector3(_size.x * 0.5f, _size.y * 0.5f, _size.z * 0.5f));
    // A box shape is always centred on its origin, so the compound carries the offset.
    auto compound = std::make_unique<btCompoundShape>(false);
    btTransform local;
    local.setIdentity();
    local.setOrigin(btVector3(_center.x, _center.y, _center.z));
    compound->addChildShape(local, box);
    return compound;
}

}  // namespace Engine

ENGINE_TYPE(Engine::BoxCollider, "Engine.BoxCollider", Engine::Collider);

/*
 * Builds the Bullet shape for a sphere collider from its radius and centre; both setters store the
 * new value before they call ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/TypeReflection.h"

namespace Engine {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape() {
    // A compound keeps the centre offset inside the shape, so placement stays uniform.
    auto sphere = new btSphereShape(_radius);
    // False turns off the compound's bounding box tree, which gains nothing with a single child.
    auto compound = std::make_unique<btCompoundShape>(false);
    btTransform local;
    // Bullet's default btTransform is uninitialised, so the rotation must be set too.
    local.setIdentity();
    local.setOrigin(btVector3(_center.x, _center.y, _center.z));
    compound->addChildShape(local, sphere);
    return compound;
}

}  // namespace Engine

ENGINE_TYPE(Engine::SphereCollider, "Engine.SphereCollider", Engine::Collider);

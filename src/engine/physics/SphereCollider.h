/*
 * A collider in the form of a sphere, whose stored radius and local centre offset are turned into
 * a Bullet shape by BuildShape.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    const glm::vec3& Center() const { return _center; }
    void SetRadius(float radius);
    void SetCenter(const glm::vec3& center);

protected:
    std::unique_ptr<btCollisionShape> BuildShape() override;

private:
    float _radius = 0.5f;
    glm::vec3 _center{0.0f};
};

}  // namespace Engine

/*
 * A box-shaped collider described by its full edge lengths and an offset from its object's origin.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return _size; }
    const glm::vec3& Center() const { return _center; }
    void SetSize(const glm::vec3& size);
    void SetCenter(const glm::vec3& center);

protected:
    std::unique_ptr<btCollisionShape> BuildShape() override;

private:
    // Full lengths, not halves; the default is a unit cube.
    glm::vec3 _size{1.0f};
    glm::vec3 _center{0.0f};
};

}  // namespace Engine

#pragma once
// Base of the picking colliders. A collider joins the physics world while it is enabled
// on an object active in the hierarchy; its object's transform places it. Layer is a
// number 0..31 matched against the query masks.
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace Engine {

class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    int Layer() const { return _layer; }
    bool InWorld() const { return _object != nullptr; }

    void SetLayer(int layer);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape in the object's local space, without scale; null while there is nothing to collide.
    virtual std::unique_ptr<btCollisionShape> BuildShape() = 0;
    // Rebuilds the shape after a change of its data.
    void ShapeChanged();
    void AddToWorld();
    void RemoveFromWorld();

private:
    friend class PhysicsWorld;

    int _layer = 0;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;
    // What the collider was last placed from: its own local values and its parent's state.
    bool _placed = false;
    glm::vec3 _lastPosition{0.0f};
    glm::quat _lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _lastScale{1.0f};
    const Transform* _lastParent = nullptr;
    std::uint64_t _lastParentGeneration = 0;
};

}  // namespace Engine

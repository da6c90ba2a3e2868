#pragma once
// Base of the picking colliders. A collider joins the physics world while it is enabled
// on an object active in the hierarchy; its object's transform places it. Layer is a
// number 0..31 matched against the query masks.
#include <memory>

#include <glm/vec3.hpp>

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
    float _lastMatrix[16] = {};  // world matrix the object was last placed with
};

}  // namespace Engine

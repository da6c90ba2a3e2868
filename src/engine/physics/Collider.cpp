/*
 * Puts a collider into the physics world and takes it out again as its component is switched on
 * and off. _object doubles as the membership flag, so repeated adds or removes do nothing.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <cstring>

#include "engine/core/TypeReflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace Engine {

Collider::Collider() = default;
Collider::~Collider() { RemoveFromWorld(); }

void Collider::SetLayer(int layer) { _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void Collider::OnEnable() { AddToWorld(); }
void Collider::OnDisable() { RemoveFromWorld(); }
void Collider::OnDestroy() { RemoveFromWorld(); }

void Collider::ShapeChanged() {
    // A disabled collider skips the work; OnEnable builds from the current data later.
    if (!InWorld() && !IsActiveAndEnabled()) return;
    RemoveFromWorld();
    if (IsActiveAndEnabled()) AddToWorld();
}

void Collider::AddToWorld() {
    if (_object) return;
    _shape = BuildShape();
    // Stays out of the world until a later ShapeChanged or enable yields a shape.
    if (!_shape) return;
    _object = std::make_unique<btCollisionObject>();
    _object->setCollisionShape(_shape.get());
    // Queries find their way back from a Bullet object to its collider through this pointer.
    _object->setUserPointer(this);
    _placed = false;  // the world places it as it joins
    PhysicsWorld::Instance().Add(*this);
}

void Collider::RemoveFromWorld() {
    if (!_object) return;
    // The world lets go first, then the object, then the shape it points to.
    PhysicsWorld::Instance().Remove(*this);
    _object.reset();
    _shape.reset();
}

}  // namespace Engine

ENGINE_TYPE(Engine::Collider, "Engine.Collider", Engine::Component);

/*
 * Keeps Bullet's collision objects in step with the scene's transforms. Sync takes the list of
 * changed transforms and walks down from each; when no list can be had, FullSync compares every
 * collider with the values it was last placed at. Both routes end in Place, which writes position,
 * rotation, scale and bounding box. Colliders are held as plain pointers, so each must be removed
 * before it is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld world;
    return world;
}

// The initializers follow the declaration order, since the world takes pointers to the three
// objects before it. Destruction runs in reverse, so the world goes first.
PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _world(std::make_unique<btCollisionWorld>(_dispatcher.get(), _broadphase.get(), _configuration.get())) {
    // Colliders are re-placed on demand; nothing needs a full refresh per query.
    _world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // The collision objects belong to the colliders, so they are only detached here, while _world
    // still exists.
    for (auto* c : _colliders)
        if (c->_object) _world->removeCollisionObject(c->_object.get());
    _colliders.clear();
}

// The collider's _object must already be built. Without a game object it is registered but not
// placed, as there is no transform to read.
void PhysicsWorld::Add(Collider& collider) {
    _colliders.push_back(&collider);
    _world->addCollisionObject(collider._object.get());
    if (collider.gameObject()) Place(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (it == _colliders.end()) return;
    _colliders.erase(it);
    _world->removeCollisionObject(collider._object.get());
}

void PhysicsWorld::Sync() {
    if (!Transform::TakeChanges(_changed)) {
        FullSync();
        return;
    }
    // A transform listed twice, or below another listed one, is covered by one walk.
    std::sort(_changed.begin(), _changed.end());
    _changed.erase(std::unique(_changed.begin(), _changed.end()), _changed.end());
    // The sort is by address and serves only unique and binary_search. If A and its grandchild C
    // are both listed, C's climb finds A and C is skipped, because PlaceUnder on A's object
    // reaches it.
    for (const Transform* t : _changed) {
        bool covered = false;
        for (const Transform* p = t->Parent(); p && !covered; p = p->Parent())
            covered = std::binary_search(_changed.begin(), _changed.end(), p);
        if (!covered) PlaceUnder(t->gameObject());
    }
    _changed.clear();
}

void PhysicsWorld::PlaceUnder(const GameObject& object) {
    for (const auto& component : object.Components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->_object) Place(*c);
    for (size_t i = 0; i < object.ChildCount(); ++i) PlaceUnder(*object.Child(i));
}

void PhysicsWorld::FullSync() {
    // Counting starts at 1, so a fresh ParentState, with checkedAt 0, is checked the first time it
    // is met.
    ++_syncCount;
    const Transform* lastParent = nullptr;
    std::uint64_t lastGeneration = 0;
    for (auto* c : _colliders) {
        auto* object = c->gameObject();
        if (!object || !c->_object) continue;
        const Transform& t = object->transform();
        const Transform* parent = t.Parent();
        std::uint64_t generation = 0;
        // Neighbouring colliders with the same parent skip the map lookup. Generation 0 stands for
        // no parent, which also suits the starting null; real parents start at 1.
        if (parent == lastParent) {
            generation = lastGeneration;
        } else if (parent) {
            ParentState& state = _parents[parent];
            if (state.checkedAt != _syncCount) {
                state.checkedAt = _syncCount;
                glm::mat4 world = parent->LocalToWorldMatrix();
                if (world != state.world) {
                    state.world = world;
                    ++state.generation;
                }
            }
            generation = state.generation;
        }
        lastParent = parent;
        lastGeneration = generation;
        if (c->_placed && parent == c->_lastParent && generation == c->_lastParentGeneration &&
            t.LocalPosition() == c->_lastPosition && t.LocalRotation() == c->_lastRotation && t.LocalScale() == c->_lastScale)
            continue;
        Place(*c);
        // Place doesn't know the parent's generation, so it is recorded here.
        c->_lastParentGeneration = generation;
    }
}

void PhysicsWorld::Place(Collider& c) {
    const Transform& t = c.gameObject()->transform();
    c._placed = true;
    c._lastParent = t.Parent();
    c._lastPosition = t.LocalPosition();
    c._lastRotation = t.LocalRotation();
    c._lastScale = t.LocalScale();
    glm::vec3 p = t.Position();
    glm::quat r = t.Rotation();
    glm::vec3 s = t.LossyScale();
    btTransform placement;
    placement.setOrigin(btVector3(p.x, p.y, p.z));
    // Bullet takes w last, while glm's quaternion constructor takes it first.
    placement.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
    c._object->setWorldTransform(placement);
    btVector3 scaling(s.x, s.y, s.z);
    if (c._shape->getLocalScaling() != scaling) c._shape->setLocalScaling(scaling);
    // With the forced refresh off, the broadphase would keep the old box without this call. It
    // comes last because the box depends on both the placement and the scaling.
    _world->updateSingleAabb(c._object.get());
}

}  // namespace Engine

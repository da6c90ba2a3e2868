#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace Engine {

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _world(std::make_unique<btCollisionWorld>(_dispatcher.get(), _broadphase.get(), _configuration.get())) {
    // Colliders are re-placed on demand; nothing needs a full refresh per query.
    _world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto* c : _colliders)
        if (c->_object) _world->removeCollisionObject(c->_object.get());
    _colliders.clear();
}

void PhysicsWorld::Add(Collider& collider) {
    _colliders.push_back(&collider);
    _world->addCollisionObject(collider._object.get());
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (it == _colliders.end()) return;
    _colliders.erase(it);
    _world->removeCollisionObject(collider._object.get());
}

void PhysicsWorld::Sync() {
    for (auto* c : _colliders) {
        auto* object = c->gameObject();
        if (!object || !c->_object) continue;
        const Transform& t = object->transform();
        glm::mat4 m = t.LocalToWorldMatrix();
        if (std::memcmp(glm::value_ptr(m), c->_lastMatrix, sizeof(c->_lastMatrix)) == 0) continue;
        std::memcpy(c->_lastMatrix, glm::value_ptr(m), sizeof(c->_lastMatrix));
        glm::vec3 p = t.Position();
        glm::quat r = t.Rotation();
        glm::vec3 s = t.LossyScale();
        btTransform placement;
        placement.setOrigin(btVector3(p.x, p.y, p.z));
        placement.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
        c->_object->setWorldTransform(placement);
        btVector3 scaling(s.x, s.y, s.z);
        if (c->_shape->getLocalScaling() != scaling) c->_shape->setLocalScaling(scaling);
        _world->updateSingleAabb(c->_object.get());
    }
}

}  // namespace Engine

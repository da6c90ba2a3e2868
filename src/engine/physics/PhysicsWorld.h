#pragma once
// The Bullet collision world behind Physics: collision detection only, no dynamics.
#include <memory>
#include <vector>

class btCollisionWorld;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;

namespace Engine {

class Collider;

class PhysicsWorld {
public:
    static PhysicsWorld& Instance();
    ~PhysicsWorld();

    btCollisionWorld& World() { return *_world; }
    size_t Count() const { return _colliders.size(); }

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Re-places colliders whose world matrix changed.
    void Sync();

private:
    PhysicsWorld();

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btCollisionWorld> _world;
    std::vector<Collider*> _colliders;
};

}  // namespace Engine

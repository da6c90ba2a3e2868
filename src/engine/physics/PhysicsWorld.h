#pragma once
// The Bullet collision world behind Physics: collision detection only, no dynamics.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include <vector>

class btCollisionWorld;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;

namespace Engine {

class Collider;
class GameObject;
class Transform;

class PhysicsWorld {
public:
    static PhysicsWorld& Instance();
    ~PhysicsWorld();

    btCollisionWorld& World() { return *_world; }
    size_t Count() const { return _colliders.size(); }

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Re-places the colliders under every transform changed since the last sync.
    void Sync();

private:
    PhysicsWorld();
    // Checks every collider; used when too many transforms changed to be listed.
    void FullSync();
    void Place(Collider& collider);
    // Places every collider on the object and below it, inactive ones too.
    void PlaceUnder(const GameObject& object);

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btCollisionWorld> _world;
    std::vector<Collider*> _colliders;
    // Parents' world matrices, checked once per sync: colliders of an unmoved parent
    // only compare their own local values.
    struct ParentState {
        glm::mat4 world{1.0f};
        std::uint64_t generation = 1;
        std::uint64_t checkedAt = 0;
    };
    std::unordered_map<const Transform*, ParentState> _parents;
    std::uint64_t _syncCount = 0;
    std::vector<const Transform*> _changed;
};

}  // namespace Engine

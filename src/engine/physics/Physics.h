#pragma once
// Picking queries over every collider in the world. Masks are bit sets of layers
// (bit n = layer n); AllLayers takes every collider. Colliders that moved since the
// last query are placed again before the query runs.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace Engine {

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    template <class T>
    T* GetComponent() const {
        auto* o = gameObject();
        return o ? o->GetComponent<T>() : nullptr;
    }
};

class Physics {
public:
    static constexpr unsigned AllLayers = 0xffffffffu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity, unsigned layerMask = AllLayers);
    // The nearest hit of each collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity, unsigned layerMask = AllLayers);
    // The first collider a sphere of this radius touches when moved along the ray.
    static std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = Infinity,
                                                unsigned layerMask = AllLayers);
    // The first touch of each collider by a sphere moved along the ray, nearest first.
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                                 unsigned layerMask = AllLayers);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask = AllLayers);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             unsigned layerMask = AllLayers);
    // The same query into a caller's buffer: fills at most results.size() entries, each
    // collider once, and returns how many. Allocates nothing of its own.
    static size_t OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                     std::span<Collider*> results, unsigned layerMask = AllLayers);
    // Places every collider from its transform now (queries do it themselves).
    static void SyncTransforms();
    static size_t ColliderCount();
};

}  // namespace Engine

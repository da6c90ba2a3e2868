#pragma once
// Position, rotation and scale of a game object, local to its parent. World values are
// composed through the parent chain on request. Conventions: right-handed glm maths,
// Forward() is +z, Up() is +y, Right() is +x of the object's rotation.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return _owner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return _position; }
    const glm::quat& LocalRotation() const { return _rotation; }
    const glm::vec3& LocalScale() const { return _scale; }
    glm::vec3 LocalEulerAngles() const;  // degrees

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

    // Setting the value a transform holds already is no change: no stamp, no listing.
    void SetLocalPosition(const glm::vec3& p) {
        if (p == _position) return;
        _position = p;
        MarkChanged();
    }
    void SetLocalRotation(const glm::quat& r) {
        glm::quat n = glm::normalize(r);
        if (n == _rotation) return;
        _rotation = n;
        MarkChanged();
    }
    void SetLocalScale(const glm::vec3& s) {
        if (s == _scale) return;
        _scale = s;
        MarkChanged();
    }
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void Translate(const glm::vec3& world) { SetPosition(Position() + world); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Transforms changed (set or re-parented) since the last call, for the physics world's
    // placements: a change moves the transform's whole subtree. False when too many changed
    // to list; then everything must be treated as moved.
    static bool TakeChanges(std::vector<const Transform*>& out);
    void MarkChanged();
    // Every change takes the next number of one counter shared by all transforms, so a
    // world matrix computed at LastStamp() holds while ChangedSince(that) is false.
    static std::uint64_t LastStamp() { return s_stamp; }
    // Whether this transform or one of its ancestors changed after the stamp.
    bool ChangedSince(std::uint64_t stamp) const;

private:
    static constexpr size_t MaxListedChanges = 4096;
    static inline std::vector<const Transform*> s_changed;
    static inline bool s_overflow = false;
    static inline std::uint64_t s_stamp = 0;
    GameObject& _owner;
    glm::vec3 _position{0.0f};
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _scale{1.0f};
    std::uint64_t _stamp = 0;
};

}  // namespace Engine

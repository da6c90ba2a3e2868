/*
 * Composes world placement from local values by recursing up the parent chain, with nothing
 * cached. World setters convert into the parent's space and go through the local setters, which
 * skip equal values and otherwise call MarkChanged. That stamps the transform and lists it in
 * static state shared by all transforms, without locking.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace Engine {

Transform* Transform::Parent() const {
    GameObject* p = _owner.Parent();
    return p ? &p->transform() : nullptr;
}

Transform::~Transform() {
    // A destroyed transform must not be handed out as changed.
    if (!s_changed.empty()) std::erase(s_changed, this);
}

void Transform::MarkChanged() {
    _stamp = ++s_stamp;
    if (s_overflow) return;
    // Catches only back-to-back repeats, which keeps the check cheap; changing A, B, A lists A
    // twice.
    if (!s_changed.empty() && s_changed.back() == this) return;
    // With 4096 entries listed, the next one drops the list. Stamps keep advancing, so
    // ChangedSince still works during overflow.
    if (s_changed.size() >= MaxListedChanges) {
        s_overflow = true;
        s_changed.clear();
        return;
    }
    s_changed.push_back(this);
}

// Marking does not touch children, so a moved ancestor is found only by walking up.
bool Transform::ChangedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t->_stamp > stamp) return true;
    return false;
}

bool Transform::TakeChanges(std::vector<const Transform*>& out) {
    bool listed = !s_overflow;
    // The caller's old contents land in s_changed and are cleared next, which lets the two vectors
    // reuse their storage.
    out.swap(s_changed);
    s_changed.clear();
    s_overflow = false;
    return listed;
}

glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(_rotation)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    glm::quat r(glm::radians(degrees));
    if (r == _rotation) return;
    _rotation = r;
    MarkChanged();
}

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? glm::vec3(p->LocalToWorldMatrix() * glm::vec4(_position, 1.0f)) : _position;
}

glm::quat Transform::Rotation() const {
    Transform* p = Parent();
    return p ? glm::normalize(p->Rotation() * _rotation) : _rotation;
}

// Multiplies per axis and ignores rotation: parent (2, 1, 1) and child (3, 1, 1) give (6, 1, 1).
glm::vec3 Transform::LossyScale() const {
    Transform* p = Parent();
    return p ? p->LossyScale() * _scale : _scale;
}

// Builds translation * rotation * scale, so a point is scaled first and moved last.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _position);
    m *= glm::mat4_cast(_rotation);
    return glm::scale(m, _scale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f)); }

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = Parent();
    // Undoes the parent's turn: with the parent at 90 degrees about y, a world rotation of 90
    // degrees about y becomes a local identity.
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - Position();
    // Normalizing a near-zero direction would give NaNs, so the rotation is left as it is.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAt(-glm::normalize(dir), worldUp));
}

}  // namespace Engine

/*
 * Shows the sub-load objects whose colliders overlap a trigger box and hides those that left it.
 * Each step sizes the box by the field of view, collects the overlapping colliders, maps each to a
 * Record through Lookup and compares the result with the last step's list. Records are owned by
 * _records; the collider cache and both lists only point into it, so Refresh has to clean those
 * before it erases records.
 */
#include "presentation/Subload/ObjectSubloadSystem.h"

#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"

namespace TQ::Gameplay::SubloadSystem {

ENGINE_TYPE(ObjectSubloadSystem, "TQ.Gameplay.SubloadSystem.ObjectSubloadSystem", CameraSystem::ICameraComponentInit,
            CameraSystem::ICameraComponentUpdate);

void ObjectSubloadSystem::Reflect(Engine::TypeBuilder<ObjectSubloadSystem>& t) {
    t.Field("_constraintRotation", &ObjectSubloadSystem::_constraintRotation)
        .Field("_enabled", &ObjectSubloadSystem::_enabled)
        .Field("_fovScaleMultiplier", &ObjectSubloadSystem::_fovScaleMultiplier)
        .Field("_subloadableMask", &ObjectSubloadSystem::_subloadableMask)
        .Field("_triggerObject", &ObjectSubloadSystem::_triggerObject);
}

void ObjectSubloadSystem::Init(CameraSystem::CameraController& cameraSystem) {
    _cameraMovement = nullptr;
    cameraSystem.TryGetEntityComponent(_cameraMovement);
    // Kept as the base size, because Step overwrites the box's scale; scaling from the current
    // value would compound at each step.
    if (auto* trigger = _triggerObject.Get()) _triggerScale = trigger->transform().LocalScale();
    _colliders.assign(BufferSize, nullptr);
    _byCollider.clear();
    _records.clear();
    _generation = ISubloadObject::Generation();
    _current.clear();
    // Step swaps the two lists, so both get the full capacity; a step finds at most BufferSize
    // objects and never has to grow them.
    _current.reserve(BufferSize);
    _lastObjects.clear();
    _lastObjects.reserve(BufferSize);
}

void ObjectSubloadSystem::Refresh() {
    _generation = ISubloadObject::Generation();
    _byCollider.clear();
    // The list goes first: its pointers lead into _records, and testing them after the erase would
    // read freed entries. Erasing from an unordered_map leaves the other records where they are,
    // so the remaining pointers hold.
    std::erase_if(_lastObjects, [](const Record* r) { return !r->Owner.Get(); });
    std::erase_if(_records, [](const auto& entry) { return !entry.second.Owner.Get(); });
}

ObjectSubloadSystem::Record* ObjectSubloadSystem::Lookup(Engine::Collider* collider) {
    auto it = _byCollider.find(collider);
    // A cached null is an answer too, so a collider without a sub-load object is not searched
    // again.
    if (it != _byCollider.end() && *it->second.Alive) return it->second.Found;
    Engine::GameObject* object = collider->gameObject();
    ISubloadObject* subload = object ? object->GetComponent<ISubloadObject>() : nullptr;
    Record* found = nullptr;
    if (subload) {
        Record& record = _records[subload];
        // Fills a new record, or one whose object died and whose address was taken by another.
        // FoundAt 0 matches no running step, as _step is at least 1 by the time Step calls Lookup.
        if (!record.Owner.Get()) record = Record{subload, dynamic_cast<Engine::Component*>(subload), 0};
        found = &record;
    }
    _byCollider.insert_or_assign(collider, ColliderEntry{collider->LifeToken(), found});
    return found;
}

void ObjectSubloadSystem::Step(float, CameraSystem::CameraController& cameraSystem) {
    if (!_enabled) return;
    auto* trigger = _triggerObject.Get();
    Engine::Camera* camera = cameraSystem.Camera();
    if (!trigger || !camera) {
        if (!_warned) Engine::Log::Warning("ObjectSubloadSystem: no trigger box or camera, nothing is sub-loaded");
        _warned = true;
        return;
    }
    if (_colliders.size() != BufferSize) _colliders.assign(BufferSize, nullptr);
    // Has to come before any record is used, as the lists may still point to destroyed objects.
    if (_generation != ISubloadObject::Generation()) Refresh();

    // Set only on a change: a set moves the box in the physics world and its world matrices.
    auto& box = trigger->transform();
    if (_constraintRotation && _cameraMovement && box.LocalRotation() != glm::normalize(_cameraMovement->PivotRotation()))
        box.SetLocalRotation(_cameraMovement->PivotRotation());
    // Depth stays fixed while width and height follow the view. With a base scale of (2, 2, 5), a
    // field of view of 60 and a multiplier of 0.025, f is 1.5, the scale (3, 3, 5) and the half
    // extents (1.5, 1.5, 2.5).
    float f = camera->FieldOfView() * _fovScaleMultiplier;
    const glm::vec3 scale{_triggerScale.x * f, _triggerScale.y * f, _triggerScale.z};
    if (box.LocalScale() != scale) box.SetLocalScale(scale);
    glm::vec3 half{_triggerScale.x * f * 0.5f, _triggerScale.y * f * 0.5f, _triggerScale.z * 0.5f};

    size_t found = Engine::Physics::OverlapBoxNonAlloc(box.Position(), half, box.Rotation(),
                                                       std::span<Engine::Collider*>(_colliders), _subloadableMask);
    // Moving the number on makes all older FoundAt marks stale at once, so no record needs a
    // reset.
    ++_step;
    _current.clear();
    for (size_t i = 0; i < found; ++i) {
        Record* record = _colliders[i] ? Lookup(_colliders[i]) : nullptr;
        if (!record || record->FoundAt == _step) continue;  // not sub-loadable, or met through another collider
        record->FoundAt = _step;
        _current.push_back(record);
    }
    // Only objects without this step's mark are hidden, so one still in the box is not switched
    // off and on. If the last step showed A and B and this one finds B and C, A is hidden, then B
    // and C are shown.
    for (Record* last : _lastObjects)
        if (last->FoundAt != _step && last->Owner.Get()) last->Subload->SetActive(false);
    for (Record* shown : _current) shown->Subload->SetActive(true);
    // Trades the buffers instead of copying; the old list is cleared at the next step.
    _lastObjects.swap(_current);
}

std::vector<std::string> ObjectSubloadSystem::ShownKeys() const {
    std::vector<std::string> keys;
    // An object may have been destroyed since the last step, so this can return fewer keys than
    // ShownCount says.
    for (const Record* shown : _lastObjects)
        if (shown->Owner.Get()) keys.push_back(shown->Subload->Key());
    return keys;
}

}  // namespace TQ::Gameplay::SubloadSystem

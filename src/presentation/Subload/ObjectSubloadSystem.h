#pragma once
// Shows the region border objects (and with them each region's chunk of objects) that lie in
// a box in front of the camera and hides the rest. At every camera step the trigger box is
// scaled in x and y with the field of view, the sub-loadable colliders overlapping it are
// collected into one preallocated buffer, objects that left the box are hidden and every
// object in it is shown. Disabled, it leaves the last shown objects shown. What each collider
// leads to is kept until a sub-load object is made or destroyed, so a step allocates nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WeakRef.h"
#include "presentation/CameraSystem/ICameraComponent.h"
#include "presentation/Subload/ISubloadObject.h"

namespace Engine {
class Collider;
class Component;
class GameObject;
}  // namespace Engine

namespace TQ::Gameplay::CameraSystem {
class CameraMovementComponent;
}

namespace TQ::Gameplay::SubloadSystem {

class ObjectSubloadSystem : public Engine::Object,
                            public CameraSystem::ICameraComponentInit,
                            public CameraSystem::ICameraComponentUpdate {
public:
    static constexpr size_t BufferSize = 1000;

    void Init(CameraSystem::CameraController& cameraSystem) override;
    void Step(float delta, CameraSystem::CameraController& cameraSystem) override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    void SetTrigger(Engine::GameObject* trigger) { _triggerObject = trigger; }
    void SetConstraintRotation(bool on) { _constraintRotation = on; }
    void SetFovScaleMultiplier(float multiplier) { _fovScaleMultiplier = multiplier; }
    void SetSubloadableMask(unsigned mask) { _subloadableMask = mask; }
    // The keys of the objects the last step showed.
    std::vector<std::string> ShownKeys() const;
    size_t ShownCount() const { return _lastObjects.size(); }

    static void Reflect(Engine::TypeBuilder<ObjectSubloadSystem>& t);

private:
    // One sub-load object as found through its colliders.
    struct Record {
        ISubloadObject* Subload = nullptr;
        Engine::WeakRef<Engine::Component> Owner;  // the component that is the object
        std::uint64_t FoundAt = 0;                 // the last step whose box held it
    };
    // What a collider leads to: null when its object is no sub-load object.
    struct ColliderEntry {
        std::shared_ptr<bool> Alive;  // the collider's life token, against a reused address
        Record* Found = nullptr;
    };

    // The record a collider leads to, looked up once per collider.
    Record* Lookup(Engine::Collider* collider);
    // After sub-load objects came or went: drops what the colliders led to and the dead records.
    void Refresh();

    bool _constraintRotation = false;
    bool _enabled = true;
    float _fovScaleMultiplier = 1.0f;
    unsigned _subloadableMask = 1u;
    Engine::Ref<Engine::GameObject> _triggerObject;

    CameraSystem::CameraMovementComponent* _cameraMovement = nullptr;
    glm::vec3 _triggerScale{1.0f};
    std::vector<Engine::Collider*> _colliders;
    std::unordered_map<const Engine::Collider*, ColliderEntry> _byCollider;
    std::unordered_map<ISubloadObject*, Record> _records;
    std::uint64_t _generation = 0;
    std::uint64_t _step = 0;
    // Found at this step, in the order found, and shown by the last one.
    std::vector<Record*> _current;
    std::vector<Record*> _lastObjects;
    bool _warned = false;
};

}  // namespace TQ::Gameplay::SubloadSystem

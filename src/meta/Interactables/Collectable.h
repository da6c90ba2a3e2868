#pragma once
// A tappable pickup on the planet: a sphere object whose child is the visible part. Its
// colliders sit on a pick layer of their own. A tap takes it once: the colliders go off,
// OnInteract is raised and the object is destroyed at the end of the frame.
#include "engine/core/TypeRegistry.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Services/CollectableServices.h"

namespace TQ::Gameplay::Interactables {

class Collectable : public SphereObject, public TQ::Gameplay::Services::ICollectable {
public:
    // The physics layer of every pickup's colliders.
    static constexpr int PickLayer = 8;

    // Queries
    // The data the spawner made it from; null before Initialize.
    const TQ::Gameplay::Services::ICollectableData* Data() const { return _data; }
    bool Interacted() const { return _interacted; }
    SphereObject& Sphere() override { return *this; }

    // Changes
    void Initialize(const TQ::Gameplay::Services::ICollectableData& data) override { _data = &data; }
    // The tap: a second one does nothing.
    void Interact();
    void Awake() override;

    // Events
    Engine::Event<TQ::Gameplay::Services::ICollectable&>& OnInteract() override { return _onInteract; }

private:
    const TQ::Gameplay::Services::ICollectableData* _data = nullptr;
    bool _interacted = false;
    Engine::Event<TQ::Gameplay::Services::ICollectable&> _onInteract;
};

}  // namespace TQ::Gameplay::Interactables

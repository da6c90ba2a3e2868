#pragma once
// What the pickup spawners call in the tappable pickups (Collectable and its data asset
// CollectableData). The pickups belong to the meta-game, a higher layer, which implements
// these; the spawners create a pickup from its data's template and find it on the copy.
#include "engine/core/Event.h"
#include "engine/scene/Template.h"

class SphereObject;

namespace TQ::Gameplay::Services {

// The data asset of one kind of pickup.
class ICollectableData {
public:
    virtual ~ICollectableData() = default;
    // The pickup's object template; its root object carries the collectable.
    virtual const Engine::TemplateRef& ObjectPrefab() const = 0;
};

// A pickup standing on the planet: a sphere object whose child is the visible, tappable part.
class ICollectable {
public:
    virtual ~ICollectable() = default;
    virtual void Initialize(const ICollectableData& data) = 0;
    virtual SphereObject& Sphere() = 0;
    // Raised once, when a tap has taken the pickup; the pickup is destroyed at the end of that frame.
    virtual Engine::Event<ICollectable&>& OnCollected() = 0;
};

}  // namespace TQ::Gameplay::Services

#pragma once
// Planes crossing the planet. At random periods a plane of a random kind starts over a
// random region and flies along the great circle towards another region: it grows in,
// flies until its visible part is within one unit of the target and shrinks away. A tap
// shoots it down: its flight stops and both the pickup and the shoot-down are announced.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "gameplay/Controllers/ICollectableGenerator.h"
#include "gameplay/Services/CollectableServices.h"
#include "world/Countries/IRegion.h"

class ObjectCoroutine;

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace TQ::Gameplay::Planet {
class PlanetSystem;
}

namespace TQ::Gameplay::Controllers {

class PlaneCreator : public TickableEntity, public ICollectableGenerator {
public:
    // Queries
    float SpawnPeriod() const { return _tickTime; }
    // Planes in flight, oldest first.
    std::vector<Engine::GameObject*> Planes() const;
    // The region a plane flies to; null for an object that is no plane of this creator.
    const std::shared_ptr<IRegion>* TargetOf(const Engine::GameObject* plane) const;
    const std::shared_ptr<IRegion>* StartOf(const Engine::GameObject* plane) const;

    // Changes
    void Initialize(EntitySystem& system) override;
    void SetCollectables(std::vector<std::shared_ptr<Services::ICollectableData>> data) { _collectables = std::move(data); }
    void SetSpawnTimeRange(glm::vec2 range) { _spawnTimeRange = range; }
    void SetSpeeds(float movementDegreesPerSecond, float spawnScalePerSecond) {
        _movementSpeed = movementDegreesPerSecond;
        _spawnSpeed = spawnScalePerSecond;
    }
    // One spawn now, as a tick does.
    void Tick() override;

    // Events
    Engine::Event<> OnPlaneDestroyed;
    InteractedEvent& OnCollectableInteracted() override { return _onCollectableInteracted; }

    static void Reflect(Engine::TypeBuilder<PlaneCreator>& t);

protected:
    float TickTime() override { return _tickTime; }

private:
    struct Flight {
        Engine::WeakRef<Engine::GameObject> plane;
        std::shared_ptr<IRegion> start;
        std::shared_ptr<IRegion> target;
    };

    Engine::Sequence Animation(Engine::WeakRef<Engine::GameObject> plane, Engine::WeakRef<Engine::GameObject> child, glm::vec3 target);
    void Step(Engine::Transform& plane, float dt) const;
    void ShootDown(Services::ICollectable& collectable);
    void Forget(const Engine::GameObject* plane);
    float DrawPeriod() const;

    std::vector<std::shared_ptr<Services::ICollectableData>> _collectables;
    glm::vec2 _spawnTimeRange{30.0f, 60.0f};
    float _movementSpeed = 10.0f;
    float _spawnSpeed = 1.0f;
    TQ::Gameplay::Planet::PlanetSystem* _planetSystem = nullptr;
    Engine::WeakRef<ObjectCoroutine> _objectCoroutine;
    float _tickTime = 30.0f;
    std::vector<Flight> _flights;
    InteractedEvent _onCollectableInteracted;
};

}  // namespace TQ::Gameplay::Controllers

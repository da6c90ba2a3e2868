#pragma once
// Keeps at most one map pickup on the planet. A countdown runs every frame; once it is
// below zero and no pickup lives, a random kind is placed at a random authored point (or,
// without points, at the centre turned at random). A tap restarts the countdown with a
// random delay from the authored range.
#include <glm/vec2.hpp>

#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"
#include "gameplay/Controllers/ICollectableGenerator.h"
#include "gameplay/Services/CollectableServices.h"

class ObjectCoroutine;

namespace TQ::Gameplay::Controllers {

class CollectableGenerator : public Engine::Object, public ICollectableGenerator {
public:
    // Queries
    // The live pickup; null when there is none.
    Services::ICollectable* CurrentCollectable() const;
    float Delay() const { return _delay; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void SetCollectables(std::vector<std::shared_ptr<Services::ICollectableData>> data) { _collectables = std::move(data); }
    void SetTimeSpawn(glm::vec2 range) { _timeSpawn = range; }
    void SetDelay(float seconds) { _delay = seconds; }

    // Events
    InteractedEvent& OnCollectableInteracted() override { return _onCollectableInteracted; }

    static void Reflect(Engine::TypeBuilder<CollectableGenerator>& t);

private:
    Engine::Sequence Generation();
    void Spawn();
    void CollectableInteracted(Services::ICollectable& collectable);

    std::vector<std::shared_ptr<Services::ICollectableData>> _collectables;
    Engine::Ref<Engine::GameObject> _points;
    glm::vec2 _timeSpawn{30.0f, 60.0f};
    Engine::WeakRef<ObjectCoroutine> _couroutine;
    Engine::WeakRef<SphereObject> _currentCollectable;
    Engine::WeakRef<Engine::GameObject> _planet;
    float _delay = 0.0f;
    InteractedEvent _onCollectableInteracted;
};

}  // namespace TQ::Gameplay::Controllers

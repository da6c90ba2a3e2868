#pragma once
// A spawner of tappable pickups; the event bus republishes its taps as "collectable_interact".
#include <glm/vec3.hpp>

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

namespace TQ::Gameplay::Controllers {

class ICollectableGenerator : public virtual IEntityComponentInit {
public:
    // (collectable, type "simple" or "plane", position); the collectable is its scene object.
    using InteractedEvent = Engine::Event<Engine::Object*, const std::string&, const glm::vec3&>;
    virtual InteractedEvent& OnCollectableInteracted() = 0;
};

}  // namespace TQ::Gameplay::Controllers

#pragma once
// The planet component contract: an empty marker and the kinds the planet calls.
#include <string>

#include "engine/core/Event.h"

namespace Engine {
class GameObject;
}

namespace TQ::Gameplay::Planet {

class PlanetSystem;

class IPlanetComponent {
public:
    virtual ~IPlanetComponent() = default;
};

// Once, inside the planet's Initialize, in list order.
class IPlanetComponentInit : public virtual IPlanetComponent {
public:
    virtual void Init(PlanetSystem& planet) = 0;
};

// Every frame with the frame time in seconds.
class IPlanetComponentUpdate : public virtual IPlanetComponent {
public:
    virtual void Update(float delta, PlanetSystem& planet) = 0;
};

// When the planet object is disabled, in list order.
class IPlanetComponentDisable : public virtual IPlanetComponent {
public:
    virtual void Disable(PlanetSystem& planet) = 0;
};

// A component that makes one scene object per region and reports them.
class IChunkHandle : public virtual IPlanetComponent {
public:
    using GeneratedEvent = Engine::Event<const std::string&, Engine::GameObject*>;
    // A null (empty) last key: the receiver finds the object's current region itself.
    using ReplacedEvent = Engine::Event<const std::string&, const std::string&, Engine::GameObject*>;
    virtual GeneratedEvent& OnRegionObjectGenerated() = 0;
    virtual ReplacedEvent& OnRegionObjectReplaced() = 0;
};

}  // namespace TQ::Gameplay::Planet

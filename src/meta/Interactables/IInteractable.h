#pragma once
// Something on the planet a tap can take: InteractableHandler calls Interact on the first one
// it finds on the object its ray hits or above it.
#include "engine/core/Event.h"

class SystemHandler;

namespace TQ::Gameplay::Interactables {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact(SystemHandler* systems) = 0;
    virtual Engine::Event<IInteractable&>& OnInteract() = 0;
};

}  // namespace TQ::Gameplay::Interactables

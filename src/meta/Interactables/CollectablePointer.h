#pragma once
// A second tappable body of one pickup (the marker over it): a tap on it takes the pickup,
// then raises its own event with itself. Once the pickup is taken it takes nothing more.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "meta/Interactables/IInteractable.h"

namespace TQ::Gameplay::Interactables {

class Collectable;

class CollectablePointer : public Engine::Component, public IInteractable {
public:
    Collectable* Target() const;
    void SetTarget(Collectable* collectable);

    void Interact(SystemHandler* systems) override;
    Engine::Event<IInteractable&>& OnInteract() override { return _onInteract; }

    static void Reflect(Engine::TypeBuilder<CollectablePointer>& t);

private:
    Engine::Ref<Collectable> _collectablePointer;
    Engine::Event<IInteractable&> _onInteract;
};

}  // namespace TQ::Gameplay::Interactables

/*
 * Forwards an interaction to the pickup it points at, and does nothing when that reference is
 * empty or the pickup has already been taken.
 */
#include "meta/Interactables/CollectablePointer.h"

#include "engine/core/TypeReflection.h"
#include "meta/Interactables/Collectable.h"

namespace TQ::Gameplay::Interactables {

Collectable* CollectablePointer::Target() const { return _collectablePointer.Get(); }

void CollectablePointer::SetTarget(Collectable* collectable) { _collectablePointer = collectable; }

void CollectablePointer::Interact(SystemHandler* systems) {
    Collectable* collectable = _collectablePointer.Get();
    if (!collectable || collectable->Interacted()) return;
    // The pickup handles the interaction before this pointer's own event is raised, so listeners
    // here run after the pickup's Interact has returned.
    collectable->Interact(systems);
    _onInteract.Invoke(*this);
}

void CollectablePointer::Reflect(Engine::TypeBuilder<CollectablePointer>& t) {
    t.Field("_collectablePointer", &CollectablePointer::_collectablePointer);
}

}  // namespace TQ::Gameplay::Interactables

ENGINE_TYPE(TQ::Gameplay::Interactables::CollectablePointer, "TQ.Gameplay.Interactables.CollectablePointer", Engine::Component);

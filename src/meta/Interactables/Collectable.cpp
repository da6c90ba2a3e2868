#include "meta/Interactables/Collectable.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Interactables {

void Collectable::Awake() {
    for (auto* collider : gameObject()->GetComponentsInChildren<Engine::Collider>(true)) collider->SetLayer(PickLayer);
}

void Collectable::Interact() {
    if (_interacted) return;
    _interacted = true;
    for (auto* collider : gameObject()->GetComponentsInChildren<Engine::Collider>(true)) collider->SetEnabled(false);
    _onInteract.Invoke(*this);
    runtime().Destroy(gameObject());
}

}  // namespace TQ::Gameplay::Interactables

ENGINE_TYPE(TQ::Gameplay::Interactables::Collectable, "TQ.Gameplay.Interactables.Collectable", SphereObject);

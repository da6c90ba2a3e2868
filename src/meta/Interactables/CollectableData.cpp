/*
 * Exposes the pickup data's private members to the engine's type system by name.
 */
#include "meta/Interactables/CollectableData.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/UIJson.h"

namespace TQ::Gameplay::Interactables {

void CollectableData::Reflect(Engine::TypeBuilder<CollectableData>& t) { 
    // A static member function may take pointers to private members, so these four need no public
    // access. A new member needs its own Field entry to be listed.
    t.Field("_objectPrefab", &CollectableData::_objectPrefab)
        .Field("_resources", &CollectableData::_resources)
        .Field("_resourceMultiplier", &CollectableData::_resourceMultiplier)
        .Field("_softMultiplier", &CollectableData::_softMultiplier);
}

}  // namespace TQ::Gameplay::Interactables

ENGINE_TYPE(TQ::Gameplay::Interactables::CollectableData, "TQ.Gameplay.Interactables.CollectableData");

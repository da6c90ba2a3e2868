#include "meta/Interactables/CollectableData.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Interactables {

void CollectableData::Reflect(Engine::TypeBuilder<CollectableData>& t) { t.Field("_objectPrefab", &CollectableData::_objectPrefab); }

}  // namespace TQ::Gameplay::Interactables

ENGINE_TYPE(TQ::Gameplay::Interactables::CollectableData, "TQ.Gameplay.Interactables.CollectableData");

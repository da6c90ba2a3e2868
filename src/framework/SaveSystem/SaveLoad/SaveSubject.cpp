/*
 * Registers the save subject types with the engine's type system and exposes key, slot and active
 * as authored fields; Reflect names these private members because the class offers no setters for
 * them.
 */
#include "framework/SaveSystem/SaveLoad/SaveSubject.h"

#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::SaveLoad {

void SaveSubject::Reflect(Engine::TypeBuilder<SaveSubject>& t) {
    t.Field("key", &SaveSubject::key).Field("slot", &SaveSubject::slot).Field("active", &SaveSubject::active);
}

}  // namespace TQ::Gameplay::SaveLoad

ENGINE_TYPE(TQ::Gameplay::SaveLoad::ISaveSubject, "TQ.Gameplay.SaveLoad.ISaveSubject");
ENGINE_TYPE(TQ::Gameplay::SaveLoad::SaveSubject, "TQ.Gameplay.SaveLoad.SaveSubject", Engine::Component,
            TQ::Gameplay::SaveLoad::ISaveSubject);
ENGINE_TYPE(TQ::Gameplay::SaveLoad::EntitySaveSystem, "TQ.Gameplay.SaveLoad.EntitySaveSystem", Engine::Component);

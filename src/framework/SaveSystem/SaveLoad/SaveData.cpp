/*
 * Completes a snapshot with the default slot of a live SaveLoad, asking Existing so that none is
 * created.
 */
#include "framework/SaveSystem/SaveLoad/SaveData.h"

#include "framework/SaveSystem/SaveLoad/SaveLoad.h"

namespace TQ::Gameplay::SaveLoad {

SaveData::SaveData(std::string key, Engine::SaveValue data) : Key(std::move(key)), Data(std::move(data)) {
    if (auto* saveLoad = SaveLoad::Existing()) Slot = saveLoad->DefaultSlot();
}

}  // namespace TQ::Gameplay::SaveLoad

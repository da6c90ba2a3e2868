#pragma once
// A subject's snapshot: the key it is stored under, the value, and a slot.
#include <string>

#include "engine/savefile/SaveValue.h"

namespace TQ::Gameplay::SaveLoad {

struct SaveData {
    SaveData() = default;
    // The slot is SaveLoad's default slot, 0 when there is no SaveLoad (snapshots are
    // also made while scenes are torn down, when making one would be wrong).
    SaveData(std::string key, Engine::SaveValue data);
    SaveData(std::string key, Engine::SaveValue data, int slot)
        : Key(std::move(key)), Data(std::move(data)), Slot(slot) {}

    // Equal keys and slots, and the same data object.
    bool operator==(const SaveData& other) const {
        return Key == other.Key && Slot == other.Slot && Data.SameAs(other.Data);
    }

    std::string Key;
    Engine::SaveValue Data;
    int Slot = 0;
};

}  // namespace TQ::Gameplay::SaveLoad

#pragma once
// Base of save subjects placed on scene objects: key, slot and active flag are
// authored; Load and GetData are the subclass's.
#include <string>

#include "engine/scene/Component.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"

namespace TQ::Gameplay::SaveLoad {

class SaveSubject : public Engine::Component, public SaveSubjectEvents {
public:
    std::string Key() const override { return key; }
    // -1 stands for SaveLoad's default slot.
    int Slot() const override { return slot; }
    bool Active() const override { return active; }

    static void Reflect(Engine::TypeBuilder<SaveSubject>& t);

private:
    std::string key;
    int slot = -1;
    bool active = true;
};

// A scene marker with no behaviour.
class EntitySaveSystem : public Engine::Component {};

}  // namespace TQ::Gameplay::SaveLoad

#pragma once
// The save observer of the entity hosts: at its turn in the boot it collects every
// save subject hosted by the boot list's entity hosts, subscribes to them and
// loads them. It never unsubscribes.
#include <vector>

#include "engine/scene/Component.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveObserverBase.h"
#include "framework/SystemHandler/ISystem.h"

namespace TQ::Gameplay::SaveLoad {

class EntitySaveObserver : public Engine::Component, public ISystem, public SaveObserverBase {
public:
    const std::vector<ISaveSubject*>& Subjects() const { return _subjects; }

    void Initialize(SystemHandler& handler) override;

    static void Reflect(Engine::TypeBuilder<EntitySaveObserver>& t);

private:
    bool loadData = true;
    bool overrideSlot = false;  // read by nothing
    int newSlot = -1;           // read by nothing
    std::vector<ISaveSubject*> _subjects;
};

}  // namespace TQ::Gameplay::SaveLoad

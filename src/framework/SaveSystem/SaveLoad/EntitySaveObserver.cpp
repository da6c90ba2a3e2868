/*
 * Finds the save subjects at boot in two passes: the first gathers them from the systems that are
 * entity hosts, the second subscribes to each and loads the active ones if loadData is set. The
 * list holds plain pointers and owns nothing.
 */
#include "framework/SaveSystem/SaveLoad/EntitySaveObserver.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/Entity.h"
#include "framework/SystemHandler/SystemHandler.h"

namespace TQ::Gameplay::SaveLoad {

void EntitySaveObserver::Reflect(Engine::TypeBuilder<EntitySaveObserver>& t) {
    t.Field("loadData", &EntitySaveObserver::loadData)
        .Field("overrideSlot", &EntitySaveObserver::overrideSlot)
        .Field("newSlot", &EntitySaveObserver::newSlot);
}

void EntitySaveObserver::Initialize(SystemHandler& handler) {
    // Running Initialize again starts from an empty list, so subjects are not listed twice.
    _subjects.clear();
    for (ISystem* system : handler.Systems()) {
        auto* host = dynamic_cast<Entity<>*>(system);
        if (!host) continue;
        for (ISaveSubject* subject : host->GetEntitiesOfType<ISaveSubject>()) _subjects.push_back(subject);
    }
    for (ISaveSubject* subject : _subjects) {
        if (!subject) continue;
        // Inactive subjects are subscribed to as well; only the load depends on Active.
        Subscribe(*subject);
        if (loadData && subject->Active()) LoadSubject(*subject);
    }
}

}  // namespace TQ::Gameplay::SaveLoad

ENGINE_TYPE(TQ::Gameplay::SaveLoad::EntitySaveObserver, "TQ.Gameplay.SaveLoad.EntitySaveObserver", Engine::Component,
            ISystem);

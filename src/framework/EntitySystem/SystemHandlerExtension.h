#pragma once
// Component look-ups across the entity hosts of the boot list.
#include <stdexcept>
#include <vector>

#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"

class SystemHandlerExtension {
public:
    // Every component that is a T over all hosts of any kind, host by host in boot-list
    // order, each host in list order.
    template <class T>
    static std::vector<T*> GetEntitiesOfType(SystemHandler& handler) {
        std::vector<T*> out;
        for (Entity<>* host : handler.GetSystemsOfType<Entity<>>()) {
            auto found = host->GetEntitiesOfType<T>();
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }

    // The T of the first EntitySystem in boot-list order that holds one. Fails with
    // "No such component {0} even at GLOBAL SYSTEMS!" when none does; null when the scene
    // has no EntitySystem at all.
    template <class T>
    static T* GetEntitySystemComponent(SystemHandler& handler) {
        EntitySystem* first = handler.GetSystemOfType<EntitySystem>();
        return first ? first->GetEntityComponent<T>(true) : nullptr;
    }

    template <class T>
    static bool TryGetEntitySystemComponent(SystemHandler& handler, T*& component) {
        component = nullptr;
        EntitySystem* first = handler.GetSystemOfType<EntitySystem>();
        return first && first->TryGetEntityComponent<T>(component, true);
    }
};

#pragma once
// Finds the implementation of a neighbour interface: the first component of the entity
// hosts that implements it, else the first scene system that does; null when none does.
#include "framework/EntitySystem/SystemHandlerExtension.h"

namespace TQ::Gameplay::Services {

template <class T>
T* FindNeighbour(SystemHandler* systems) {
    if (!systems) return nullptr;
    auto found = SystemHandlerExtension::GetEntitiesOfType<T>(*systems);
    if (!found.empty()) return found.front();
    return systems->GetSystemOfType<T>();
}

}  // namespace TQ::Gameplay::Services

#pragma once
// Which registered component classes the authoring side may add to a host: concrete,
// not scene components, implementing the host's component interface. The program is one
// module, so the module argument of the look-ups is not needed.
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/Entity.h"

class ComponentFinder {
public:
    // Full names of the acceptable classes for the host; classes it holds already are left
    // out when it does not allow duplication.
    static std::vector<std::string> GetSystems(const Entity<>& host);
    static std::vector<const Engine::TypeInfo*> GetSystemTypes(std::type_index componentInterface);
    // The first registered class with that short name, or null.
    static const Engine::TypeInfo* GetTypeFromAssembley(std::string_view shortName);
};

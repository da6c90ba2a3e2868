/*
 * Answers from the type registry which component classes fit a host: GetSystemTypes filters by the
 * interface, and GetSystems turns the result into names, asking the host what it already holds.
 */
#include "framework/EntitySystem/ComponentFinder.h"

std::vector<const Engine::TypeInfo*> ComponentFinder::GetSystemTypes(std::type_index componentInterface) {
    auto& registry = Engine::TypeRegistry::Instance();
    std::vector<const Engine::TypeInfo*> out;
    const Engine::TypeInfo* host = registry.Find(componentInterface);
    // An unregistered interface gives an empty list, not an error.
    if (!host) return out;
    for (const Engine::TypeInfo* type : registry.All())
        if (!type->IsAbstract() && type->isClass && registry.IsA(*type, *host) && !registry.IsA(*type, "Engine.Component"))
            out.push_back(type);
    return out;
}

std::vector<std::string> ComponentFinder::GetSystems(const Entity<>& host) {
    std::vector<std::string> names;
    for (const Engine::TypeInfo* type : GetSystemTypes(host.ComponentType())) {
        // An indexed host can also report base classes of a held component, so those are left out
        // too.
        if (!host.AllowDuplication() && host.HasEntityComponent(type->type)) continue;
        names.push_back(type->fullName);
    }
    return names;
}

const Engine::TypeInfo* ComponentFinder::GetTypeFromAssembley(std::string_view shortName) {
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::Instance().All())
        if (type->shortName == shortName) return type;
    return nullptr;
}

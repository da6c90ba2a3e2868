#pragma once
// A class named in data: its registered full name, plus the base it must derive
// from. TypeAssembly is kept for the data's sake; classes here live in one program.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Game::SaveSystem::Core {

template <class T>
class DrawableType {
public:
    DrawableType() = default;
    // Names `typeName`, with T as the base.
    explicit DrawableType(std::string typeName) : TypeName(std::move(typeName)) {
        if (auto* base = Engine::TypeRegistry::Instance().Of<T>()) ParentTypeName = base->fullName;
    }

    // The registered class named, when it is a concrete T; null otherwise.
    const Engine::TypeInfo* Resolve() const {
        auto& registry = Engine::TypeRegistry::Instance();
        const Engine::TypeInfo* type = registry.Find(TypeName);
        const Engine::TypeInfo* base = registry.Of<T>();
        if (!type || type->IsAbstract() || !base || !registry.IsA(*type, *base)) return nullptr;
        return type;
    }

    std::string TypeName;
    std::string TypeAssembly;
    std::string ParentTypeName;
    std::string ParentTypeAssembly;
};

template <class T>
void to_json(Engine::Json& j, const DrawableType<T>& d) {
    j = Engine::Json{{"TypeName", d.TypeName},
                     {"TypeAssembly", d.TypeAssembly},
                     {"ParentTypeName", d.ParentTypeName},
                     {"ParentTypeAssembly", d.ParentTypeAssembly}};
}

template <class T>
void from_json(const Engine::Json& j, DrawableType<T>& d) {
    d.TypeName = j.value("TypeName", std::string());
    d.TypeAssembly = j.value("TypeAssembly", std::string());
    d.ParentTypeName = j.value("ParentTypeName", std::string());
    d.ParentTypeAssembly = j.value("ParentTypeAssembly", std::string());
}

}  // namespace Game::SaveSystem::Core

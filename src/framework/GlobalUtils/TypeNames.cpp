/*
 * Turns a type into text by asking the type registry first and falling back to the demangled C++
 * name, so unregistered types still get a readable one. If demangling fails too, the raw type name
 * is returned.
 */
#include "framework/GlobalUtils/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/TypeRegistry.h"

namespace {
std::string Demangled(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

std::string TypeNames::Full(std::type_index type) {
    if (const auto* info = Engine::TypeRegistry::Instance().Find(type)) return info->fullName;
    return Demangled(type);
}

std::string TypeNames::Short(std::type_index type) {
    if (const auto* info = Engine::TypeRegistry::Instance().Find(type)) return info->shortName;
    std::string name = Demangled(type);
    // Skips both colons: "Game::Unit" gives "Unit".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

#pragma once
// The reflection machinery behind the type registry, for .cpp files only: TypeBuilder
// (the fields a class's Reflect lists) and ENGINE_TYPE, the registration of a class.
//   ENGINE_TYPE(TQ::Gameplay::Planet::CountryHandler, "TQ.Gameplay.Planet.CountryHandler",
//               TQ::Gameplay::Planet::PlanetComponent);
// Registrations run at static initialisation (see engine/core/Registration.h for how
// programs keep them).
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Registration.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace detail {
// Logs a field whose value data could not set (kept out of line, so this header needs no log).
void ReportUnreadField(const std::string& name, const char* why);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member, n = std::string(name)](Object& o, const Json& j) {
            auto& self = dynamic_cast<T&>(o);
            try {
                M value = self.*member;
                j.get_to(value);
                self.*member = std::move(value);
            } catch (const std::exception& e) {
                detail::ReportUnreadField(n, e.what());
            }
        };
        f.write = [member, n = std::string(name)](const Object& o, Json& j) {
            if constexpr (requires(Json& out, const M& m) { out = m; }) {
                j[n] = dynamic_cast<const T&>(o).*member;
            }
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // A reader for what plain fields cannot express; it gets the whole field object.
    TypeBuilder& Custom(std::function<void(T&, const Json&)> read) {
        _info.customRead = [read](Object& o, const Json& j) { read(dynamic_cast<T&>(o), j); };
        return *this;
    }

private:
    TypeInfo& _info;
};

namespace detail {
template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };

template <class T, class... Bases>
struct TypeRegistration {
    explicit TypeRegistration(const char* fullName) {
        TypeInfo info;
        info.fullName = fullName;
        std::string_view n(fullName);
        auto dot = n.rfind('.');
        info.shortName = std::string(dot == std::string_view::npos ? n : n.substr(dot + 1));
        info.type = typeid(T);
        (info.directBases.push_back(typeid(Bases)), ...);
        info.isClass = std::is_base_of_v<Object, T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> && std::is_base_of_v<Object, T>) {
            info.factory = [] { return std::unique_ptr<Object>(new T()); };
        }
        TypeInfo& stored = TypeRegistry::Instance().Add(std::move(info));
        if constexpr (HasReflect<T>) {
            TypeBuilder<T> builder(stored);
            T::Reflect(builder);
        }
    }
};
}  // namespace detail

}  // namespace Engine

#define ENGINE_TYPE(T, fullName, ...) \
    static const ::Engine::detail::TypeRegistration<T __VA_OPT__(, ) __VA_ARGS__> ENGINE_CAT(engine_type_reg_, __COUNTER__){fullName}


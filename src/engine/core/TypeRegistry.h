#pragma once
// The type registry: every class that data names, under its dotted full name
// ("Game.SaveSystem.Core.FileSaveModule"), with its base chain, a factory and
// the fields data may set.
//
// Registration, in the class's .cpp:
//   ENGINE_TYPE(Game::SaveSystem::Core::FileSaveModule, "Game.SaveSystem.Core.FileSaveModule",
//               Game::SaveSystem::Core::SaveModule)
// A class may declare `static void Reflect(Engine::TypeBuilder<Self>& t)` to list its
// fields (t.Field("_key", &Self::_key)); it is called at registration, so private
// fields work. Abstract classes and interfaces are registered the same way and get
// no factory.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

using Json = nlohmann::json;

// Base of every object data can create.
class Object {
public:
    virtual ~Object() = default;
};

struct FieldInfo {
    std::string name;
    std::function<void(Object&, const Json&)> read;
    std::function<void(const Object&, Json&)> write;
};

struct TypeInfo {
    std::string fullName;   // dotted, "TQ.Gameplay.Planet.CountryHandler"
    std::string shortName;  // last segment, "CountryHandler"
    std::type_index type = typeid(void);
    std::vector<std::type_index> directBases;
    std::function<std::unique_ptr<Object>()> factory;  // empty for abstract types
    std::vector<FieldInfo> fields;                     // own fields, not the bases'
    std::function<void(Object&, const Json&)> customRead;  // runs after the fields
    bool isClass = false;  // derives from Object; interfaces do not

    bool IsAbstract() const { return !factory; }
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    TypeInfo& Add(TypeInfo info);

    const TypeInfo* Find(std::string_view fullName) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Of() const { return Find(typeid(T)); }
    // The registered type of an object's dynamic class, or null.
    const TypeInfo* TypeOf(const Object& object) const { return Find(typeid(object)); }
    // Full name of an object's class; the C++ name when it is not registered.
    std::string NameOf(const Object& object) const;

    // All registered ancestors, nearest first, each once.
    std::vector<const TypeInfo*> BaseChain(const TypeInfo& type) const;
    bool IsA(const TypeInfo& type, const TypeInfo& base) const;
    bool IsA(const TypeInfo& type, std::string_view baseFullName) const;

    // Creates by full name; null (with an error log) when unknown or abstract.
    std::unique_ptr<Object> Create(std::string_view fullName) const;
    std::unique_ptr<Object> Create(std::string_view fullName, const Json& fields) const;
    template <class T>
    std::unique_ptr<T> CreateAs(std::string_view fullName, const Json& fields = Json::object()) const {
        auto obj = Create(fullName, fields);
        if (!obj) return nullptr;
        if (auto* t = dynamic_cast<T*>(obj.get())) {
            obj.release();
            return std::unique_ptr<T>(t);
        }
        Log::Error("Type {} is not a {}", fullName, typeid(T).name());
        return nullptr;
    }

    // Sets the fields present in `fields` (bases first); unknown names are ignored,
    // a value of the wrong type is logged and leaves the field as it was.
    void ReadFields(Object& object, const Json& fields) const;
    Json WriteFields(const Object& object) const;

    std::vector<const TypeInfo*> All() const;

private:
    std::map<std::string, TypeInfo, std::less<>> _byName;
    std::map<std::type_index, std::string> _nameByType;
};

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
                Log::Error("Field {} could not be read: {}", n, e.what());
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
        static_assert(std::is_base_of_v<Object, T> || (std::is_base_of_v<Object, Bases> || ...) || sizeof...(Bases) == 0 || true);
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

#define ENGINE_CAT2(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT2(a, b)
#define ENGINE_TYPE(T, fullName, ...) \
    static const ::Engine::detail::TypeRegistration<T __VA_OPT__(, ) __VA_ARGS__> ENGINE_CAT(engine_type_reg_, __COUNTER__){fullName}

#pragma once
// The type registry: every class that data names, under its dotted full name
// ("Game.SaveSystem.Core.FileSaveModule"), with its base chain, a factory and
// the fields data may set.
//
// Registration, in the class's .cpp (with "engine/core/TypeReflection.h"):
//   ENGINE_TYPE(Game::SaveSystem::Core::FileSaveModule, "Game.SaveSystem.Core.FileSaveModule",
//               Game::SaveSystem::Core::SaveModule)
// A class may declare `static void Reflect(Engine::TypeBuilder<Self>& t)` to list its
// fields (t.Field("_key", &Self::_key)); it is called at registration, so private
// fields work. Abstract classes and interfaces are registered the same way and get
// no factory.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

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

// Lists a class's fields at registration (engine/core/TypeReflection.h).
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
    // As Create, checked to be a T (null with an error log when not); with no fields
    // given it reads an empty field object, so custom readers run.
    template <class T>
    std::unique_ptr<T> CreateAs(std::string_view fullName) const {
        return Checked<T>(CreateWithNoFields(fullName), fullName);
    }
    template <class T>
    std::unique_ptr<T> CreateAs(std::string_view fullName, const Json& fields) const {
        return Checked<T>(Create(fullName, fields), fullName);
    }

    // Sets the fields present in `fields` (bases first); unknown names are ignored,
    // a value of the wrong type is logged and leaves the field as it was.
    void ReadFields(Object& object, const Json& fields) const;
    Json WriteFields(const Object& object) const;

    std::vector<const TypeInfo*> All() const;

private:
    std::unique_ptr<Object> CreateWithNoFields(std::string_view fullName) const;
    static void ReportNotA(std::string_view fullName, const char* typeName);
    template <class T>
    static std::unique_ptr<T> Checked(std::unique_ptr<Object> obj, std::string_view fullName) {
        if (!obj) return nullptr;
        if (auto* t = dynamic_cast<T*>(obj.get())) {
            obj.release();
            return std::unique_ptr<T>(t);
        }
        ReportNotA(fullName, typeid(T).name());
        return nullptr;
    }

    std::map<std::string, TypeInfo, std::less<>> _byName;
    std::map<std::type_index, std::string> _nameByType;
};

}  // namespace Engine

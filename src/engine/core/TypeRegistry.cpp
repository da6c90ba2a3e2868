/*
 * Keeps the registered types in a map by full name, with a second map from C++ type to that name,
 * and uses them to create objects and to move their fields to and from JSON. Create finds a type
 * and runs its factory; ReadFields and WriteFields start from the object's dynamic type and walk
 * its base chain. Bases are stored as C++ types and looked up only when a chain is asked for, so
 * classes may register in any order.
 */
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace Engine {

// A local static, so it exists before the first registration, whichever file that comes from.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto existing = _byName.find(info.fullName);
    if (existing != _byName.end()) {
        Log::Error("Type {} is registered twice", info.fullName);
        return existing->second;
    }
    _nameByType[info.type] = info.fullName;
    // The key needs its own copy because info is moved in the same call. Map entries do not move
    // as others are added, so the returned reference and the pointers from Find stay valid.
    std::string name = info.fullName;
    return _byName.emplace(name, std::move(info)).first->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
    auto it = _byName.find(fullName);
    return it == _byName.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _nameByType.find(type);
    return it == _nameByType.end() ? nullptr : Find(it->second);
}

std::string TypeRegistry::NameOf(const Object& object) const {
    const TypeInfo* t = TypeOf(object);
    return t ? t->fullName : std::string(typeid(object).name());
}

std::vector<const TypeInfo*> TypeRegistry::BaseChain(const TypeInfo& type) const {
    std::vector<const TypeInfo*> out;
    // A base reached by two paths is listed once: if B and C both derive from A, a type with bases
    // B and C gives B, C, A.
    std::set<const TypeInfo*> seen;
    std::vector<const TypeInfo*> frontier{&type};
    // Breadth first: direct bases, then theirs.
    while (!frontier.empty()) {
        std::vector<const TypeInfo*> next;
        for (const TypeInfo* t : frontier) {
            for (auto base : t->directBases) {
                // An unregistered base is skipped, along with ancestors that only it leads to.
                const TypeInfo* b = Find(base);
                if (b && seen.insert(b).second) {
                    out.push_back(b);
                    next.push_back(b);
                }
            }
        }
        frontier = std::move(next);
    }
    return out;
}

bool TypeRegistry::IsA(const TypeInfo& type, const TypeInfo& base) const {
    if (&type == &base) return true;
    for (const TypeInfo* b : BaseChain(type))
        if (b == &base) return true;
    return false;
}

bool TypeRegistry::IsA(const TypeInfo& type, std::string_view baseFullName) const {
    const TypeInfo* base = Find(baseFullName);
    return base && IsA(type, *base);
}

std::unique_ptr<Object> TypeRegistry::Create(std::string_view fullName) const {
    const TypeInfo* t = Find(fullName);
    if (!t) {
        Log::Error("Unknown type {}", fullName);
        return nullptr;
    }
    if (t->IsAbstract()) {
        Log::Error("Type {} cannot be created", fullName);
        return nullptr;
    }
    return t->factory();
}

std::unique_ptr<Object> TypeRegistry::Create(std::string_view fullName, const Json& fields) const {
    auto obj = Create(fullName);
    // Null fields skip the custom readers too; an empty object still runs them.
    if (obj && !fields.is_null()) ReadFields(*obj, fields);
    return obj;
}

std::unique_ptr<Object> TypeRegistry::CreateWithNoFields(std::string_view fullName) const {
    return Create(fullName, Json::object());
}

void TypeRegistry::ReportNotA(std::string_view fullName, const char* typeName) {
    Log::Error("Type {} is not a {}", fullName, typeName);
}

void detail::ReportUnreadField(const std::string& name, const char* why) {
    Log::Error("Field {} could not be read: {}", name, why);
}

void TypeRegistry::ReadFields(Object& object, const Json& fields) const {
    if (!fields.is_object()) return;
    const TypeInfo* t = TypeOf(object);
    if (!t) return;
    std::vector<const TypeInfo*> chain = BaseChain(*t);
    // For a class D on B on A the chain is B, A, so the reading order becomes A, B, D.
    std::reverse(chain.begin(), chain.end());
    chain.push_back(t);
    for (const TypeInfo* type : chain) {
        for (const FieldInfo& f : type->fields) {
            auto it = fields.find(f.name);
            if (it != fields.end()) f.read(object, *it);
        }
        // Runs even when no listed field was present, and sees the values this type's fields have
        // just set.
        if (type->customRead) type->customRead(object, fields);
    }
}

Json TypeRegistry::WriteFields(const Object& object) const {
    Json out = Json::object();
    const TypeInfo* t = TypeOf(object);
    if (!t) return out;
    std::vector<const TypeInfo*> chain = BaseChain(*t);
    std::reverse(chain.begin(), chain.end());
    chain.push_back(t);
    // If two types list the same field name, the later one in the chain overwrites the earlier
    // value.
    for (const TypeInfo* type : chain)
        for (const FieldInfo& f : type->fields) f.write(object, out);
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : _byName) out.push_back(&info);
    return out;
}

}  // namespace Engine

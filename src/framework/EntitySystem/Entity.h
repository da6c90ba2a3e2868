#pragma once
// Entity hosts: scene systems that carry an authored list of plain component objects.
//
// Entity<> is what the boot and cross-host look-ups need of every host; Entity<T> is the
// host of components implementing T. A host indexes its components by class when it
// initialises (index mode); before that, and when duplication is allowed, it answers from
// the list by exact class only (list mode). With inheritance a component is also indexed
// under each base class that still implements T; the first component wins a shared key.
#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "framework/GlobalUtils/TypeNames.h"
#include "framework/SystemHandler/ISystem.h"

template <class T = void>
class Entity;

template <>
class Entity<void> : public Engine::Component, public ISystem {
public:
    void Initialize(SystemHandler& handler) override = 0;

    // Appends a default instance of a registered component class (authoring).
    virtual void AddEntityComponent(const Engine::TypeInfo& type) = 0;
    virtual bool HasEntityComponent(std::type_index type) const = 0;
    template <class TC>
    bool HasEntityComponent() const { return HasEntityComponent(typeid(TC)); }
    // Every component that is a TC (subclasses and implementers count), in list order.
    template <class TC>
    std::vector<TC*> GetEntitiesOfType() const {
        std::vector<TC*> out;
        for (Engine::Object* o : Components())
            if (auto* tc = dynamic_cast<TC*>(o)) out.push_back(tc);
        return out;
    }
    virtual std::type_index ComponentType() const = 0;
    virtual std::vector<Engine::Object*> Components() const = 0;
    virtual bool AllowDuplication() const { return false; }
    virtual bool AllowInheritance() const { return true; }

protected:
    // Out of line, so the hosts' header needs no log.
    static void LogError(const std::string& text);
    // Walks "_componentsList" when it is an array: calls take once with no object before the
    // first entry (so an empty list still clears), then per entry with its created object
    // (null when it could not be made) and its "$type".
    static void ReadListedComponents(const Engine::Json& fields,
        const std::function<void(std::unique_ptr<Engine::Object>, const std::string&)>& take);
};

template <class T>
class Entity : public Entity<void> {
public:
    using Entity<void>::HasEntityComponent;

    void AddEntityComponent(const Engine::TypeInfo& type) override;
    // Appends the instance; in index mode also indexes it under its exact class, and fails
    // when that class is taken (the instance stays in the list). Not initialised or updated.
    template <class TC>
    TC* AddEntityComponent(std::shared_ptr<TC> component);
    // The index entry of the component's exact class goes with it; entries under its base
    // classes stay (the component is kept alive for them and for the update set).
    template <class TC>
    void RemoveEntityComponet(TC* component);

    bool HasEntityComponent(std::type_index type) const override;
    // Fails with "No such component {0}" when there is none.
    template <class TC>
    TC* GetEntityComponent(bool checkGlobalSystems = false) {
        return Cast<TC>(FindComponent(typeid(TC), checkGlobalSystems));
    }
    template <class TC>
    bool TryGetEntityComponent(TC*& component, bool checkGlobalSystems = false) {
        component = Cast<TC>(TryFindComponent(typeid(TC), checkGlobalSystems));
        return component != nullptr;
    }

    std::type_index ComponentType() const override { return typeid(T); }
    std::vector<Engine::Object*> Components() const override;
    const std::vector<std::shared_ptr<T>>& ComponentsList() const { return _componentsList; }
    // Whether the type index has been built.
    bool IsInit() const { return Init; }

    // The wake-up step builds the index; hosts that index at their boot turn override it.
    void Awake() override { BuildIndex(); }

    // Reads "_componentsList", an array of typed objects, for the hosts' Reflect.
    static void ReadComponentsList(Entity<T>& host, const Engine::Json& fields);

protected:
    void BuildIndex();
    bool IndexMode() const { return Init && !AllowDuplication(); }
    // The own look-up by index or list; null on a miss.
    T* FindOwn(std::type_index type) const;
    virtual T* FindComponent(std::type_index type, bool checkGlobalSystems);
    virtual T* TryFindComponent(std::type_index type, bool checkGlobalSystems);

    template <class TC>
    static TC* Cast(T* component) {
        if constexpr (std::is_convertible_v<T*, TC*>) return static_cast<TC*>(component);
        else return component ? dynamic_cast<TC*>(component) : nullptr;
    }
    static std::runtime_error Missing(std::type_index type, const char* suffix = "") {
        return std::runtime_error("No such component " + TypeNames::Full(type) + suffix);
    }

    std::vector<std::shared_ptr<T>> _componentsList;
    std::unordered_map<std::type_index, T*> _componentsDictionary;
    bool Init = false;

private:
    void Index(const std::shared_ptr<T>& component);
    std::vector<std::shared_ptr<T>> _removed;
};

// ---- implementation ----

template <class T>
void Entity<T>::AddEntityComponent(const Engine::TypeInfo& type) {
    auto object = Engine::TypeRegistry::Instance().Create(type.fullName);
    auto* component = object ? dynamic_cast<T*>(object.get()) : nullptr;
    if (!component) throw std::invalid_argument(type.fullName + " is not a component of this host");
    std::shared_ptr<Engine::Object> owner(std::move(object));
    AddEntityComponent(std::shared_ptr<T>(owner, component));
}

template <class T>
template <class TC>
TC* Entity<T>::AddEntityComponent(std::shared_ptr<TC> component) {
    std::shared_ptr<T> asT = component;
    _componentsList.push_back(asT);
    if (IndexMode() && !_componentsDictionary.emplace(typeid(*asT), asT.get()).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    TypeNames::Full(typeid(*asT)));
    return component.get();
}

template <class T>
template <class TC>
void Entity<T>::RemoveEntityComponet(TC* component) {
    T* asT = component;
    auto it = std::find_if(_componentsList.begin(), _componentsList.end(),
                           [&](const std::shared_ptr<T>& c) { return c.get() == asT; });
    if (it == _componentsList.end()) return;
    _removed.push_back(*it);
    _componentsList.erase(it);
    if (!IndexMode()) return;
    // Only this component's own entry: a duplicate that was never indexed must not take
    // the first component's entry with it.
    auto entry = _componentsDictionary.find(typeid(*asT));
    if (entry != _componentsDictionary.end() && entry->second == asT) _componentsDictionary.erase(entry);
}

template <class T>
bool Entity<T>::HasEntityComponent(std::type_index type) const {
    if (IndexMode()) return _componentsDictionary.count(type) != 0;
    for (const auto& c : _componentsList)
        if (c && std::type_index(typeid(*c)) == type) return true;
    return false;
}

template <class T>
std::vector<Engine::Object*> Entity<T>::Components() const {
    std::vector<Engine::Object*> out;
    out.reserve(_componentsList.size());
    for (const auto& c : _componentsList)
        if (auto* o = dynamic_cast<Engine::Object*>(c.get())) out.push_back(o);
    return out;
}

template <class T>
T* Entity<T>::FindOwn(std::type_index type) const {
    if (IndexMode()) {
        auto it = _componentsDictionary.find(type);
        return it == _componentsDictionary.end() ? nullptr : it->second;
    }
    for (const auto& c : _componentsList)
        if (c && std::type_index(typeid(*c)) == type) return c.get();
    return nullptr;
}

template <class T>
T* Entity<T>::FindComponent(std::type_index type, bool) {
    if (T* found = FindOwn(type)) return found;
    throw Missing(type);
}

template <class T>
T* Entity<T>::TryFindComponent(std::type_index type, bool) {
    return FindOwn(type);
}

template <class T>
void Entity<T>::BuildIndex() {
    if (AllowDuplication()) return;
    for (const auto& c : _componentsList)
        if (c) Index(c);
    Init = true;
}

template <class T>
void Entity<T>::Index(const std::shared_ptr<T>& component) {
    auto& registry = Engine::TypeRegistry::Instance();
    const Engine::TypeInfo* hostInterface = registry.Of<T>();
    std::type_index exact = typeid(*component);
    std::type_index key = exact;
    for (;;) {
        const Engine::TypeInfo* info = registry.Find(key);
        // An unregistered class can only be the component's own: index it, then stop.
        bool accepted = info ? info->isClass && (!hostInterface || registry.IsA(*info, *hostInterface)) : key == exact;
        if (!accepted) return;
        if (!_componentsDictionary.emplace(key, component.get()).second) {
            LogError(fmt::format("Duplication of component {} in {}!", TypeNames::Short(key), Name()));
            return;
        }
        if (!AllowInheritance() || !info) return;
        const Engine::TypeInfo* base = nullptr;
        for (auto b : info->directBases) {
            const Engine::TypeInfo* candidate = registry.Find(b);
            if (candidate && candidate->isClass) {
                base = candidate;
                break;
            }
        }
        if (!base) return;
        key = base->type;
    }
}

template <class T>
void Entity<T>::ReadComponentsList(Entity<T>& host, const Engine::Json& fields) {
    bool cleared = false;
    ReadListedComponents(fields, [&](std::unique_ptr<Engine::Object> object, const std::string& type) {
        if (!cleared) {
            host._componentsList.clear();
            cleared = true;
        }
        if (!object) return;
        auto* component = dynamic_cast<T*>(object.get());
        if (!component) {
            LogError(fmt::format("{} is not a {}", type, TypeNames::Full(typeid(T))));
            return;
        }
        std::shared_ptr<Engine::Object> owner(std::move(object));
        host._componentsList.push_back(std::shared_ptr<T>(owner, component));
    });
}

#pragma once
// References from component fields to objects and components, written in scene and
// template files as {"$ref": "Path/From/File/Root"} or {"$ref": "#id"} (an object with
// "id": "id"). The reference is resolved when first read, after the whole file is built,
// and becomes null when its target is destroyed.
//   Ref<GameObject> _panel;          _panel.Get(), _panel->SetActive(false), if (_panel) ...
//   Ref<SomeComponent> _view;        the first SomeComponent (class or interface) on the object
// Refs can also be assigned in code (ref = pointer). Deep copies (Instantiate) point refs
// that lead into the copied hierarchy at the copies, and others at the same targets.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace Engine {

// The objects of one built file by path and id.
struct RefTable {
    std::map<std::string, WeakRef<GameObject>, std::less<>> objects;
    std::shared_ptr<RefTable> fallback;

    GameObject* Lookup(std::string_view key) const;
};

// Set while a file is being built or an object copied; Ref fields read then bind to it.
struct RefReadContext {
    std::shared_ptr<RefTable> table;
    const std::unordered_map<const GameObject*, GameObject*>* objectCopies = nullptr;
    const std::unordered_map<const Component*, Component*>* componentCopies = nullptr;

    static RefReadContext* Current();
    static void SetCurrent(RefReadContext* context);
};

class RefBase {
public:
    const std::string& Key() const { return _key; }
    GameObject* Object() const;
    void Reset();

    void Read(const Json& j);
    void Write(Json& j) const;

protected:
    void SetTarget(GameObject* object, Component* component);
    Component* CachedComponent() const { return _component.Get(); }
    void CacheComponent(Component* c) const { _component = c; }

private:
    std::string _key;
    mutable std::shared_ptr<RefTable> _table;
    mutable WeakRef<GameObject> _object;
    mutable WeakRef<Component> _component;
    mutable bool _pending = false;  // key not looked up yet
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* target) { *this = target; }
    Ref& operator=(T* target) {
        if constexpr (std::is_same_v<T, GameObject>) {
            SetTarget(target, nullptr);
        } else {
            auto* c = dynamic_cast<Component*>(target);
            SetTarget(c ? c->gameObject() : nullptr, c);
        }
        return *this;
    }

    T* Get() const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return Object();
        } else {
            if (auto* c = CachedComponent()) return dynamic_cast<T*>(c);
            GameObject* o = Object();
            if (!o) return nullptr;
            T* t = o->GetComponent<T>();
            if (t) CacheComponent(dynamic_cast<Component*>(t));
            return t;
        }
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

template <class T>
void to_json(Json& j, const Ref<T>& r) { r.Write(j); }
template <class T>
void from_json(const Json& j, Ref<T>& r) { r.Read(j); }

}  // namespace Engine

#pragma once
// A named scene object: active flag, parent and ordered children (owned), a Transform
// and components (owned, in order).
//   Name()/SetName, ActiveSelf(), ActiveInHierarchy(), SetActive(bool)
//   Parent(), SetParent(parent[, worldPositionStays]), ChildCount(), Child(i), Children(),
//   FindChild("B/C") (relative path), Path() ("A/B/C" from the root)
//   transform(), scene(), runtime(), IsDestroyed() (destroy requested or done)
//   AddComponent<T>(args...) / AddComponent(unique_ptr), GetComponent<T>(), GetComponents<T>(),
//   GetComponentInChildren<T>(includeInactive), GetComponentsInChildren<T>(includeInactive),
//   GetComponentInParent<T>()
// T may be any class or interface a component implements. Objects are made by the
// Runtime/Scene (CreateObject, Instantiate, scene files); destroy them through the Runtime.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"

namespace Engine {

class Component;
class Scene;
class Runtime;

class GameObject : public Tracked {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    GameObject* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    GameObject* Child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    std::vector<GameObject*> Children() const;
    size_t SiblingIndex() const;
    GameObject* FindChild(std::string_view path) const;
    std::string Path() const;
    bool IsChildOf(const GameObject& ancestor) const;
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene* scene() const { return _scene; }
    Runtime& runtime() const { return _runtime; }
    bool IsDestroyed() const { return _destroyRequested; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    void SetName(std::string name) { _name = std::move(name); }
    void SetActive(bool active);
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    void SetSiblingIndex(size_t index);

    // Adds and, when the object is active in the hierarchy, wakes the component.
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }

private:
    friend class Scene;
    friend class Runtime;
    friend class SceneFile;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);
    // Recomputes active-in-hierarchy below here and runs the enable/disable hooks.
    void RefreshActive(bool parentActive);
    // A loaded scene counts as active as a whole before its first Awake, so early hooks
    // find later objects; then its components wake in file order.
    void MarkLoadedActive(bool parentActive);
    void WakeLoaded();
    void WakeComponents();

    Runtime& _runtime;
    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // true once attached under an active chain
    bool _destroyRequested = false;
    bool _dying = false;  // destroy hooks running
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform{*this};
};

}  // namespace Engine

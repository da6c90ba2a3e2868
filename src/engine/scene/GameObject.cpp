/*
 * Keeps the object tree and turns changes of active state into component hooks. SetActive and
 * SetParent lead to RefreshActive, which compares the new state with the cached _activeInHierarchy
 * and, where it differs, has the runtime wake, enable or disable the components before going down
 * to the children. Loaded objects take two passes instead: MarkLoadedActive sets the flags without
 * hooks, and WakeLoaded, which relies on those flags, then runs them. Walks that run hooks go over
 * weak copies of the lists, since a hook may alter the tree.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace Engine {

GameObject::GameObject(Runtime& runtime, std::string name) : _runtime(runtime), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go without hooks here; Runtime::DestroyImmediate runs them first.
    _children.clear();
    // Cleared by hand because members are destroyed in reverse order of declaration, which would
    // end _transform before the components that can still reach it.
    _components.clear();
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(c.get());
    return out;
}

size_t GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : (_scene ? _scene->_roots : _children);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// Takes one name per round: "B/C" looks for B among the direct children, then for C below it.
// Empty parts are skipped, so "B//C" finds the same object, and an empty path gives null. Among
// children of equal name the first is taken, with no return to the others if the rest of the path
// fails there.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : at->_children)
            if (c->_name == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

std::string GameObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_destroyRequested && !active) {
        RefreshActive(_parent ? _parent->_activeInHierarchy : true);
        return;
    }
    // Objects still being built are woken by the runtime once their file is complete.
    if (!_scene) return;
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = _activeSelf && parentActive;
    // With an inactive parent, SetActive(true) gives true && false, so nothing runs now;
    // _activeSelf keeps the wish until the parent's own refresh gets here.
    if (now == _activeInHierarchy) {
        // Below an unchanged object nothing changes either.
        return;
    }
    _activeInHierarchy = now;
    if (now) {
        WakeComponents();
    } else {
        // Hooks may add, remove or destroy components and children meanwhile.
        std::vector<WeakRef<Component>> components;
        components.reserve(_components.size());
        for (auto& c : _components) components.emplace_back(c.get());
        for (auto& w : components)
            if (Component* c = w.Get(); c && !c->_destroyed) _runtime.Disable(*c);
    }
    std::vector<WeakRef<GameObject>> children;
    children.reserve(_children.size());
    for (auto& ch : _children) children.emplace_back(ch.get());
    // Passes the current flag, not the local now, because a hook above may have switched the
    // object again; children that a hook moved elsewhere are left out.
    for (auto& w : children)
        if (GameObject* ch = w.Get(); ch && ch->_parent == this) ch->RefreshActive(_activeInHierarchy);
}

void GameObject::WakeComponents() {
    // Hooks may add, remove or destroy components and children meanwhile.
    std::vector<WeakRef<Component>> components;
    components.reserve(_components.size());
    for (auto& c : _components) components.emplace_back(c.get());
    for (auto& w : components) {
        Component* c = w.Get();
        if (!c || c->_destroyed) continue;
        if (!_activeInHierarchy) break;  // switched off again by a hook
        if (!c->_awoken) _runtime.Wake(*c);
        // Tests the state again because Awake may have switched the object off or destroyed the
        // component.
        if (_activeInHierarchy && c->_enabled && !c->_destroyed) _runtime.Enable(*c);
    }
}

void GameObject::MarkLoadedActive(bool parentActive) {
    _activeInHierarchy = _activeSelf && parentActive;
    for (auto& ch : _children) ch->MarkLoadedActive(_activeInHierarchy);
}

void GameObject::WakeLoaded() {
    if (!_activeInHierarchy) return;
    WakeComponents();
    std::vector<WeakRef<GameObject>> children;
    children.reserve(_children.size());
    for (auto& ch : _children) children.emplace_back(ch.get());
    for (auto& w : children)
        if (GameObject* ch = w.Get(); ch && ch->_parent == this) ch->WakeLoaded();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Log::Error("Cannot parent {} under itself", _name);
        return;
    }
    // World values are read before Detach, while they still follow from the old parent chain.
    glm::vec3 pos = _transform.Position();
    glm::quat rot = _transform.Rotation();
    glm::vec3 scale = _transform.LossyScale();
    Scene* scene = parent ? parent->_scene : (_scene ? _scene : &_runtime.ActiveScene());
    auto self = _runtime.Detach(*this);
    _runtime.Attach(std::move(self), parent, *scene);
    _transform.MarkChanged();
    if (worldPositionStays) {
        _transform.SetPosition(pos);
        _transform.SetRotation(rot);
        glm::vec3 ps = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent's scale is 0 keeps the world value, avoiding a division by zero.
        _transform.SetLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                           ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    RefreshActive(parent ? parent->_activeInHierarchy : true);
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto self = std::move(*it);
    list.erase(it);
    // The index counts positions with this object already taken out: moving A to 1 in A, B, C
    // gives B, A, C, and anything above 2 puts it last.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<long>(index), std::move(self));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    _runtime.Register(*c);
    // Without a scene the object is still being built, so the component is only registered and
    // wakes later with the rest.
    if (_scene && _activeInHierarchy) {
        _runtime.Wake(*c);
        if (c->_enabled && _activeInHierarchy && !c->_destroyed) _runtime.Enable(*c);
    }
    return c;
}

}  // namespace Engine

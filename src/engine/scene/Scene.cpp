/*
 * Answers lookups over one scene's object trees, going through the roots in order and descending
 * depth first. Plain names and ForEachObject use two recursive helpers that cut off a whole
 * subtree at an inactive object, while a path is matched against root names and its remainder
 * handed to the root's FindChild. Returned pointers are borrowed, since the scene's unique_ptrs
 * own the roots.
 */
#include "engine/scene/Scene.h"

namespace Engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : _runtime(runtime), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

namespace {
GameObject* FindByName(GameObject& o, std::string_view name, bool includeInactive) {
    if (!includeInactive && !o.ActiveInHierarchy()) return nullptr;
    if (o.Name() == name) return &o;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (auto* f = FindByName(*o.Child(i), name, includeInactive)) return f;
    return nullptr;
}

void Walk(GameObject& o, const std::function<void(GameObject&)>& fn, bool includeInactive) {
    if (!includeInactive && !o.ActiveInHierarchy()) return;
    fn(o);
    for (size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), fn, includeInactive);
}
}  // namespace

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& r : _roots)
            if (auto* f = FindByName(*r, nameOrPath, includeInactive)) return f;
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& r : _roots) {
        if (r->Name() != rootName) continue;
        // Roots may share a name, so a miss moves on to the next one. "/A/B/C" arrives here as
        // root "A" and FindChild("B/C").
        GameObject* f = r->FindChild(nameOrPath.substr(slash + 1));
        if (f && (includeInactive || f->ActiveInHierarchy())) return f;
    }
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    for (size_t i = 0; i < _roots.size(); ++i) Walk(*_roots[i], fn, includeInactive);
}

}  // namespace Engine

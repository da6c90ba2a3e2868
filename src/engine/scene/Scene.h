#pragma once
// One loaded scene: its root objects in file order. The Runtime holds the active scene and
// the persistent one (objects kept across loads by DontDestroyOnLoad).
//   Name(), BuildIndex(), Roots(), RootCount()
//   Find(nameOrPath, includeInactive): "A/B/C" is a path from a root (a leading '/' is
//     allowed); a plain name is the first object with that name, depth first in scene order.
//     Without includeInactive only objects active in the hierarchy count.
//   FindObjectsOfType<T>(includeInactive), FindObjectOfType<T>(includeInactive): components
//     (any class or interface) in scene order.
//   ForEachObject(fn, includeInactive): depth first, parents before children.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Engine {

class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    Runtime& runtime() const { return _runtime; }
    std::vector<GameObject*> Roots() const;
    size_t RootCount() const { return _roots.size(); }

    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : _roots) {
            auto found = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : _roots)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

private:
    friend class Runtime;
    friend class GameObject;
    friend class SceneFile;

    Runtime& _runtime;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine

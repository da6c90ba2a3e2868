#pragma once
// The audio system's pool of sound players: free instances wait inactive; Get hands one out
// active (a new one from the factory when none is free); Release switches it off and keeps it,
// up to maxSize free instances (more are destroyed). Releasing twice is the caller's fault
// (AudioController guards it).
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/WeakRef.h"

namespace Game::AudioSystem::Core {

template <class T>
class Pool {
public:
    using Factory = std::function<Engine::GameObject*()>;

    Pool(Factory factory, int defaultCapacity, int maxSize) : _factory(std::move(factory)), _maxSize(maxSize) {
        _free.reserve(static_cast<size_t>(defaultCapacity > 0 ? defaultCapacity : 0));
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Runs once for every new instance, before it is handed out.
    std::function<void(T&)> OnCreated;

    // Null only when the factory makes nothing usable.
    T* Get() {
        while (!_free.empty()) {
            T* top = _free.back().Get();
            _free.pop_back();
            if (!top) continue;  // destroyed while free
            top->gameObject()->SetActive(true);
            return top;
        }
        return Create();
    }

    void Release(T* item) {
        if (!item || !item->gameObject()) return;
        if (static_cast<int>(_free.size()) >= _maxSize) {
            item->runtime().Destroy(item->gameObject());
            return;
        }
        item->gameObject()->SetActive(false);
        _free.emplace_back(item);
    }

    int CountInactive() const { return static_cast<int>(_free.size()); }
    // Instances made so far.
    int CountCreated() const { return _created; }

private:
    T* Create() {
        Engine::GameObject* object = _factory ? _factory() : nullptr;
        if (!object) return nullptr;
        T* item = object->GetComponent<T>();
        if (!item) {
            object->runtime().Destroy(object);
            return nullptr;
        }
        ++_created;
        if (OnCreated) OnCreated(*item);
        return item;
    }

    Factory _factory;
    int _maxSize;
    int _created = 0;
    std::vector<Engine::WeakRef<T>> _free;
};

}  // namespace Game::AudioSystem::Core

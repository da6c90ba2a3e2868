#pragma once
// A stack of free, inactive instances of a template; handed-out instances are active.
#include <vector>

#include "engine/scene/Runtime.h"

template <class T>
class Pool : public Engine::Component {
public:
    // Makes count copies of the template under the pool's object; returns every free instance.
    std::vector<T*> Create(int count, const Engine::GameObject& original) {
        return CreateWith(count, [&] { return runtime().Instantiate(original, gameObject()); });
    }
    std::vector<T*> Create(int count, const Engine::Template& source) {
        return CreateWith(count, [&] { return runtime().Instantiate(source, gameObject()); });
    }
    // Null when no instance is free.
    T* Pop() {
        while (!poolObjects.empty()) {
            T* top = poolObjects.back().Get();
            poolObjects.pop_back();
            if (!top) continue;  // destroyed while free
            top->gameObject()->SetActive(true);
            return top;
        }
        return nullptr;
    }
    void Push(T* pooled) {
        if (!pooled) return;
        pooled->gameObject()->SetActive(false);
        poolObjects.emplace_back(pooled);
    }
    int FreeCount() const { return static_cast<int>(poolObjects.size()); }

protected:
    std::vector<Engine::WeakRef<T>> poolObjects;

private:
    template <class Make>
    std::vector<T*> CreateWith(int count, Make make) {
        if (poolObjects.empty()) poolObjects.reserve(static_cast<size_t>(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* copy = make();
            if (!copy) continue;
            copy->SetActive(false);
            if (T* t = copy->GetComponent<T>()) poolObjects.emplace_back(t);
        }
        std::vector<T*> free;
        for (const auto& ref : poolObjects)
            if (T* t = ref.Get()) free.push_back(t);
        return free;
    }
};

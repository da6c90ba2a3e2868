#pragma once
// Pools per key: Pop never runs dry, it makes an instance from the given template.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "framework/GlobalUtils/DictionaryObject.h"

template <class T>
class DictionaryPool : public Engine::Component {
public:
    // Activated; null when the pooled object is not a T.
    T* Pop(const std::string& key, const Engine::GameObject& original) {
        auto& stack = _objects[key];
        while (!stack.empty() && !stack.back().Get()) stack.pop_back();
        if (stack.empty()) Create(key, original);
        if (stack.empty()) return nullptr;
        DictionaryObject* top = stack.back().Get();
        stack.pop_back();
        top->gameObject()->SetActive(true);
        return dynamic_cast<T*>(top);
    }
    void Push(const std::string& key, DictionaryObject* pooled) {
        if (!pooled) return;
        pooled->gameObject()->SetActive(false);
        _objects[key].emplace_back(pooled);
    }

private:
    // The copy keeps the template's active state.
    void Create(const std::string& key, const Engine::GameObject& original) {
        Engine::GameObject* copy = runtime().Instantiate(original, gameObject());
        if (!copy) return;
        T* added = copy->AddComponent<T>();
        added->Key = key;
        _objects[key].emplace_back(added);
    }

    std::map<std::string, std::vector<Engine::WeakRef<DictionaryObject>>> _objects;
};

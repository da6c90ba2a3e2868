#pragma once
// The root of one UI tree. Views are found by class (the first search under the container,
// switched-off objects included, in hierarchy order, is cached per class) or by key (a
// direct child of the container named by the key's first "/" part, cached per key).
// Both caches are made by Initialize; before that nothing is found.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "framework/UI/Base/IUIElementKey.h"
#include "framework/UI/Base/IUIElementType.h"

namespace TQ::UI {

class UIContainer : public Engine::Component {
public:
    UIContainer() = default;

    const std::string& ContainerName() const { return _containerName; }

    // The view of class T at `index` among the container's views of T; null when none.
    template <class T>
    T* GetElementByType(size_t index = 0);
    // All views of T in the cached order; empty when there is none.
    template <class T>
    std::vector<T*> GetElementsByType();
    // Throws "UIElement is missing!" when the key names no keyed view.
    IUIElementKey* GetElementByKey(const std::string& key);
    // The search behind GetElementByKey, without the cache; null when missing.
    IUIElementKey* FindElement(std::string_view path) const;
    // Every keyed view under the container, switched-off ones included, in hierarchy order.
    std::vector<IUIElementKey*> GetAllElements() const;

    void Initialize();

    static void Reflect(Engine::TypeBuilder<UIContainer>& t);

private:
    // The cached views of one class, searched when first asked for.
    const std::vector<Engine::WeakRef<Engine::Component>>* ElementsOf(
        std::type_index type, std::vector<Engine::Component*> (*collect)(const Engine::GameObject&));
    template <class T>
    static std::vector<Engine::Component*> Collect(const Engine::GameObject& root);

    std::string _containerName = "MainContainer";
    std::optional<std::map<std::string, IUIElementKey*, std::less<>>> _elementsByKey;
    std::optional<std::map<std::type_index, std::vector<Engine::WeakRef<Engine::Component>>>> _elementsByType;
};

template <class T>
std::vector<Engine::Component*> UIContainer::Collect(const Engine::GameObject& root) {
    std::vector<Engine::Component*> out;
    for (T* t : root.GetComponentsInChildren<T>(true))
        if (auto* c = dynamic_cast<Engine::Component*>(t)) out.push_back(c);
    return out;
}

template <class T>
T* UIContainer::GetElementByType(size_t index) {
    const auto* list = ElementsOf(typeid(T), &Collect<T>);
    if (!list || index >= list->size()) return nullptr;
    return dynamic_cast<T*>((*list)[index].Get());
}

template <class T>
std::vector<T*> UIContainer::GetElementsByType() {
    std::vector<T*> out;
    if (const auto* list = ElementsOf(typeid(T), &Collect<T>))
        for (auto& ref : *list)
            if (auto* t = dynamic_cast<T*>(ref.Get())) out.push_back(t);
    return out;
}

}  // namespace TQ::UI

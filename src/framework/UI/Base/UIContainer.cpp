/*
 * Finds views under one UI root and remembers what it found. Lookups by class go through
 * ElementsOf, lookups by key through FindElement, and each fills its own cache on the first hit.
 */
#include "framework/UI/Base/UIContainer.h"

#include <stdexcept>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"

namespace TQ::UI {

ENGINE_TYPE(TQ::UI::UIContainer, "TQ.UI.UIContainer", Engine::Component);

void UIContainer::Reflect(Engine::TypeBuilder<UIContainer>& t) { t.Field("_containerName", &UIContainer::_containerName); }

// Calling this again replaces both caches with empty ones, so later lookups search afresh.
void UIContainer::Initialize() {
    _elementsByKey.emplace();
    _elementsByType.emplace();
}

// The templates pass their search as a function pointer, which keeps the cache handling in one
// untemplated place.
const std::vector<Engine::WeakRef<Engine::Component>>* UIContainer::ElementsOf(
    std::type_index type, std::vector<Engine::Component*> (*collect)(const Engine::GameObject&)) {
    if (!_elementsByType || !gameObject()) return nullptr;
    auto it = _elementsByType->find(type);
    if (it != _elementsByType->end()) return &it->second;
    auto found = collect(*gameObject());
    // Nothing found is not remembered: the next request searches again.
    if (found.empty()) return nullptr;
    auto& list = (*_elementsByType)[type];
    // Weak references keep their slots when a view is destroyed, so the indices of the others do
    // not shift.
    for (auto* c : found) list.emplace_back(c);
    return &list;
}

IUIElementKey* UIContainer::GetElementByKey(const std::string& key) {
    if (_elementsByKey) {
        if (auto it = _elementsByKey->find(key); it != _elementsByKey->end()) return it->second;
        if (IUIElementKey* element = FindElement(key)) {
            // Cached under the full key: "menu/open" and "menu/close" get separate entries, though
            // both resolve to the child "menu".
            _elementsByKey->emplace(key, element);
            return element;
        }
    }
    throw std::runtime_error("UIElement is missing!");
}

IUIElementKey* UIContainer::FindElement(std::string_view path) const {
    if (!gameObject()) return nullptr;
    // Only the first part is resolved, among the container's direct children.
    std::string_view first = path.substr(0, path.find('/'));
    for (Engine::GameObject* child : gameObject()->Children())
        if (child->Name() == first) return child->GetComponent<IUIElementKey>();
    return nullptr;
}

std::vector<IUIElementKey*> UIContainer::GetAllElements() const {
    return gameObject() ? gameObject()->GetComponentsInChildren<IUIElementKey>(true) : std::vector<IUIElementKey*>{};
}

}  // namespace TQ::UI

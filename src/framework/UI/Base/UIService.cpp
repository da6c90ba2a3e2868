/*
 * Finds UI containers through an ordered list of references, where the order decides which
 * container counts as active and which one answers key look-ups.
 */
#include "framework/UI/Base/UIService.h"

#include "engine/core/TypeReflection.h"

namespace TQ::UI {

ENGINE_TYPE(TQ::UI::UIService, "TQ.UI.UIService", Engine::Component, ISystem);

void UIService::Reflect(Engine::TypeBuilder<UIService>& t) { t.Field("_basicContainers", &UIService::_basicContainers); }

std::vector<UIContainer*> UIService::Containers() const {
    std::vector<UIContainer*> out;
    // Empty references are skipped, so positions in the result need not match those in the list.
    for (auto& ref : _basicContainers)
        if (auto* c = ref.Get()) out.push_back(c);
    return out;
}

UIContainer* UIService::GetActiveContainer() const {
    for (auto& ref : _basicContainers) {
        UIContainer* c = ref.Get();
        if (c && c->gameObject() && c->gameObject()->ActiveSelf()) return c;
    }
    return nullptr;
}

IUIElementKey* UIService::GetElementByKey(const std::string& key) const {
    if (_basicContainers.empty()) return nullptr;
    UIContainer* first = _basicContainers.front().Get();
    return first ? first->GetElementByKey(key) : nullptr;
}

void UIService::Initialize(SystemHandler&) {
    // Loops over a copied list, so a container added meanwhile neither disturbs the loop nor is
    // initialised here.
    for (UIContainer* c : Containers()) c->Initialize();
}

}  // namespace TQ::UI

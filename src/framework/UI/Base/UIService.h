#pragma once
// The scene's UI containers in priority order. Controllers fetch views from the active
// container (the first whose own object is switched on) once, at their initialisation.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/SystemHandler/ISystem.h"
#include "framework/UI/Base/UIContainer.h"

namespace TQ::UI {

class UIService : public Engine::Component, public ISystem {
public:
    UIService() = default;

    std::vector<UIContainer*> Containers() const;
    // Null when no container's own object is on.
    UIContainer* GetActiveContainer() const;
    template <class T>
    T* GetElementByType() const {
        UIContainer* active = GetActiveContainer();
        return active ? active->GetElementByType<T>(0) : nullptr;
    }
    // Asks the first container, active or not; null when there is none.
    IUIElementKey* GetElementByKey(const std::string& key) const;

    void AddContainer(UIContainer* container) { _basicContainers.emplace_back(container); }
    void Initialize(SystemHandler& handler) override;

    static void Reflect(Engine::TypeBuilder<UIService>& t);

private:
    std::vector<Engine::Ref<UIContainer>> _basicContainers;
};

}  // namespace TQ::UI

#pragma once
// Finds the element of the scene's UI service that implements a panel interface; null when
// the scene has no UI service or no such element.
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"

namespace TQ::Gameplay::Services {

template <class T>
T* FindPanel(SystemHandler* systems) {
    auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr;
    return ui ? ui->GetElementByType<T>() : nullptr;
}

}  // namespace TQ::Gameplay::Services

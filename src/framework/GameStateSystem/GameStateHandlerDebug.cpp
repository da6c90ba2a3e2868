/*
 * Shows the current game state's name on a debug widget, following the state handler's change
 * event. Initialize needs both a state handler and an active UI container that holds the widget.
 */
#include "framework/GameStateSystem/GameStateHandlerDebug.h"

#include <stdexcept>

#include "engine/core/TypeReflection.h"
#include "engine/ui/Label.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/ButtonWidget.h"
#include "framework/UI/Base/UIService.h"

namespace TQ::GameStates {

ENGINE_TYPE(TQ::GameStates::GameStateHandlerDebug, "TQ.GameStates.GameStateHandlerDebug", IEntityComponentInit);

void GameStateHandlerDebug::Reflect(Engine::TypeBuilder<GameStateHandlerDebug>& t) {
    t.Field("_debug", &GameStateHandlerDebug::_debug);
}

void GameStateHandlerDebug::Initialize(EntitySystem& system) {
    // The global look-up throws when no host has a state handler, so the pointer needs no null
    // test.
    auto* handler = system.GetEntityComponent<GameStateHandler>(true);
    handler->OnGameStateChanged.Add([this](const std::string& state) { Show(state); });

    UI::UIService* service = system.Systems() ? system.Systems()->GetSystemOfType<UI::UIService>() : nullptr;
    UI::UIContainer* container = service ? service->GetActiveContainer() : nullptr;
    auto* widget = container ? dynamic_cast<UI::ButtonWidget*>(container->GetElementByKey("DebugGameState/")) : nullptr;
    // Any missing link, from registry to widget, ends here, even with _debug off.
    if (!widget) throw std::runtime_error("UIElement is missing!");
    _debugText = widget;
    widget->gameObject()->SetActive(_debug);
    // Covers a handler that was initialised earlier and announced its start state before this
    // listener existed. If it comes later, the text is empty until its event arrives.
    Show(handler->CurrentState());
}

void GameStateHandlerDebug::Show(const std::string& state) const {
    UI::BaseUIElement* element = _debugText.Get();
    // Without an element the change is dropped.
    if (!element) return;
    if (auto* label = element->gameObject()->GetComponentInChildren<Engine::Label>(true)) label->SetText(state);
}

}  // namespace TQ::GameStates

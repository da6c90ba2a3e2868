/*
 * Connects the two mode buttons to actions supplied from outside and swaps the sprite of the mode
 * icon. A press runs only its registered actions; the icon is changed separately, through
 * SetIdleMode and SetPlanMode.
 */
#include "screens/GameMode/GameModePanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace TQ::UI {

// The handlers keep copies of the actions, so the caller's own function objects need not outlive
// this call. An empty action is tested at the press, because calling an empty std::function
// throws.
void GameModePanel::RegisterCallbacks(std::function<void()> plan, std::function<void()> idle) {
    if (auto* button = _planModeButton.Get())
        button->onClick += [plan] {
            if (plan) plan();
        };
    if (auto* button = _idleModeButton.Get())
        button->onClick += [idle] {
            if (idle) idle();
        };
}

void GameModePanel::SetIdleMode() {
    if (auto* image = _image.Get()) image->SetSprite(_idleSprite);
}

void GameModePanel::SetPlanMode() {
    if (auto* image = _image.Get()) image->SetSprite(_battleSprite);
}

void GameModePanel::Reflect(Engine::TypeBuilder<GameModePanel>& t) {
    t.Field("_image", &GameModePanel::_image)
        .Field("_battleSprite", &GameModePanel::_battleSprite)
        .Field("_idleSprite", &GameModePanel::_idleSprite)
        .Field("_planModeButton", &GameModePanel::_planModeButton)
        .Field("_idleModeButton", &GameModePanel::_idleModeButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::GameModePanel, "TQ.UI.GameModePanel", Engine::Component, TQ::UI::IUIElementType);

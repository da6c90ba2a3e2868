/*
 * Gives other code the mode switch through the IGameModePanel interface, so it can register
 * actions and set the icon without knowing the widgets. The widgets and sprites are filled in
 * through Reflect.
 */
#pragma once
// The plan/idle switch: two buttons whose registered actions all stay, and the mode icon.
#include <functional>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Button;
}

namespace TQ::UI {

class GameModePanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::IGameModePanel {
public:
    // Queries
    Engine::Image* ModeImage() const { return _image.Get(); }

    // Changes
    void RegisterCallbacks(std::function<void()> plan, std::function<void()> idle) override;
    void SetIdleMode() override;
    void SetPlanMode() override;

    static void Reflect(Engine::TypeBuilder<GameModePanel>& t);

private:
    Engine::Ref<Engine::Image> _image;
    // SetPlanMode puts this one on the icon, whatever the name suggests.
    Engine::SpritePtr _battleSprite;
    Engine::SpritePtr _idleSprite;
    // Button is only forward declared above, so code using these needs its full header.
    Engine::Ref<Engine::Button> _planModeButton;
    Engine::Ref<Engine::Button> _idleModeButton;
};

}  // namespace TQ::UI

#pragma once
// The full-screen "Advertisement" panel of the local ad service: a title, the kind of ad,
// the seconds left and a close button.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/Ads/AdType.h"

namespace Engine {
class Button;
class GameObject;
class Label;
}  // namespace Engine

namespace LumeGames::LumeAds {

class SimulatedAdScreen : public Engine::Component {
public:
    SimulatedAdScreen() = default;

    bool IsShown() const;
    // The seconds on screen, rounded up.
    static int ShownSeconds(float remaining);

    // onClose runs when the close button is pressed.
    void Show(AdType type, float remaining, std::function<void()> onClose);
    void SetRemaining(float remaining);
    void Hide();

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<SimulatedAdScreen>& t);

private:
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Label> _kindText;
    Engine::Ref<Engine::Label> _countdownText;
    Engine::Ref<Engine::Button> _closeButton;
    std::function<void()> _onClose;
    int _shownSeconds = -1;
};

}  // namespace LumeGames::LumeAds

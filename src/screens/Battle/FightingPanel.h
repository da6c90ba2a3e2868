#pragma once
// The panel of a running player attack: both flags, the power bar, a timer and the
// send-reinforcements button. Shown and hidden by switching its object.
#include <functional>

#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Battle/DoubleProgressBar.h"

namespace Engine {
class Button;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class FightingPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::IFightingPanel {
public:
    FightingPanel() = default;

    void Show() override;
    void Hide() override;
    void SetFlags(Engine::SpritePtr attacker, Engine::SpritePtr defender);
    // The bar skewed towards the stronger side (as a battle pop-up draws it), the true values
    // as labels and the time left as "{0}s".
    void UpdateData(float attackerPower, float defenderPower, float overallPower, float time);
    void RegisterReinforcementCallback(std::function<void()> callback) override;
    void SetRandomSource(DoubleProgressBar::RandomSource source) { _random = std::move(source); }

    static void Reflect(Engine::TypeBuilder<FightingPanel>& t);

private:
    Engine::Ref<Engine::Button> _sendReinforcementsButton;
    Engine::Ref<DoubleProgressBar> _progressBar;
    Engine::Ref<Engine::Image> _leftImage;
    Engine::Ref<Engine::Image> _rightImage;
    Engine::Ref<Engine::Label> _timerText;
    DoubleProgressBar::RandomSource _random;
};

}  // namespace TQ::UI

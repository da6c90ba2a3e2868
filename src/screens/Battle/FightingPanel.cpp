/*
 * Presents a battle's state on a panel whose caller supplies flags, powers and time. UpdateData
 * pushes one set of numbers to the bar and the timer, and each widget is skipped when its
 * reference is empty.
 */
#include "screens/Battle/FightingPanel.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

void FightingPanel::Show() { gameObject()->SetActive(true); }

void FightingPanel::Hide() { gameObject()->SetActive(false); }

void FightingPanel::SetFlags(Engine::SpritePtr attacker, Engine::SpritePtr defender) {
    if (auto* image = _leftImage.Get()) image->SetSprite(std::move(attacker));
    if (auto* image = _rightImage.Get()) image->SetSprite(std::move(defender));
}

// The order of the bar calls matters. SetMaxValue measures the width, SetValues sizes the halves
// but also writes the skewed numbers as labels, and SetTextValues then puts the true ones back.
// For powers 100 and 50 with r 0.2, the halves follow 110 and 40 while the labels read 100 and 50.
void FightingPanel::UpdateData(float attackerPower, float defenderPower, float overallPower, float time) {
    float r = DrawSkew(_random);
    if (auto* bar = _progressBar.Get()) {
        bar->SetMaxValue(overallPower);
        auto [a, b] = BattlePopUp::Skewed(attackerPower, defenderPower, r);
        bar->SetValues(a, b);
        bar->SetTextValues(attackerPower, defenderPower);
    }
    if (auto* label = _timerText.Get()) label->SetText(Engine::Format::Number(time, "0") + "s");
}

// Adds a listener without removing earlier ones, so register once per callback. An empty callback
// is ignored at the click.
void FightingPanel::RegisterReinforcementCallback(std::function<void()> callback) {
    if (auto* button = _sendReinforcementsButton.Get()) button->onClick.Add([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void FightingPanel::Reflect(Engine::TypeBuilder<FightingPanel>& t) {
    t.Field("_sendReinforcementsButton", &FightingPanel::_sendReinforcementsButton)
        .Field("_progressBar", &FightingPanel::_progressBar)
        .Field("_leftImage", &FightingPanel::_leftImage)
        .Field("_rightImage", &FightingPanel::_rightImage)
        .Field("_timerText", &FightingPanel::_timerText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::FightingPanel, "TQ.UI.FightingPanel", Engine::Component, TQ::UI::IUIElementType);

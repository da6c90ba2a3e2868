/*
 * Draws two values as the widths of two bar halves and as two labels. SetMaxValue has to run
 * first, because it caches the width that SetWidths divides between the halves. BattlePopUp keeps
 * the labels true but passes SetWidths a randomly skewed pair, and adds a timer label.
 */
#include "screens/Battle/DoubleProgressBar.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace TQ::UI {

float DrawSkew(const DoubleProgressBar::RandomSource& source) {
    return source ? source(0.2f, 0.4f) : Engine::Random::Global().Range(0.2f, 0.4f);
}

void DoubleProgressBar::SetTextValues(float a, float b) {
    if (auto* label = _leftText.Get()) label->SetText(Engine::Format::Number(a, "0"));
    if (auto* label = _rightText.Get()) label->SetText(Engine::Format::Number(b, "0"));
}

void DoubleProgressBar::SetValues(float a, float b) {
    SetTextValues(a, b);
    SetWidths(a, b);
}

void DoubleProgressBar::SetWidths(float a, float b) {
    // The floor of 1 keeps two zero values from dividing by zero. With a width of 200, a
    // multiplier of 1 and values 30 and 10, the halves become 150 and 50.
    float total = std::max(a + b, 1.0f);
    auto* left = _leftImage.Get();
    auto* right = _rightImage.Get();
    if (left) left->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, _width * a / total * _widthMultiplier);
    if (right) {
        right->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, _width * b / total * _widthMultiplier);
        // Gives the right half the left one's height delta. It reads back its own x, so it must
        // follow the width change above.
        if (left) right->SetSizeDelta({right->SizeDelta().x, left->SizeDelta().y});
    }
}

void DoubleProgressBar::SetMaxValue(float max) {
    Engine::RectTransform* rect = _mainRect.Get();
    if (!rect) rect = Engine::RectTransform::Of(gameObject());
    if (rect) {
        // A bar shown this frame has not been laid out yet.
        if (rect->gameObject()->ActiveInHierarchy()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        // Without a rect the previous width is kept. The width is not measured again until the
        // next call, so a resized bar needs another SetMaxValue.
        _width = rect->Size().x;
    }
    _maxValue = max;
}

void DoubleProgressBar::Reflect(Engine::TypeBuilder<DoubleProgressBar>& t) {
    t.Field("_mainRect", &DoubleProgressBar::_mainRect)
        .Field("_leftImage", &DoubleProgressBar::_leftImage)
        .Field("_rightImage", &DoubleProgressBar::_rightImage)
        .Field("_leftText", &DoubleProgressBar::_leftText)
        .Field("_rightText", &DoubleProgressBar::_rightText)
        .Field("_widthMultiplier", &DoubleProgressBar::_widthMultiplier);
}

// With attacker 60, defender 40 and r 0.25, a quarter of 40 changes sides and the result is {70,
// 30}, still 100 in all.
std::pair<float, float> BattlePopUp::Skewed(float attacker, float defender, float r) {
    if (attacker >= defender) return {attacker + r * defender, (1.0f - r) * defender};
    return {(1.0f - r) * attacker, defender + r * attacker};
}

void BattlePopUp::SetValues(float attackerPower, float defenderPower) {
    SetTextValues(attackerPower, defenderPower);
    auto [a, b] = Skewed(attackerPower, defenderPower, DrawSkew(_random));
    // Calls SetWidths rather than the base SetValues, which would overwrite the labels with the
    // skewed pair.
    SetWidths(a, b);
}

void BattlePopUp::SetTime(float seconds) {
    if (auto* label = _timerText.Get()) label->SetText(Engine::Format::Number(seconds, "0") + "s");
}

void BattlePopUp::Reflect(Engine::TypeBuilder<BattlePopUp>& t) { t.Field("_timerText", &BattlePopUp::_timerText); }

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::DoubleProgressBar, "TQ.UI.DoubleProgressBar", Engine::Component);
// The base named here is DoubleProgressBar, whose own Reflect lists the bar's fields; BattlePopUp
// adds only the timer.
ENGINE_TYPE(TQ::UI::BattlePopUp, "TQ.UI.BattlePopUp", TQ::UI::DoubleProgressBar);

#pragma once
// The two-sided power bar: the left half's share of the bar is a / max(a + b, 1) of the
// cached width (times the width multiplier), the right half's b / max(a + b, 1), so small
// totals leave part of the bar empty. The labels show the values rounded.
#include <functional>

#include "engine/scene/Ref.h"

namespace Engine {
class Label;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class DoubleProgressBar : public Engine::Component {
public:
    // A draw in [min, max] (both ends reachable).
    using RandomSource = std::function<float(float min, float max)>;

    DoubleProgressBar() = default;

    float Width() const { return _width; }
    float MaxValue() const { return _maxValue; }

    // Left label = a, right label = b, each rounded to a whole number; a missing label is skipped.
    void SetTextValues(float a, float b);
    virtual void SetValues(float a, float b);
    // Caches the bar's width (of _mainRect, else of the bar's own rect, laid out now) and stores max.
    void SetMaxValue(float max);

    static void Reflect(Engine::TypeBuilder<DoubleProgressBar>& t);

protected:
    // The halves' widths from a pair of values.
    void SetWidths(float a, float b);

    Engine::Ref<Engine::RectTransform> _mainRect;
    Engine::Ref<Engine::RectTransform> _leftImage;
    Engine::Ref<Engine::RectTransform> _rightImage;
    Engine::Ref<Engine::Label> _leftText;
    Engine::Ref<Engine::Label> _rightText;
    float _widthMultiplier = 1.0f;
    float _width = 0.0f;
    float _maxValue = 0.0f;
};

// A battle's bar over the world with a timer. The stronger side (the attacker on a tie) is
// drawn with an extra 20 to 40 per cent of the weaker side's power, a new draw each call, so
// the bar jitters; the labels keep the true values.
class BattlePopUp : public DoubleProgressBar {
public:
    BattlePopUp() = default;

    // The displayed pair for a draw r: it always sums to attacker + defender.
    static std::pair<float, float> Skewed(float attacker, float defender, float r);

    void SetValues(float attackerPower, float defenderPower) override;
    // "{seconds:0}s"
    void SetTime(float seconds);
    // The draws; the game's shared generator when none is set.
    void SetRandomSource(RandomSource source) { _random = std::move(source); }

    static void Reflect(Engine::TypeBuilder<BattlePopUp>& t);

private:
    Engine::Ref<Engine::Label> _timerText;
    RandomSource _random;
};

// r in [0.2, 0.4] from the source, or from the game's shared generator without one.
float DrawSkew(const DoubleProgressBar::RandomSource& source);

}  // namespace TQ::UI

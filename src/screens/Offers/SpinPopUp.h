#pragma once
// The spin offer's wheel: segments in wheel order turned about z under a fixed pointer at
// the top, the spins left, the time to the next refill and a pulsing multiplier. The offer
// picks the target before a spin; the wheel turns to it along its speed curve, reports the
// segments the pointer passes and the end of the spin.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Format.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SequenceRunner.h"
#include "engine/sequences/Sequence.h"
#include "engine/ui/Sprite.h"
#include "screens/Offers/OfferPopUp.h"

namespace Engine {
class RectTransform;
}

class SpinPopUp : public TQ::UI::OfferPopUp {
public:
    struct SpinRewardRenderer {
        Engine::Ref<Engine::Image> Icon;
        Engine::Ref<Engine::Label> RewardAmountText;
        bool IsSkinReward = false;
    };

    // Degrees from `current` to `target` after `fullTurns` whole turns on a wheel of n
    // segments; the last term in whole numbers.
    static double RequiredAngle(int n, int current, int target, int fullTurns);
    // The segment under the pointer at a wheel angle in degrees (halves to even).
    static int PointedIndex(double angle, int n);

    void AddReward(const Engine::SpritePtr& icon, const std::string& amount, bool skin);
    void CheckForEmptyRewardDisplayers();
    void UpdateReward(int index, const Engine::SpritePtr& icon, const std::string& amount, bool skin);
    // The spin button runs spinStarts; spinEnds hears the final segment of every spin.
    void SetSpinCallbacks(std::function<void()> spinStarts, std::function<void(int)> spinEnds);
    // Only the reject button is wired; a press while the wheel turns does nothing.
    void SetUpCallbacks(Callback approve, Callback reject) override;
    void SetSpinsLeft(int left, int max);
    void UpdateSpinRewardMultiplier(float multiplier);
    void UpdateTimeBeforeRerolls(Engine::TimeSpan timeLeft);

    int GetPointedRewardIndex() const { return _pointedRewardIndex; }
    bool IsSkinReward(int index) const;
    bool IsSkinRewardPointed() const { return IsSkinReward(_pointedRewardIndex); }
    void StartSpinning(int targetIndex, std::function<void(int)> pointerChanged);

    bool IsSpinning() const { return _isSpinning; }
    int SegmentCount() const { return int(_renderersInUse.size()); }
    const std::vector<SpinRewardRenderer>& Renderers() const { return _spinRewards; }
    // The wheel's z angle in degrees as last set by a spin (0 before the first).
    double WheelAngle() const { return _wheelAngle; }
    Engine::RectTransform* Wheel() const;
    Engine::Button* SpinButton() const;
    Engine::Label* SpinsLeftText() const;
    Engine::Label* TimeBeforeRerollsText() const;
    Engine::Label* MultiplierText() const;
    Engine::GameObject* AdTooltip() const;
    float PulsePhase() const { return multt; }
    // Authored values from code (tests, tools).
    void SetSpinSpeeds(int fullTurns, float speed, float minSpeed, Engine::AnimationCurve curve);

    void Update() override;
    static void Reflect(Engine::TypeBuilder<SpinPopUp>& t);

private:
    Engine::Sequence Spin(int target, std::function<void(int)> pointerChanged);
    void SetButtonsInteractable(bool on);
    static void Fill(SpinRewardRenderer& r, const Engine::SpritePtr& icon, const std::string& amount, bool skin);

    Engine::Ref<Engine::RectTransform> _spinAnchor;
    Engine::Ref<Engine::Label> _spinsLeftText;
    Engine::Ref<Engine::Label> _timeBeforeRerollsText;
    Engine::Ref<Engine::Label> _spinRewardMultiplierText;
    Engine::Ref<Engine::GameObject> _spinForAdTooltip;
    std::vector<SpinRewardRenderer> _spinRewards;
    Engine::AnimationCurve _spinSpeedMultiplicator = Engine::AnimationCurve::Constant(1.0f);
    int _spinsCount = 2;
    float _spinSpeed = 90;
    float _minSpinSpeed = 90;

    bool _isSpinning = false;
    float multt = 0;
    std::vector<int> _renderersInUse;
    std::function<void(int)> _spinEndsCallback;
    int _pointedRewardIndex = 0;
    double _wheelAngle = 0;
    Engine::SequenceId _spinCoroutine = 0;
};

void from_json(const nlohmann::json& j, SpinPopUp::SpinRewardRenderer& r);

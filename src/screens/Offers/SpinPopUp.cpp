/*
 * Rewards are added one by one into authored wheel slots, and their number becomes the segment
 * count that the angle maths divides by, so they have to be in place before a spin. StartSpinning
 * locks both buttons and runs Spin, which works out the whole angle up front and then turns the
 * wheel a step each frame. _isSpinning blocks a second spin and a reject halfway through. Update
 * runs apart from this and only drives the multiplier's pulse.
 */
#include "screens/Offers/SpinPopUp.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIJson.h"

namespace {
// Three whole periods of the pulse fit in a phase of 2, so wrapping there keeps the scale smooth.
constexpr float PulseFrequency = 9.42477f;
constexpr float PulsePeriod = 2.0f;
}  // namespace

double SpinPopUp::RequiredAngle(int n, int current, int target, int fullTurns) {
    if (n <= 0) return fullTurns * 360.0;
    // The last term brings the wheel from the current segment round to segment 0, the middle one
    // goes on to the target. With n = 8, current = 3, target = 5 and 2 turns this is 720 + 225 +
    // 225 = 1170; from 135 degrees the wheel ends at 1305, which is 225 past whole turns, segment
    // 5. From segment 0 the last term is a full 360, one turn more.
    return fullTurns * 360.0 + target * 360.0 / n + double((n - current) * 360 / n);
}

int SpinPopUp::PointedIndex(double angle, int n) {
    if (n <= 0) return 0;
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360.0;
    // Segments are centred on multiples of 360 / n, hence rounding and not truncation. With n = 8,
    // 350 degrees gives 7.78, rounds to 8 and wraps to segment 0 below; 22.5 gives 0.5 and stays
    // at 0, while 67.5 gives 1.5 and goes to 2.
    const int i = int(std::nearbyint(a / 360.0 * n));  // default rounding: halves to even
    return ((i % n) + n) % n;
}

void SpinPopUp::Fill(SpinRewardRenderer& r, const Engine::SpritePtr& icon, const std::string& amount, bool skin) {
    if (auto* image = r.Icon.Get()) {
        image->SetSprite(icon);
        image->gameObject()->SetActive(true);
    }
    if (auto* label = r.RewardAmountText.Get()) {
        label->SetText(amount);
        label->gameObject()->SetActive(true);
    }
    r.IsSkinReward = skin;
}

void SpinPopUp::AddReward(const Engine::SpritePtr& icon, const std::string& amount, bool skin) {
    if (_renderersInUse.size() >= _spinRewards.size()) {
        Engine::Log::Error("Not enough reward renderers for all rewards");
        return;
    }
    // Slots are taken in order, so a reward's index is also its place on the wheel. A reward
    // beyond the last slot is logged and dropped, and the segment count stays as it was.
    const int index = int(_renderersInUse.size());
    Fill(_spinRewards[size_t(index)], icon, amount, skin);
    _renderersInUse.push_back(index);
}

// Hides the slots no reward took: with 8 slots and 6 rewards, slots 6 and 7. Call it after the
// last AddReward; a later one shows its slot again through Fill.
void SpinPopUp::CheckForEmptyRewardDisplayers() {
    for (size_t i = _renderersInUse.size(); i < _spinRewards.size(); ++i) {
        if (auto* image = _spinRewards[i].Icon.Get()) image->gameObject()->SetActive(false);
        if (auto* label = _spinRewards[i].RewardAmountText.Get()) label->gameObject()->SetActive(false);
    }
}

void SpinPopUp::UpdateReward(int index, const Engine::SpritePtr& icon, const std::string& amount, bool skin) {
    if (index < 0 || index >= int(_renderersInUse.size())) {
        Engine::Log::Error("Index out of range");
        return;
    }
    Fill(_spinRewards[size_t(_renderersInUse[size_t(index)])], icon, amount, skin);
}

bool SpinPopUp::IsSkinReward(int index) const {
    if (index < 0 || index >= int(_renderersInUse.size())) return false;
    return _spinRewards[size_t(_renderersInUse[size_t(index)])].IsSkinReward;
}

void SpinPopUp::SetSpinCallbacks(std::function<void()> spinStarts, std::function<void(int)> spinEnds) {
    // Each call adds another press listener, while the end callback below replaces the former one,
    // an empty function clearing it.
    if (auto* b = approveButton.Get(); b && spinStarts) b->onClick.Add(std::move(spinStarts));
    _spinEndsCallback = std::move(spinEnds);
}

void SpinPopUp::SetUpCallbacks(Callback, Callback reject) {
    auto* b = rejectButton.Get();
    if (!b || !reject) return;
    // The listener holds the pop-up weakly, so a press after the pop-up is gone does nothing.
    Engine::WeakRef<SpinPopUp> self(this);
    b->onClick.Add([self, reject] {
        auto* p = self.Get();
        if (p && !p->_isSpinning) reject();
    });
}

void SpinPopUp::SetSpinsLeft(int left, int max) {
    if (auto* label = _spinsLeftText.Get()) label->SetText(Engine::Format::Apply("{0}/{1}", left, max));
    if (auto* b = approveButton.Get()) {
        // The tooltip shows once a spin has been used: hidden at 3/3, shown at 2/3 and also at
        // 0/3, where the button itself is off.
        if (auto* tooltip = _spinForAdTooltip.Get()) tooltip->SetActive(left < max);
        b->SetInteractable(left > 0);
    }
}

void SpinPopUp::UpdateSpinRewardMultiplier(float multiplier) {
    if (auto* label = _spinRewardMultiplierText.Get()) label->SetText(Engine::Format::Apply("x{0}", multiplier));
}

void SpinPopUp::UpdateTimeBeforeRerolls(Engine::TimeSpan timeLeft) {
    if (auto* label = _timeBeforeRerollsText.Get()) label->SetText(Engine::Format::Apply("{0:hh\\:mm}", timeLeft));
}

Engine::RectTransform* SpinPopUp::Wheel() const { return _spinAnchor.Get(); }
Engine::Button* SpinPopUp::SpinButton() const { return approveButton.Get(); }
Engine::Label* SpinPopUp::SpinsLeftText() const { return _spinsLeftText.Get(); }
Engine::Label* SpinPopUp::TimeBeforeRerollsText() const { return _timeBeforeRerollsText.Get(); }
Engine::Label* SpinPopUp::MultiplierText() const { return _spinRewardMultiplierText.Get(); }
Engine::GameObject* SpinPopUp::AdTooltip() const { return _spinForAdTooltip.Get(); }

void SpinPopUp::SetSpinSpeeds(int fullTurns, float speed, float minSpeed, Engine::AnimationCurve curve) {
    _spinsCount = fullTurns;
    _spinSpeed = speed;
    _minSpinSpeed = minSpeed;
    _spinSpeedMultiplicator = std::move(curve);
}

void SpinPopUp::SetButtonsInteractable(bool on) {
    if (auto* b = approveButton.Get()) b->SetInteractable(on);
    if (auto* b = rejectButton.Get()) b->SetInteractable(on);
}

void SpinPopUp::StartSpinning(int targetIndex, std::function<void(int)> pointerChanged) {
    // A call during a spin is dropped whole, its target and callback included.
    if (_isSpinning) return;
    _isSpinning = true;
    SetButtonsInteractable(false);
    // The spin goes on while the wheel is hidden, so it always ends and a paid spin is never lost.
    _spinCoroutine = StartSequence(Spin(targetIndex, std::move(pointerChanged)), Engine::SequenceStop::WhenHostDestroyed);
}

Engine::Sequence SpinPopUp::Spin(int target, std::function<void(int)> pointerChanged) {
    const int n = SegmentCount();
    // Taken once before the loop, because the loop overwrites _pointedRewardIndex as segments
    // pass.
    const double required = RequiredAngle(n, _pointedRewardIndex, target, _spinsCount);
    double start = std::fmod(_wheelAngle, 360.0);
    if (start < 0) start += 360.0;
    double passed = 0;
    // With nothing to turn, as with no segments and no full turns, the loop is skipped; this also
    // keeps progress from dividing by zero.
    double progress = required > 0 ? 0.0 : 1.0;
    while (progress < 1.0) {
        co_await Engine::NextFrame();
        // The speed follows the progress, never the previous frame, so every frame rate takes
        // the same time; the last step lands exactly on the required angle.
        const double speed = std::max(double(_spinSpeed) * _spinSpeedMultiplicator.Evaluate(float(progress)), double(_minSpinSpeed));
        // The minimum speed keeps the wheel moving where the curve drops to zero, so it has to be
        // positive there. At a steady 90 degrees a second, 1170 degrees take 13 seconds.
        passed = std::min(passed + speed * Engine::Time::DeltaTime(), required);
        progress = passed / required;
        _wheelAngle = start + passed;
        if (auto* wheel = _spinAnchor.Get()) wheel->SetRotationZ(float(std::fmod(_wheelAngle, 360.0)));
        // Only the segment reached at the end of the frame is compared, so a long frame that
        // crosses several reports just the last one.
        const int pointed = PointedIndex(_wheelAngle, n);
        if (pointed != _pointedRewardIndex) {
            _pointedRewardIndex = pointed;
            if (pointerChanged) pointerChanged(pointed);
        }
    }
    _spinCoroutine = 0;
    // The buttons come back before the end callback, so a SetSpinsLeft with 0 made in that
    // callback can switch the spin button off again; one made earlier in the spin would be undone
    // here.
    SetButtonsInteractable(true);
    _isSpinning = false;
    // The next spin counts its angle from this index. It and _isSpinning are settled before the
    // callback, which may therefore read the result or start another spin.
    _pointedRewardIndex = target;
    if (_spinEndsCallback) _spinEndsCallback(target);
}

void SpinPopUp::Update() {
    multt += Engine::Time::DeltaTime();
    while (multt > PulsePeriod) multt -= PulsePeriod;
    if (auto* label = _spinRewardMultiplierText.Get()) {
        // The sine swings the scale between 0.9 and 1.1.
        const float scale = 1.0f + std::sin(multt * PulseFrequency) / 10.0f;
        if (auto* rect = label->gameObject()->GetComponent<Engine::RectTransform>()) rect->SetScale(glm::vec2(scale));
    }
}

// Anything but an object leaves the slot untouched. A missing reference keeps its present value,
// but a missing IsSkinReward resets the flag to false.
void from_json(const nlohmann::json& j, SpinPopUp::SpinRewardRenderer& r) {
    if (!j.is_object()) return;
    if (auto it = j.find("Icon"); it != j.end()) it->get_to(r.Icon);
    if (auto it = j.find("RewardAmountText"); it != j.end()) it->get_to(r.RewardAmountText);
    r.IsSkinReward = j.value("IsSkinReward", false);
}

void SpinPopUp::Reflect(Engine::TypeBuilder<SpinPopUp>& t) {
    t.Field("_spinAnchor", &SpinPopUp::_spinAnchor)
        .Field("_spinsLeftText", &SpinPopUp::_spinsLeftText)
        .Field("_timeBeforeRerollsText", &SpinPopUp::_timeBeforeRerollsText)
        .Field("_spinRewardMultiplierText", &SpinPopUp::_spinRewardMultiplierText)
        .Field("_spinForAdTooltip", &SpinPopUp::_spinForAdTooltip)
        .Field("_spinRewards", &SpinPopUp::_spinRewards)
        .Field("_spinSpeedMultiplicator", &SpinPopUp::_spinSpeedMultiplicator)
        .Field("_spinsCount", &SpinPopUp::_spinsCount)
        .Field("_spinSpeed", &SpinPopUp::_spinSpeed)
        .Field("_minSpinSpeed", &SpinPopUp::_minSpinSpeed);
}

ENGINE_TYPE(SpinPopUp, "SpinPopUp", TQ::UI::OfferPopUp);

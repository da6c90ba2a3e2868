/*
 * Shows the quiz one screen at a time and reports presses and the end of the countdown through the
 * callbacks it was given. A new question runs as a timed sequence: the open animation starts, the
 * contents are swapped half a second later, and the answers can be pressed after another half
 * second. The countdown is a second sequence that lowers the seconds left each frame and redraws
 * the bar. Both stop when the pop-up is disabled, while the localization look-ups run separately
 * and reach the pop-up through weak references. Callbacks are set before the screens are used,
 * since an unset one is skipped.
 */
#include "screens/Offers/FlagQuizPopUp.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIJson.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "screens/Rewards/RewardElement.h"

namespace {
const glm::vec4 RewardGlow(1.0f, 0.92156863f, 0.015686275f, 1.0f);

void SetActive(const Engine::Ref<Engine::GameObject>& ref, bool on) {
    if (auto* o = ref.Get()) o->SetActive(on);
}
// Look-ups run on the shared runner when there is one, and on the pop-up itself otherwise.
Engine::Component* LookUpHost(Engine::Component* fallback) {
    Engine::Component* host = OwnerlessCoroutineRunner::Instance();
    return host ? host : fallback;
}
}  // namespace

Engine::Button* FlagQuizPopUp::AnswerButton(int i) const {
    return i >= 0 && i < int(_questionAnswerButtons.size()) ? _questionAnswerButtons[size_t(i)].Get() : nullptr;
}

// Blends linearly between the two keys around t. With three keys, t = 0.75 gives x = 1.5, so i = 1
// and f = 0.5: halfway between the second and third keys. No keys give white, and a single key is
// used for every t.
glm::vec4 FlagQuizPopUp::GradientAt(float t) const {
    if (_gradient.empty()) return glm::vec4(1.0f);
    if (_gradient.size() == 1) return _gradient.front();
    const float x = std::clamp(t, 0.0f, 1.0f) * float(_gradient.size() - 1);
    // Capped at the last pair so that i + 1 stays in range: at t = 1 with three keys x is 2, i
    // becomes 1 and f is 1, which is the last key.
    const size_t i = std::min(size_t(x), _gradient.size() - 2);
    const float f = x - float(i);
    return _gradient[i] * (1.0f - f) + _gradient[i + 1] * f;
}

void FlagQuizPopUp::SetUpCallbacks(Callback, Callback reject) {
    if (auto* b = rejectButton.Get(); b && reject) b->onClick.Add(reject);
    if (auto* b = _quitButton.Get(); b && reject) {
        Engine::WeakRef<FlagQuizPopUp> self(this);
        // Quit hides the quiz and start screens before rejecting. The reject action is copied into
        // the listener and runs even if the pop-up is already gone.
        b->onClick.Add([self, reject] {
            if (auto* p = self.Get()) {
                SetActive(p->_quizScreenContainer, false);
                SetActive(p->_startScreenContainer, false);
            }
            reject();
        });
    }
}

void FlagQuizPopUp::SetUpCustomCallbacks(PopUpAction playAttempt, AnswerAction answerSelected, PopUpAction timerEnds,
                                         PopUpAction restartLevel, PopUpAction nextLevel) {
    Engine::WeakRef<FlagQuizPopUp> self(this);
    // An empty action or a missing button is left unwired. The weak reference turns presses after
    // the pop-up's end into nothing.
    auto bind = [self](Engine::Button* button, PopUpAction action) {
        if (!button || !action) return;
        button->onClick.Add([self, action] {
            if (auto* p = self.Get()) action(*p);
        });
    };
    bind(_playButton.Get(), playAttempt);
    bind(_looseRestartButton.Get(), restartLevel);
    bind(_winNextevelButton.Get(), nextLevel);
    for (int i = 0; i < int(_questionAnswerButtons.size()); ++i) {
        auto* button = _questionAnswerButtons[size_t(i)].Get();
        if (!button || !answerSelected) continue;
        // The index is captured by value, so each button reports its own answer.
        button->onClick.Add([self, answerSelected, i] {
            auto* p = self.Get();
            if (!p) return;
            answerSelected(*p, i);
            // One answer per question: the buttons stay locked until QuestionSwitch unlocks them
            // for the next one.
            p->SetAnswersInteractable(false);
        });
    }
    // Replaced by each call, while the button listeners above are added. Countdown reads it only
    // when the time runs out.
    _onTimerEnds = std::move(timerEnds);
}

// Win and lose share one container, so it is on for both and the inner objects pick the result.
// Win, for example, turns on _winLooseScreenContainer and _winScreen and turns the other three
// off.
void FlagQuizPopUp::ShowScreen(Screen screen) {
    SetActive(_startScreenContainer, screen == Screen::Start);
    SetActive(_quizScreenContainer, screen == Screen::Quiz);
    SetActive(_winLooseScreenContainer, screen == Screen::Win || screen == Screen::Loose);
    SetActive(_winScreen, screen == Screen::Win);
    SetActive(_looseScreen, screen == Screen::Loose);
}

void FlagQuizPopUp::SetStartScreen(const std::string& reward, const std::string& attemptsLeft, const std::string& newAttemptTimer,
                                   bool lockPlay, bool enableAd) {
    ShowScreen(Screen::Start);
    if (auto* element = _rewardUI.Get()) element->Activate(nullptr, RewardGlow, reward);
    if (auto* label = _attemptsLeftText.Get()) label->SetText(attemptsLeft);
    if (auto* label = _newAttemptTimerText.Get()) label->SetText(newAttemptTimer);
    if (auto* b = _playButton.Get()) b->SetInteractable(!lockPlay);
    // The ad marker needs both an unlocked play button and an ad on offer.
    SetActive(_adPlayButtonMarker, !lockPlay && enableAd);
}

void FlagQuizPopUp::SetQuizScreen(const std::string& questionsLeft, const std::vector<Engine::SpritePtr>& flags,
                                  const std::string& countryName, std::function<void()> animationEnds) {
    ShowScreen(Screen::Quiz);
    // Two switches at once would both write the flags and texts, and the older one could unlock
    // the answers too early.
    if (_switchCoroutine) StopSequence(_switchCoroutine);
    _switchCoroutine = StartSequence(QuestionSwitch(questionsLeft, flags, countryName, std::move(animationEnds)),
                                     Engine::SequenceStop::WhenHostInactive);
}

// The arguments are taken by value because the sequence outlives the call that starts it;
// references could dangle after the first wait.
Engine::Sequence FlagQuizPopUp::QuestionSwitch(std::string questionsLeft, std::vector<Engine::SpritePtr> flags, std::string countryName,
                                               std::function<void()> animationEnds) {
    if (auto* animator = _questionAnimator.Get()) animator->SetTrigger("Open");
    // The old question stays in place for this half second, and its texts, flags and masks are
    // replaced only after it.
    co_await Engine::WaitSeconds(0.5);
    LookUpCountry(countryName);
    if (auto* label = _questionsLeftText.Get()) label->SetText(questionsLeft);
    for (size_t i = 0; i < _questionAnswerButtons.size(); ++i) {
        auto* button = _questionAnswerButtons[i].Get();
        auto* image = button ? button->GetComponent<Engine::Image>() : nullptr;
        if (!image) continue;
        // With fewer flags than buttons, the remaining buttons keep their earlier sprite.
        if (i < flags.size()) image->SetSprite(flags[i]);
        // Undoes the half transparency that SetQuizMarkers gave the answers not chosen.
        image->SetColor(glm::vec4(1.0f));
    }
    SetActive(_correctMask, false);
    SetActive(_wrongMask, false);
    co_await Engine::WaitSeconds(0.5);
    SetAnswersInteractable(true);
    // Cleared before the callback, which may start another switch whose id must not be wiped.
    _switchCoroutine = 0;
    if (animationEnds) animationEnds();
}

void FlagQuizPopUp::LookUpCountry(const std::string& name) {
    auto* label = _flagText.Get();
    if (!label) return;
    Engine::Component* host = LookUpHost(this);
    // A slow look-up for the previous country must not overwrite the new name.
    if (_countryLookUp) host->StopSequence(_countryLookUp);
    Engine::WeakRef<FlagQuizPopUp> self(this);
    // The table key is the name in square brackets, so "France" is looked up as "[France]".
    _countryLookUp = host->StartSequence(Engine::Localization::WhenDone(
        Engine::Localization::GetLocalizedStringAsync(LocalizationTables::CountryLocalization, "[" + name + "]"),
        [self](const std::string& text) {
            if (auto* p = self.Get()) {
                p->_countryLookUp = 0;
                if (auto* l = p->_flagText.Get()) l->SetText(text);
            }
        }));
}

void FlagQuizPopUp::SetAnswersInteractable(bool on) {
    for (auto& ref : _questionAnswerButtons)
        if (auto* b = ref.Get()) b->SetInteractable(on);
}

void FlagQuizPopUp::SetLooseScreen() { ShowScreen(Screen::Loose); }

void FlagQuizPopUp::SetWinScreen(const std::string& reward) {
    ShowScreen(Screen::Win);
    if (auto* element = _winRewardElement.Get()) element->Activate(nullptr, RewardGlow, reward);
}

void FlagQuizPopUp::SetHeader(int hearts, int level) {
    for (size_t i = 0; i < _hearts.size(); ++i) SetActive(_hearts[i], int(i) < hearts);
    // Stored because the label is written only when the look-up ends; the format then takes the
    // latest level, so "Level {0}" with level 3 reads "Level 3".
    _level = level;
    Engine::Component* host = LookUpHost(this);
    if (_levelLookUp) host->StopSequence(_levelLookUp);
    Engine::WeakRef<FlagQuizPopUp> self(this);
    _levelLookUp = host->StartSequence(Engine::Localization::WhenDone(
        Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, _levelKey), [self](const std::string& text) {
            auto* p = self.Get();
            if (!p) return;
            p->_levelLookUp = 0;
            p->_currentLevelText = text;
            if (auto* label = p->_levelText.Get()) label->SetText(Engine::Format::Apply(p->_currentLevelText, p->_level));
        }));
}

// Moves the mask for the result onto the chosen answer and dims the others. With four answers and
// index 2, the third stays opaque and the rest drop to half alpha. An index outside the buttons
// moves no mask and dims them all. The marks last until the next question's switch clears them.
void FlagQuizPopUp::SetQuizMarkers(int index, bool correct) {
    auto* chosen = AnswerButton(index);
    Engine::GameObject* mask = correct ? _correctMask.Get() : _wrongMask.Get();
    if (mask && chosen) {
        mask->SetActive(true);
        auto* to = mask->GetComponent<Engine::RectTransform>();
        auto* from = chosen->GetComponent<Engine::RectTransform>();
        // The masks sit beside the buttons under one parent.
        if (to && from) {
            // Anchors go along with the position because an anchored position is measured from the
            // anchors.
            to->SetAnchors(from->AnchorMin(), from->AnchorMax());
            to->SetAnchoredPosition(from->AnchoredPosition());
        }
    }
    for (int i = 0; i < MaxAnswerVarinats(); ++i) {
        auto* button = AnswerButton(i);
        auto* image = button ? button->GetComponent<Engine::Image>() : nullptr;
        if (image) image->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, i == index ? 1.0f : 0.5f));
    }
}

// The start and the total are separate so that a paused countdown can go on: pass what PauseTimer
// returned as the start with the same total. Starting at 10 of 30 draws the bar one third full.
void FlagQuizPopUp::StartTimer(float start, float total) {
    if (_timerCoroutine) StopSequence(_timerCoroutine);
    _timerCoroutine = 0;
    // Set before the sequence starts, since Countdown draws its first bar from it.
    _timerLeft = start;
    _timerCoroutine = StartSequence(Countdown(total), Engine::SequenceStop::WhenHostInactive);
}

Engine::Sequence FlagQuizPopUp::Countdown(float total) {
    auto fill = [this, total] {
        // The last step can take the time below 0, which the clamp turns into an empty bar. A
        // total of 0 or less also gives an empty bar and avoids the division.
        const float t = total > 0 ? std::clamp(_timerLeft / total, 0.0f, 1.0f) : 0.0f;
        if (auto* bar = _progressLine.Get()) {
            bar->SetFillAmount(t);
            bar->SetColor(GradientAt(t));
        }
    };
    fill();
    // A start of 0 or less skips the loop and goes straight to the end callback.
    while (_timerLeft > 0) {
        co_await Engine::NextFrame();
        _timerLeft -= Engine::Time::DeltaTime();
        fill();
    }
    // Cleared first, so that TimerRunning() is false inside the callback and a timer started there
    // keeps its own id.
    _timerCoroutine = 0;
    if (_onTimerEnds) _onTimerEnds(*this);
}

float FlagQuizPopUp::PauseTimer() {
    // Stopping the sequence also means that the end callback does not fire for this run.
    if (_timerCoroutine) StopSequence(_timerCoroutine);
    _timerCoroutine = 0;
    return _timerLeft;
}

// The seconds left are kept, and the two localization look-ups are not stopped here.
void FlagQuizPopUp::StopSequences() {
    if (_timerCoroutine) StopSequence(_timerCoroutine);
    if (_switchCoroutine) StopSequence(_switchCoroutine);
    _timerCoroutine = 0;
    _switchCoroutine = 0;
}

// Clears the ids as well, so TimerRunning() does not report a countdown that ended with the
// pop-up. Nothing restarts it on enabling; that takes a new StartTimer.
void FlagQuizPopUp::OnDisable() { StopSequences(); }

// Registers the scene references, the level key and the gradient. The sequence ids, seconds left,
// level and callbacks are run-time state and are left out.
void FlagQuizPopUp::Reflect(Engine::TypeBuilder<FlagQuizPopUp>& t) {
    t.Field("_hearts", &FlagQuizPopUp::_hearts)
        .Field("_levelText", &FlagQuizPopUp::_levelText)
        .Field("_levelKey", &FlagQuizPopUp::_levelKey)
        .Field("_startScreenContainer", &FlagQuizPopUp::_startScreenContainer)
        .Field("_rewardUI", &FlagQuizPopUp::_rewardUI)
        .Field("_attemptsLeftText", &FlagQuizPopUp::_attemptsLeftText)
        .Field("_newAttemptTimerText", &FlagQuizPopUp::_newAttemptTimerText)
        .Field("_playButton", &FlagQuizPopUp::_playButton)
        .Field("_adPlayButtonMarker", &FlagQuizPopUp::_adPlayButtonMarker)
        .Field("_quizScreenContainer", &FlagQuizPopUp::_quizScreenContainer)
        .Field("_questionAnswerButtons", &FlagQuizPopUp::_questionAnswerButtons)
        .Field("_flagText", &FlagQuizPopUp::_flagText)
        .Field("_questionsLeftText", &FlagQuizPopUp::_questionsLeftText)
        .Field("_gradient", &FlagQuizPopUp::_gradient)
        .Field("_progressLine", &FlagQuizPopUp::_progressLine)
        .Field("_questionAnimator", &FlagQuizPopUp::_questionAnimator)
        .Field("_correctMask", &FlagQuizPopUp::_correctMask)
        .Field("_wrongMask", &FlagQuizPopUp::_wrongMask)
        .Field("_winLooseScreenContainer", &FlagQuizPopUp::_winLooseScreenContainer)
        .Field("_winScreen", &FlagQuizPopUp::_winScreen)
        .Field("_looseScreen", &FlagQuizPopUp::_looseScreen)
        .Field("_looseRestartButton", &FlagQuizPopUp::_looseRestartButton)
        .Field("_winRewardElement", &FlagQuizPopUp::_winRewardElement)
        .Field("_winNextevelButton", &FlagQuizPopUp::_winNextevelButton)
        .Field("_quitButton", &FlagQuizPopUp::_quitButton);
}

ENGINE_TYPE(FlagQuizPopUp, "FlagQuizPopUp", TQ::UI::OfferPopUp);

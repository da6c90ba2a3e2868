#pragma once
// The flag quiz's pop-up: start, quiz, win and lose screens, the hearts and level of the
// header, the answer buttons and the level's countdown bar. It decides nothing: the quiz
// offer drives it and gets the player's presses back through five callbacks.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "engine/scene/SequenceRunner.h"
#include "engine/ui/Sprite.h"
#include "screens/Offers/OfferPopUp.h"

namespace Engine {
class Animator;
}
namespace TQ::UI {
class RewardElement;
}

class FlagQuizPopUp : public TQ::UI::OfferPopUp {
public:
    using PopUpAction = std::function<void(FlagQuizPopUp&)>;
    using AnswerAction = std::function<void(FlagQuizPopUp&, int)>;

    int MaxAnswerVarinats() const { return int(_questionAnswerButtons.size()); }
    int MaxHearhtsCount() const { return int(_hearts.size()); }
    float TimerLeft() const { return _timerLeft; }
    bool TimerRunning() const { return _timerCoroutine != 0; }

    // Only the reject and quit buttons are wired; the approve action is not used.
    void SetUpCallbacks(Callback approve, Callback reject) override;
    void SetUpCustomCallbacks(PopUpAction playAttempt, AnswerAction answerSelected, PopUpAction timerEnds, PopUpAction restartLevel,
                              PopUpAction nextLevel);

    void SetStartScreen(const std::string& reward, const std::string& attemptsLeft, const std::string& newAttemptTimer, bool lockPlay,
                        bool enableAd);
    void SetQuizScreen(const std::string& questionsLeft, const std::vector<Engine::SpritePtr>& flags, const std::string& countryName,
                       std::function<void()> animationEnds);
    void SetLooseScreen();
    void SetWinScreen(const std::string& reward);
    // Heart i shows exactly when i < hearts; the level label follows its localized format.
    void SetHeader(int hearts, int level);
    void SetQuizMarkers(int index, bool correct);
    void StartTimer(float start, float total);
    // Stops the countdown; the seconds left, 0 when none was ever started.
    float PauseTimer();

    // The button of answer i, the hearts and the screens (tests and the quiz offer's tools).
    Engine::Button* AnswerButton(int i) const;
    Engine::Button* PlayButton() const { return _playButton.Get(); }
    Engine::Button* RestartButton() const { return _looseRestartButton.Get(); }
    Engine::Button* NextLevelButton() const { return _winNextevelButton.Get(); }
    Engine::Button* QuitButton() const { return _quitButton.Get(); }
    // Colour of the countdown at left/total (keys spread evenly over 0..1).
    glm::vec4 GradientAt(float t) const;

    void OnDisable() override;
    static void Reflect(Engine::TypeBuilder<FlagQuizPopUp>& t);

private:
    enum class Screen { Start, Quiz, Win, Loose };
    void ShowScreen(Screen screen);
    void StopSequences();
    Engine::Sequence QuestionSwitch(std::string questionsLeft, std::vector<Engine::SpritePtr> flags, std::string countryName,
                                    std::function<void()> animationEnds);
    Engine::Sequence Countdown(float total);
    void SetAnswersInteractable(bool on);
    void LookUpCountry(const std::string& name);

    // header
    std::vector<Engine::Ref<Engine::GameObject>> _hearts;
    Engine::Ref<Engine::Label> _levelText;
    std::string _levelKey = "[Level]";
    // start screen
    Engine::Ref<Engine::GameObject> _startScreenContainer;
    Engine::Ref<TQ::UI::RewardElement> _rewardUI;
    Engine::Ref<Engine::Label> _attemptsLeftText;
    Engine::Ref<Engine::Label> _newAttemptTimerText;
    Engine::Ref<Engine::Button> _playButton;
    Engine::Ref<Engine::GameObject> _adPlayButtonMarker;
    // quiz screen
    Engine::Ref<Engine::GameObject> _quizScreenContainer;
    std::vector<Engine::Ref<Engine::Button>> _questionAnswerButtons;
    Engine::Ref<Engine::Label> _flagText;
    Engine::Ref<Engine::Label> _questionsLeftText;
    std::vector<glm::vec4> _gradient;
    Engine::Ref<Engine::Image> _progressLine;
    Engine::Ref<Engine::Animator> _questionAnimator;
    Engine::Ref<Engine::GameObject> _correctMask;
    Engine::Ref<Engine::GameObject> _wrongMask;
    // result screens
    Engine::Ref<Engine::GameObject> _winLooseScreenContainer;
    Engine::Ref<Engine::GameObject> _winScreen;
    Engine::Ref<Engine::GameObject> _looseScreen;
    Engine::Ref<Engine::Button> _looseRestartButton;
    Engine::Ref<TQ::UI::RewardElement> _winRewardElement;
    Engine::Ref<Engine::Button> _winNextevelButton;
    Engine::Ref<Engine::Button> _quitButton;

    Engine::SequenceId _timerCoroutine = 0;
    Engine::SequenceId _switchCoroutine = 0;
    Engine::SequenceId _levelLookUp = 0;
    Engine::SequenceId _countryLookUp = 0;
    float _timerLeft = 0;
    PopUpAction _onTimerEnds;
    std::string _currentLevelText = "Level {0}";
    int _level = 0;
};

#pragma once
// The flag quiz: levels of questions naming countries by their flags against the level's
// clock, with a few hearts. A passed level pays income x multiplier (fixed when the pop-up
// opens) and raises the level for good. The first attempt of each calendar day is free, the
// others cost a rewarded ad; the start screen allows a few a day.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Random.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Offers/OfferBase.h"

class FlagQuizPopUp;

namespace Engine {
class Button;
}
namespace TQ::Gameplay::Controllers {
class IncomeHandler;
}

// A hand-made level: its questions in order.
class FlagQuizPreset {
public:
    struct Question {
        std::string QuestionText;
        int RightAnswerID = 0;
        std::vector<Engine::SpritePtr> Flags;
    };
    struct Loaded {
        std::string text;
        std::vector<Engine::SpritePtr> flags;
        int rightAnswer = -1;
        bool ok = false;
    };
    std::vector<Question> _questions;
    int QuestionsCount() const { return int(_questions.size()); }
    // Fails (no text, no flags, answer -1) outside the list.
    Loaded Load(int index) const;
};

struct QuizLevelPreset {
    int Level = 0;
    FlagQuizPreset Preset;
};

class ICountry;

// A country that can be asked: the name the look-up brackets, and its flag (a planet
// country's flag is loaded when first asked).
struct QuizCountry {
    std::string Name;
    Engine::SpritePtr Flag;
    std::weak_ptr<ICountry> Country;
};

class FlagQuizOffer : public TQ::Offers::OfferBase,
                      public IEntityComponentInit,
                      public TQ::SDK::IRewardADRequestable,
                      public TQ::Offers::IOfferInterrupter {
public:
    static constexpr const char* AttemptsKey = "FlagQuizOffer-Attempts";
    static constexpr const char* LastActivityKey = "FlagQuizOffer-LastActivity";
    static constexpr const char* PassedLevelsKey = "FlagQuizOffer-PassedLevels";
    static constexpr const char* Placement = "flag_quiz_offer";

    struct Question {
        std::string text;
        std::vector<Engine::SpritePtr> flags;
        std::vector<int> countries;  // pack index per button; empty for a hand-made question
        int rightAnswer = -1;
    };

    std::string Name() const override { return "FlagQuizOffer"; }
    static int CalculateQuestionsCount(int level) { return level + 4; }
    static int PassedLevels();
    int CurrentLevel() const { return PassedLevels() + 1; }
    int AttemptsDoneToday() const { return _attemptDoneToday; }
    const TQ::Gameplay::Base::BigNumber& CashedReward() const { return _cashedRewardValue; }
    float LevelTime(int level) const;
    int QuestionsLeft() const { return _questionsLeft; }
    int TotalQuestions() const { return _totalQuestionsCount; }
    int HealthLeft() const { return _healthLeft; }
    const Question& CurrentQuestion() const { return _current; }
    const std::vector<QuizCountry>& CountryPack() const { return _countryPack; }

    // Set-up from code (tests, tools).
    void SetCountryPack(std::vector<QuizCountry> pack) { _countryPack = std::move(pack); }
    void SetCustomLevels(std::vector<QuizLevelPreset> levels) { _customQuizLevelsPresets = std::move(levels); }
    void SetRandom(Engine::Random* random) { _random = random; }
    void SetOpenButton(Engine::Button* button);

    void Initialize(EntitySystem& system) override;
    // The quiz button's action.
    void OpenOfferPopUp();
    // A generated question with `answers` buttons; its country joins the used ones.
    Question CreateQuestion(int answers);
    bool TryApproveOffer() override;
    bool TryRejectOffer() override;

    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    Engine::Event<std::type_index>& OnInterruptOfferByType() override { return _onInterrupt; }

    static void Reflect(Engine::TypeBuilder<FlagQuizOffer>& t);

protected:
    void OnCreatePopUp(TQ::UI::OfferPopUp& popUp) override;

private:
    FlagQuizPopUp* View() const;
    void ReadDailyAttempts();
    void PlayAttempt(FlagQuizPopUp& popUp);
    void StartQuiz(FlagQuizPopUp& popUp);
    void AnswerSelected(FlagQuizPopUp& popUp, int answer);
    void ShowQuestion(FlagQuizPopUp& popUp, bool resume);
    bool LoadPresetQuestion(int level, int index);
    void CountAttempt();
    void PlaySound(const std::string& key) const;
    void Music(bool quiz) const;
    int Draw(int count);
    const Engine::SpritePtr& FlagOf(int index);

    float _multiplier = 1.5f;
    bool _lockMaxAttemptsPerDay = true;
    int _maxAttemptsPerDay = 5;
    Engine::AnimationCurve _timeForLevelToComplete;
    std::vector<QuizCountry> _countryPack;
    std::vector<QuizLevelPreset> _customQuizLevelsPresets;
    std::vector<std::string> _blackListedCountries;
    std::string _musicKey, _correctAnswerKey, _wrongAnswerKey, _winQuizKey, _looseQuizKey, _switchQuestionKey;

    Engine::Ref<Engine::Button> _openButton;
    Engine::Button* _boundButton = nullptr;
    std::map<int, const FlagQuizPreset*> _quizLevelsPresets;
    std::set<std::string> _blackListedCountryNames;
    std::set<int> _usedCountryIds;
    TQ::Gameplay::Controllers::IncomeHandler* _incomeHandler = nullptr;
    TQ::Gameplay::Base::BigNumber _cashedRewardValue;
    Engine::Random* _random = nullptr;
    int _attemptDoneToday = 0;
    int _questionsLeft = 0;
    int _totalQuestionsCount = 0;
    int _healthLeft = 0;
    int _correctAnswer = -1;
    int _level = 1;
    Question _current;
    RewardADRequestEvent _onRewardADRequest;
    Engine::Event<std::type_index> _onInterrupt;
};

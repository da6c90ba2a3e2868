/*
 * Runs the flag quiz from the opening of its pop-up to the payout. Opening fixes the reward; the
 * pop-up's callbacks then start an attempt, free or paid for with an ad, and pass each answer back
 * here. Questions come from a hand-made level when there is one and are otherwise drawn from the
 * country pack. Attempts, their date and the passed levels live in the save, while hearts,
 * questions left and the current question are kept in memory for the running level. Initialize
 * must run first, because it builds the look-ups that the questions rely on.
 */
#include "meta/Offers/FlagQuizOffer.h"

#include <algorithm>
#include <climits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "meta/Offers/DailyDate.h"
#include "screens/Offers/FlagQuizPopUp.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/CountryHandler.h"

using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {
Game::SaveSystem::Core::SaveManager* Saves() { return TQ::Gameplay::SaveLoad::SaveLoad::Saves(); }
int LoadInt(const char* key, int fallback) {
    auto* saves = Saves();
    return saves ? saves->Load<int>(key, fallback, saves->DefaultCacheSettings()) : fallback;
}
void StoreInt(const char* key, int value) {
    if (auto* saves = Saves()) saves->Save<int>(key, value, saves->DefaultCacheSettings());
}
// Gives nullopt without a save manager or when the saved text is no valid date. An empty optional
// never equals today's text, so callers treat that case like a date from another day.
std::optional<std::string> StoredDate(const char* key) {
    auto* saves = Saves();
    const std::string text = saves ? saves->Load<std::string>(key, "", saves->DefaultCacheSettings()) : std::string();
    return TQ::Offers::ParseLocalDate(text);
}
void StoreToday(const char* key) {
    if (auto* saves = Saves()) saves->Save<std::string>(key, TQ::Offers::TodayLocalDate(), saves->DefaultCacheSettings());
}
}  // namespace

// An index outside the list returns ok = false, which the quiz takes as the sign to generate a
// question instead.
FlagQuizPreset::Loaded FlagQuizPreset::Load(int index) const {
    if (index < 0 || index >= int(_questions.size())) return {};
    const Question& q = _questions[size_t(index)];
    return {q.QuestionText, q.Flags, q.RightAnswerID, true};
}

int FlagQuizOffer::PassedLevels() { return LoadInt(PassedLevelsKey, 0); }

float FlagQuizOffer::LevelTime(int level) const { return _timeForLevelToComplete.Evaluate(float(level)); }

FlagQuizPopUp* FlagQuizOffer::View() const { return dynamic_cast<FlagQuizPopUp*>(_offerObject); }

// Ignores the button already bound, so that a second call, such as Initialize after a set-up from
// code, does not add a second click handler and open the quiz twice.
void FlagQuizOffer::SetOpenButton(Engine::Button* button) {
    if (!button || button == _boundButton) return;
    _boundButton = button;
    button->onClick.Add([this] { OpenOfferPopUp(); });
}

// Collects the income source, the countries and the day's attempts. The income handler and the
// planet are optional: without the first the reward is worked out from a default BigNumber,
// without the second the pack stays as authored.
void FlagQuizOffer::Initialize(EntitySystem& system) {
    _incomeHandler = nullptr;
    SystemHandler* systems = system.Systems();
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _incomeHandler);
    SetOpenButton(_openButton.Get());
    // Without an authored pack the planet's countries are asked, the void-listed ones aside.
    if (_countryPack.empty() && systems)
        if (auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems))
            for (const auto& c : countries->Countries()) {
                if (!c || countries->Exceptor().IsVoidlisted(*c)) continue;
                _countryPack.push_back({c->Name(), c->Flag(), c});
            }
    ReadDailyAttempts();
    // The map points into _customQuizLevelsPresets, so that vector must not change until the map
    // is rebuilt here. When two presets name the same level, the first wins and the later one is
    // logged and skipped.
    _quizLevelsPresets.clear();
    for (const QuizLevelPreset& preset : _customQuizLevelsPresets) {
        if (_quizLevelsPresets.count(preset.Level)) {
            Engine::Log::Error("FlagQuizOffer: Level {} already exists in the presets", preset.Level);
            continue;
        }
        _quizLevelsPresets[preset.Level] = &preset.Preset;
    }
    _blackListedCountryNames = std::set<std::string>(_blackListedCountries.begin(), _blackListedCountries.end());
}

// Takes over the saved count only when it was saved today. The date itself is not written here but
// in CountAttempt, when a quiz starts.
void FlagQuizOffer::ReadDailyAttempts() {
    const auto stored = StoredDate(LastActivityKey);
    if (!stored) {
        Engine::Log::Message("FlaqQuiz-LastActivity is not a valid date");
        _attemptDoneToday = 0;
    } else if (*stored != TQ::Offers::TodayLocalDate()) {
        StoreInt(AttemptsKey, 0);
        _attemptDoneToday = 0;
        Engine::Log::Message("FlaqQuiz-LastActivity updated");
    } else {
        _attemptDoneToday = LoadInt(AttemptsKey, 0);
    }
}

void FlagQuizOffer::OnCreatePopUp(TQ::UI::OfferPopUp& popUp) {
    auto* view = dynamic_cast<FlagQuizPopUp*>(&popUp);
    if (!view) return;
    // The callbacks hold a bare this, so the offer must outlive the pop-up's use of them.
    view->SetUpCustomCallbacks([this](FlagQuizPopUp& p) { PlayAttempt(p); }, [this](FlagQuizPopUp& p, int i) { AnswerSelected(p, i); },
                               [this](FlagQuizPopUp& p) {
                                   p.SetLooseScreen();
                                   PlaySound(_looseQuizKey);
                               },
                               [this](FlagQuizPopUp& p) {
                                   // The level is read from the save again, so after a win the
                                   // header already shows the next one.
                                   p.SetHeader(INT_MAX, CurrentLevel());
                                   PlayAttempt(p);
                               },
                               [this](FlagQuizPopUp& p) {
                                   p.SetHeader(INT_MAX, CurrentLevel());
                                   PlayAttempt(p);
                               });
}

// Does nothing while the pop-up is already active or when the queue refuses the request, so music,
// reward and start screen change only for an accepted opening.
void FlagQuizOffer::OpenOfferPopUp() {
    FlagQuizPopUp* view = View();
    if (!view || view->gameObject()->ActiveSelf()) return;
    if (!TryRequestOffer(*this, false)) return;
    Music(true);
    // Stays the same until the next opening, so income that changes during play does not alter the
    // promised amount, and further levels played in the same opening pay it too.
    _cashedRewardValue = (_incomeHandler ? _incomeHandler->Income() : BigNumber()) * _multiplier;
    // A game left running past midnight counts the new day from 0.
    if (StoredDate(LastActivityKey) != TQ::Offers::TodayLocalDate()) _attemptDoneToday = 0;
    std::string attempts, timer;
    bool locked = false;
    if (_lockMaxAttemptsPerDay) {
        // The clamp is needed because PlayAttempt does not check the limit: with 5 allowed and 7
        // done the text is "0/5", not "-2/5".
        attempts = Engine::Format::Apply("{0}/{1}", std::max(0, _maxAttemptsPerDay - _attemptDoneToday), _maxAttemptsPerDay);
        timer = Engine::Format::Apply("{0:00}H", TQ::Offers::HoursToLocalMidnight());
        locked = _attemptDoneToday >= _maxAttemptsPerDay;
    }
    view->SetHeader(INT_MAX, CurrentLevel());
    view->SetStartScreen(_cashedRewardValue.ToString(), attempts, timer, locked, _attemptDoneToday > 0);
}

// Starts at once when nothing was played today; otherwise it asks for a rewarded ad and starts
// from the reward callback. With nobody listening for ad requests, a paid attempt does not start.
void FlagQuizOffer::PlayAttempt(FlagQuizPopUp& popUp) {
    if (StoredDate(LastActivityKey) != TQ::Offers::TodayLocalDate()) _attemptDoneToday = 0;
    if (_attemptDoneToday == 0) {
        StartQuiz(popUp);
        return;
    }
    if (_onRewardADRequest.Empty()) return;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    // The pop-up may be gone by the time the ad pays out, so the callback holds it weakly and
    // starts the quiz only if it still exists.
    Engine::WeakRef<FlagQuizPopUp> view(&popUp);
    request->OnReward += [this, view] {
        if (auto* p = view.Get()) StartQuiz(*p);
        // Drops the quiz offers still waiting in the queue, since the player is already being
        // served.
        _onInterrupt.Invoke(typeid(FlagQuizOffer));
    };
    _onRewardADRequest.Invoke(request);
}

// Callers use the result as an index, so count must be above 0. A generator set through SetRandom
// replaces the global one, which makes the draws repeatable.
int FlagQuizOffer::Draw(int count) {
    Engine::Random& random = _random ? *_random : Engine::Random::Global();
    return random.Range(0, count);
}

// On failure _current is left untouched, and the caller has to fill it with a generated question.
bool FlagQuizOffer::LoadPresetQuestion(int level, int index) {
    auto it = _quizLevelsPresets.find(level);
    if (it == _quizLevelsPresets.end()) return false;
    FlagQuizPreset::Loaded q = it->second->Load(index);
    if (!q.ok) return false;
    _current = Question{q.text, q.flags, {}, q.rightAnswer};
    return true;
}

// Resets level, hearts and question count, shows the first question and only then counts the
// attempt. An attempt is therefore spent on starting, whether or not the quiz is finished.
void FlagQuizOffer::StartQuiz(FlagQuizPopUp& popUp) {
    _level = CurrentLevel();
    _healthLeft = popUp.MaxHearhtsCount();
    auto preset = _quizLevelsPresets.find(_level);
    // A preset without questions fails at index 0 and the level is generated instead, with level +
    // 4 questions: 5 on level 1, 6 on level 2.
    if (preset != _quizLevelsPresets.end() && LoadPresetQuestion(_level, 0)) {
        _totalQuestionsCount = preset->second->QuestionsCount();
    } else {
        _totalQuestionsCount = CalculateQuestionsCount(_level);
        _current = CreateQuestion(popUp.MaxAnswerVarinats());
    }
    _questionsLeft = _totalQuestionsCount;
    _correctAnswer = _current.rightAnswer;
    ShowQuestion(popUp, false);
    CountAttempt();
}

// The stored date must be read before StoreToday overwrites it; otherwise yesterday's count would
// pass for today's and the first attempt of the day would not be counted as 1.
void FlagQuizOffer::CountAttempt() {
    // A count stored on another day starts again from 0.
    int count = StoredDate(LastActivityKey) == TQ::Offers::TodayLocalDate() ? LoadInt(AttemptsKey, 0) : 0;
    _attemptDoneToday = count + 1;
    StoreInt(AttemptsKey, _attemptDoneToday);
    StoreToday(LastActivityKey);
}

// The clock belongs to the level, not to the question. With resume the remaining time is carried
// over: if 42 of 60 seconds are left, the next question starts at 42 of 60. The timer itself
// starts from the callback given to the quiz screen.
void FlagQuizOffer::ShowQuestion(FlagQuizPopUp& popUp, bool resume) {
    const float total = LevelTime(_level);
    const float left = resume ? popUp.PauseTimer() : total;
    Engine::WeakRef<FlagQuizPopUp> view(&popUp);
    popUp.SetQuizScreen(Engine::Format::Apply("{0}/{1}", _questionsLeft, _totalQuestionsCount), _current.flags, _current.text,
                        [view, left, total] {
                            if (auto* p = view.Get()) p->StartTimer(left, total);
                        });
    PlaySound(_switchQuestionKey);
}

// Draws the button of the right answer first, then the country, then fills the other buttons. With
// countries 0 to 4, of which 0 and 1 are used, and four answers, the candidates are 2, 3 and 4. If
// 3 is picked, the wrong answers are 2 and 4 plus one of 0 and 1.
FlagQuizOffer::Question FlagQuizOffer::CreateQuestion(int answers) {
    Question q;
    const int packSize = int(_countryPack.size());
    std::vector<int> candidates;
    for (int i = 0; i < packSize; ++i)
        if (!_usedCountryIds.count(i) && !_blackListedCountryNames.count(_countryPack[size_t(i)].Name)) candidates.push_back(i);
    std::vector<int> used;
    for (int i : _usedCountryIds)
        if (!_blackListedCountryNames.count(_countryPack[size_t(i)].Name)) used.push_back(i);
    if (candidates.empty()) candidates = used;  // every country asked in this scene: start over
    // With no country to ask or no buttons the question stays empty, with -1 as its right answer.
    if (candidates.empty() || answers <= 0) return q;
    q.rightAnswer = Draw(answers);
    const int pick = Draw(int(candidates.size()));
    const int correct = candidates[size_t(pick)];
    candidates.erase(candidates.begin() + pick);
    // Wrong answers: the unused countries first, then earlier-used ones; never a repeat,
    // never the correct flag.
    std::vector<int> extra;
    for (int i : used)
        if (i != correct && std::find(candidates.begin(), candidates.end(), i) == candidates.end()) extra.push_back(i);
    for (int position = 0; position < answers; ++position) {
        int country = correct;
        if (position != q.rightAnswer) {
            std::vector<int>& from = !candidates.empty() ? candidates : extra;
            if (from.empty()) break;
            const int k = Draw(int(from.size()));
            country = from[size_t(k)];
            // Removing each drawn country from its list is what keeps a flag from appearing twice
            // in one question.
            from.erase(from.begin() + k);
        }
        q.countries.push_back(country);
        q.flags.push_back(FlagOf(country));
    }
    q.text = _countryPack[size_t(correct)].Name;
    // Only the asked country counts as used; those shown as wrong answers can still be asked
    // later.
    _usedCountryIds.insert(correct);
    return q;
}

// Loads a planet country's flag on first use and keeps it in the pack. If the country no longer
// exists the flag stays empty. The returned reference points into the pack and holds only while
// the pack is unchanged.
const Engine::SpritePtr& FlagQuizOffer::FlagOf(int index) {
    QuizCountry& entry = _countryPack[size_t(index)];
    if (!entry.Flag)
        if (auto country = entry.Country.lock()) entry.Flag = country->LoadFlag();
    return entry.Flag;
}

// A wrong answer uses up its question as well as a heart. With 3 hearts and 5 questions, two
// mistakes still win the level, while the third ends it. The hearts are checked before the
// questions left, so losing the last heart on the last question is a loss.
void FlagQuizOffer::AnswerSelected(FlagQuizPopUp& popUp, int answer) {
    --_questionsLeft;
    if (answer == _correctAnswer) {
        popUp.SetQuizMarkers(answer, true);
        PlaySound(_correctAnswerKey);
    } else {
        --_healthLeft;
        popUp.SetHeader(_healthLeft, _level);
        if (_healthLeft <= 0) {
            popUp.PauseTimer();
            popUp.SetLooseScreen();
            PlaySound(_looseQuizKey);
            return;
        }
        popUp.SetQuizMarkers(answer, false);
        PlaySound(_wrongAnswerKey);
    }
    if (_questionsLeft <= 0) {
        // Saving the passed level moves CurrentLevel() on, while _level keeps the level just
        // played until the next StartQuiz.
        StoreInt(PassedLevelsKey, PassedLevels() + 1);
        if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Soft, _cashedRewardValue);
        popUp.PauseTimer();
        popUp.SetWinScreen(_cashedRewardValue.ToString());
        PlaySound(_winQuizKey);
        return;
    }
    // Counts the questions already answered, which is the index of the next one: with 5 in total
    // and 4 left it is 1, as StartQuiz has shown index 0.
    const int index = _totalQuestionsCount - _questionsLeft;
    if (!LoadPresetQuestion(_level, index)) _current = CreateQuestion(popUp.MaxAnswerVarinats());
    _correctAnswer = _current.rightAnswer;
    ShowQuestion(popUp, true);
}

void FlagQuizOffer::PlaySound(const std::string& key) const {
    if (key.empty()) return;
    if (auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance()) audio->AudioCreator().PlaySimpleSFX(key);
}

// Without an authored music key the current ambient plays on when the quiz opens; leaving still
// switches back to the default one.
void FlagQuizOffer::Music(bool quiz) const {
    auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance();
    if (!audio) return;
    if (quiz && !_musicKey.empty()) audio->AudioCreator().PlaySimpleAmbient(_musicKey, true);
    else if (!quiz) audio->AudioCreator().BackToDefaultAmbient();
}

bool FlagQuizOffer::TryApproveOffer() {
    Music(false);
    return false;
}

bool FlagQuizOffer::TryRejectOffer() {
    Music(false);
    // Stops the level's clock before the queue is allowed to close the pop-up.
    if (auto* view = View()) view->PauseTimer();
    return true;
}

namespace {
// Replaces the old questions even when the data has none. The level then counts as empty and its
// questions are generated.
void ReadQuestions(FlagQuizPreset& preset, const Engine::Json& j) {
    preset._questions.clear();
    auto it = j.find("_questions");
    if (it == j.end() || !it->is_array()) return;
    for (const auto& q : *it) {
        FlagQuizPreset::Question question;
        question.QuestionText = q.value("QuestionText", std::string());
        question.RightAnswerID = q.value("RightAnswerID", 0);
        if (auto f = q.find("Flags"); f != q.end() && f->is_array())
            for (const auto& flag : *f) question.Flags.push_back(flag.get<Engine::SpritePtr>());
        preset._questions.push_back(std::move(question));
    }
}
}  // namespace

void FlagQuizOffer::Reflect(Engine::TypeBuilder<FlagQuizOffer>& t) {
    t.Field("_multiplier", &FlagQuizOffer::_multiplier)
        .Field("_lockMaxAttemptsPerDay", &FlagQuizOffer::_lockMaxAttemptsPerDay)
        .Field("_maxAttemptsPerDay", &FlagQuizOffer::_maxAttemptsPerDay)
        .Field("_blackListedCountries", &FlagQuizOffer::_blackListedCountries)
        .Field("_musicKey", &FlagQuizOffer::_musicKey)
        .Field("_correctAnswerKey", &FlagQuizOffer::_correctAnswerKey)
        .Field("_wrongAnswerKey", &FlagQuizOffer::_wrongAnswerKey)
        .Field("_winQuizKey", &FlagQuizOffer::_winQuizKey)
        .Field("_looseQuizKey", &FlagQuizOffer::_looseQuizKey)
        .Field("_switchQuestionKey", &FlagQuizOffer::_switchQuestionKey)
        .Field("_openButton", &FlagQuizOffer::_openButton);
    // Lists and nested objects are read by hand here. A missing key keeps the present value, while
    // a present array replaces the whole list.
    t.Custom([](FlagQuizOffer& offer, const Engine::Json& j) {
        if (auto it = j.find("_timeForLevelToComplete"); it != j.end()) offer._timeForLevelToComplete = it->get<Engine::AnimationCurve>();
        if (auto it = j.find("_countryPack"); it != j.end() && it->is_array()) {
            offer._countryPack.clear();
            // Authored countries carry no planet country, so their flag must come from the data;
            // FlagOf has nothing to load it from.
            for (const auto& c : *it) offer._countryPack.push_back({c.value("Name", std::string()), c.value("Flag", Engine::SpritePtr()), {}});
        }
        if (auto it = j.find("_customQuizLevelsPresets"); it != j.end() && it->is_array()) {
            offer._customQuizLevelsPresets.clear();
            for (const auto& level : *it) {
                QuizLevelPreset preset;
                preset.Level = level.value("Level", 0);
                if (auto p = level.find("FlagQuizPreset"); p != level.end() && p->is_object()) ReadQuestions(preset.Preset, *p);
                offer._customQuizLevelsPresets.push_back(std::move(preset));
            }
        }
    });
}

ENGINE_TYPE(FlagQuizOffer, "FlagQuizOffer", TQ::Offers::OfferBase, IEntityComponentInit, TQ::Offers::IOfferInterrupter);

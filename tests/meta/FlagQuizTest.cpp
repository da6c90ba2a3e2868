// The flag quiz on the economy fixture: a pack of six countries, four answer buttons and
// three hearts, an injected generator, a manual clock and an income of 100 per second.
#include "gameplay/EconomyFixture.h"

#include <climits>
#include <set>

#include "engine/core/LogCapture.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "meta/Offers/FlagQuizOffer.h"
#include "meta/Offers/OfferSystem.h"
#include "screens/Offers/FlagQuizPopUp.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Offers::OfferSystem;

// Writes the JSON of one object, which always has a RectTransform. `components` and `children` are
// comma-separated fragments without a leading or trailing comma, and empty ones are left out:
// Child("Ad", "") gives an object with the RectTransform alone and no children key. Names go in
// unescaped.
std::string Child(const std::string& name, const std::string& components, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"$type": "Engine.RectTransform"})" + (components.empty() ? "" : ", " + components) +
           "]" + (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}
std::string ButtonChild(const std::string& name) { return Child(name, R"({"$type": "Engine.Image"}, {"$type": "Engine.Button"})"); }
std::string LabelChild(const std::string& name) { return Child(name, R"({"$type": "Engine.Label"})"); }

// The tree built here and the "$ref" paths below must agree, so renaming an object means changing
// both, as well as the paths the tests pass to Find. The root and the question screen are both
// called "Quiz": references start at the root ("Quiz/Quiz/Bar"), while Find starts below it
// ("Quiz/Bar").
std::shared_ptr<const Engine::Template> QuizPopUp() {
    std::string children = Child("Heart0", "") + "," + Child("Heart1", "") + "," + Child("Heart2", "") + "," + LabelChild("Level") + "," +
                           Child("Start", "", LabelChild("Attempts") + "," + LabelChild("Timer") + "," + ButtonChild("Play") + "," + Child("Ad", "")) +
                           "," +
                           Child("Quiz", "",
                                 ButtonChild("A0") + "," + ButtonChild("A1") + "," + ButtonChild("A2") + "," + ButtonChild("A3") + "," +
                                     LabelChild("Country") + "," + LabelChild("Left") + "," +
                                     Child("Bar", R"({"$type": "Engine.Image", "_type": "Filled"})") + "," + Child("Correct", "") + "," +
                                     Child("Wrong", "")) +
                           "," + Child("Result", "", Child("Win", "", ButtonChild("Next")) + "," + Child("Loose", "", ButtonChild("Restart"))) + "," +
                           ButtonChild("Quit");
    // The gradient runs from red on an empty bar to green on a full one; the countdown test
    // computes its expected colours from these two ends.
    std::string popUp = R"({"$type": "FlagQuizPopUp",
        "_hearts": [{"$ref": "Quiz/Heart0"}, {"$ref": "Quiz/Heart1"}, {"$ref": "Quiz/Heart2"}], "_levelText": {"$ref": "Quiz/Level"},
        "_startScreenContainer": {"$ref": "Quiz/Start"}, "_attemptsLeftText": {"$ref": "Quiz/Start/Attempts"},
        "_newAttemptTimerText": {"$ref": "Quiz/Start/Timer"}, "_playButton": {"$ref": "Quiz/Start/Play"}, "_adPlayButtonMarker": {"$ref": "Quiz/Start/Ad"},
        "_quizScreenContainer": {"$ref": "Quiz/Quiz"},
        "_questionAnswerButtons": [{"$ref": "Quiz/Quiz/A0"}, {"$ref": "Quiz/Quiz/A1"}, {"$ref": "Quiz/Quiz/A2"}, {"$ref": "Quiz/Quiz/A3"}],
        "_flagText": {"$ref": "Quiz/Quiz/Country"}, "_questionsLeftText": {"$ref": "Quiz/Quiz/Left"}, "_progressLine": {"$ref": "Quiz/Quiz/Bar"},
        "_gradient": [[1, 0, 0, 1], [0, 1, 0, 1]], "_correctMask": {"$ref": "Quiz/Quiz/Correct"}, "_wrongMask": {"$ref": "Quiz/Quiz/Wrong"},
        "_winLooseScreenContainer": {"$ref": "Quiz/Result"}, "_winScreen": {"$ref": "Quiz/Result/Win"}, "_looseScreen": {"$ref": "Quiz/Result/Loose"},
        "_winNextevelButton": {"$ref": "Quiz/Result/Win/Next"}, "_looseRestartButton": {"$ref": "Quiz/Result/Loose/Restart"},
        "_quitButton": {"$ref": "Quiz/Quit"}})";
    return std::make_shared<Engine::Template>(Engine::Json::parse(Child("Quiz", popUp, children)));
}

Engine::SpritePtr Flag(int i) {
    // The red channel is i * 40, so the pack's indices 0 to 5 give 0 to 200; from 7 on the cast to
    // a byte would wrap.
    return Engine::Sprite::FromTexture("flag" + std::to_string(i),
                                       std::make_shared<Engine::SpriteTexture>(1, 1, std::vector<unsigned char>{(unsigned char)(i * 40), 0, 0, 255}));
}

class FlagQuiz : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
        // Six countries leave room for four different flags per question. The shared "Country"
        // prefix lets a test tell a generated question from a preset one.
        for (int i = 0; i < 6; ++i) pack.push_back({"Country" + std::to_string(i), Flag(i), {}});
    }
    // The look-ups loaded the fixture folder's (missing) tables; later tests load their own.
    void TearDown() override {
        EconomyFixture::TearDown();
        Engine::Localization::Reset();
    }
    // Sets up the offer in a hook that BuildEconomy runs, so `queue` and `offer` are valid after
    // this returns. Both are raw pointers into the current runtime and have to be fetched anew
    // after a restart, which Relaunch does by calling this again.
    void Launch() {
        afterEconomy = [this] {
            income->SetIncome(BigNumber(100.0f));
            OfferTest::AddIdleStates(*host);
            queue = OfferTest::AddQueue(*host, *runtime, runtime->Find("UI"));
            // The two keys set 40 seconds at level 1 and 60 at level 10. The slope 2.2222223 is
            // (60 - 40) / (10 - 1), which makes the curve between them a straight line.
            auto o = std::shared_ptr<FlagQuizOffer>(Engine::TypeRegistry::Instance().CreateAs<FlagQuizOffer>(
                "FlagQuizOffer", Engine::Json::parse(R"({"_timeForLevelToComplete": [[1, 40, 2.2222223, 2.2222223], [10, 60, 2.2222223, 2.2222223]]})")));
            offer = o.get();
            // The template, pack, levels and generator are all handed over before the offer joins
            // the host, so it has them when it starts. A test that wants preset levels must fill
            // `presets` before launching.
            offer->SetPopUpTemplate(QuizPopUp());
            offer->SetCountryPack(pack);
            offer->SetCustomLevels(presets);
            offer->SetRandom(&random);
            host->AddEntityComponent(o);
        };
        BuildEconomy();
    }
    void Relaunch(double hoursLater) {
        // Saved values sit in a cache, so they are written to disk before the runtime goes. The
        // clock moves before Launch, so the new offer sees the later time as it loads.
        Saves().SaveCacheToDisk();
        Restart();
        clock->AdvanceSeconds(hoursLater * 3600);
        Launch();
    }
    // The cast gives null if the offer has no pop-up of this type. Find and Text use the result
    // unchecked, so they need the quiz to be open.
    FlagQuizPopUp* PopUp() const { return dynamic_cast<FlagQuizPopUp*>(offer->PopUp()); }
    Engine::GameObject* Find(const std::string& path) const { return PopUp()->gameObject()->FindChild(path); }
    std::string Text(const std::string& path) const { return Find(path)->GetComponent<Engine::Label>()->Text(); }
    // Runtime frames: the pop-up's sequences and the look-ups advance.
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            // Clock and runtime advance by the same amount, which keeps code that reads the time
            // in step with code that counts frames.
            clock->AdvanceSeconds(dt);
            runtime->Step(dt);
        }
    }
    // Opens the quiz and lets the queue show it.
    void Open() {
        offer->OpenOfferPopUp();
        // The queue shows an offer some time after it is asked to, so time has to pass before the
        // check.
        Step(5);
        ASSERT_EQ(queue->CurrentOffer(), offer);
    }
    void Answer(bool right) {
        // The right index is read before the press, because an answer can move the quiz to the
        // next question. A wrong answer takes the button after it and wraps round: with 3 correct,
        // button 0 is pressed.
        const int correct = offer->CurrentQuestion().rightAnswer;
        PopUp()->AnswerButton(right ? correct : (correct + 1) % 4)->onClick.Invoke();
    }
    // A BigNumber is a number and a power of 1000, so 1.5 with prefix index 1 becomes 1500.
    static double Plain(const BigNumber& b) { return double(b.Number()) * std::pow(1000.0, b.PrefixIndex()); }
    double Soft() { return Plain(TheWallet().Get(ResourceType::Soft).Value()); }

    std::vector<QuizCountry> pack;
    std::vector<QuizLevelPreset> presets;
    // The fixed seed makes the questions the same on each run.
    Engine::Random random{7};
    OfferSystem* queue = nullptr;
    FlagQuizOffer* offer = nullptr;
};

TEST_F(FlagQuiz, GeneratedLevelsHaveLevelPlusFourQuestionsAndAPresetTakesItsLevel) {
    FlagQuizPreset five;
    five._questions = {{"Which flag is red?", 2, {Flag(1), Flag(2), Flag(3), Flag(4)}}, {"And this?", 0, {Flag(5), Flag(1), Flag(2), Flag(3)}}};
    presets = {{5, five}};
    struct Case {
        int passed, questions;
        std::string firstText;
    };
    Launch();
    // The level played is the passed count plus one: 0 passed gives level 1 with 5 questions, and
    // 2 passed gives level 3 with 7. With 4 passed it is level 5, where the preset's two questions
    // replace the nine that would be generated.
    for (const Case& c : std::vector<Case>{{0, 5, ""}, {2, 7, ""}, {4, 2, "Which flag is red?"}}) {
        Saves().Save<int>(FlagQuizOffer::PassedLevelsKey, c.passed);
        // A zero count makes the next attempt the free one, so Play starts the quiz without
        // waiting for an ad.
        Saves().Save<int>(FlagQuizOffer::AttemptsKey, 0);
        Relaunch(0);
        Open();
        PopUp()->PlayButton()->onClick.Invoke();
        EXPECT_EQ(offer->TotalQuestions(), c.questions) << "level " << c.passed + 1;
        if (!c.firstText.empty()) {
            EXPECT_EQ(offer->CurrentQuestion().text, c.firstText);
            EXPECT_EQ(offer->CurrentQuestion().rightAnswer, 2);
        } else {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test.
            EXPECT_EQ(offer->CurrentQuestion().text.rfind("Country", 0), 0u);
        }
    }
}

TEST_F(FlagQuiz, TheLevelTimeRisesFromFortyToSixtySecondsAndStaysFlat) {
    Launch();
    // Level 4 is three of nine steps along the line, 40 + 20 * 3 / 9, about 46.67 seconds. Level
    // 25 lies past the last key and keeps its 60.
    const std::vector<std::pair<int, float>> cases = {{1, 40}, {4, 40 + 20 * 3 / 9.0f}, {10, 60}, {25, 60}};
    for (const auto& [level, seconds] : cases) EXPECT_NEAR(offer->LevelTime(level), seconds, 1e-3) << "level " << level;
}

TEST_F(FlagQuiz, GeneratedQuestionsNeverRepeatAFlagAndShowTheCorrectOneOnceAtItsButton) {
    Launch();
    // The questions are drawn at random, so a single one would prove little; fifty make a repeated
    // flag likely to surface.
    for (int n = 0; n < 50; ++n) {
        const FlagQuizOffer::Question q = offer->CreateQuestion(4);
        ASSERT_EQ(q.flags.size(), 4u) << "question " << n;
        std::set<Engine::Sprite*> distinct;
        for (const auto& f : q.flags) distinct.insert(f.get());
        EXPECT_EQ(distinct.size(), 4u) << "question " << n;
        ASSERT_GE(q.rightAnswer, 0);
        // A generated question's text is the country's name, which leads back to the pack entry
        // and its flag. That flag must appear once, and at the index given as the right answer.
        const auto correct = std::find_if(pack.begin(), pack.end(), [&](const QuizCountry& c) { return c.Name == q.text; });
        ASSERT_NE(correct, pack.end());
        EXPECT_EQ(std::count(q.flags.begin(), q.flags.end(), correct->Flag), 1) << "question " << n;
        EXPECT_EQ(q.flags[size_t(q.rightAnswer)], correct->Flag);
    }
}

TEST_F(FlagQuiz, ThreeWrongAnswersLoseAndTwoWrongOutOfFiveWinTheRewardFixedAtOpening) {
    Launch();
    Open();
    PopUp()->PlayButton()->onClick.Invoke();
    // Three hearts allow two mistakes, so the third wrong answer ends the level before its five
    // questions are used up.
    for (int i = 0; i < 3; ++i) Answer(false);
    EXPECT_EQ(offer->HealthLeft(), 0);
    EXPECT_TRUE(Find("Result/Loose")->ActiveSelf());
    EXPECT_FALSE(Find("Quiz")->ActiveSelf());
    EXPECT_EQ(FlagQuizOffer::PassedLevels(), 0);

    PopUp()->QuitButton()->onClick.Invoke();
    Step(5);
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    Open();
    // The reward is worked out when the quiz opens: an income of 100 gives 150. Raising the income
    // to 400 afterwards must not change it, so the win below still pays 150.
    EXPECT_NEAR(Plain(offer->CashedReward()), 150, 0.01);
    income->SetIncome(BigNumber(400.0f));
    const double before = Soft();
    PopUp()->PlayButton()->onClick.Invoke();
    ASSERT_FALSE(broker->requests.empty()) << "the second attempt of the day costs an ad";
    EXPECT_EQ(broker->requests.back()->PlacementName, "flag_quiz_offer");
    // The lost round used up the free attempt, so the quiz starts when this ad pays out.
    broker->requests.back()->OnReward.Invoke();
    // Two wrong answers leave one heart, and the fifth answer completes level 1.
    for (bool right : {false, true, false, true, true}) Answer(right);
    EXPECT_TRUE(Find("Result/Win")->ActiveSelf());
    EXPECT_EQ(FlagQuizOffer::PassedLevels(), 1);
    EXPECT_NEAR(Soft() - before, 150, 0.01);
}

TEST_F(FlagQuiz, AttemptsCountPerCalendarDayAcrossRestartsAndMidnight) {
    Launch();
    Open();
    PopUp()->PlayButton()->onClick.Invoke();
    EXPECT_TRUE(broker->requests.empty()) << "the first attempt of the day is free";
    EXPECT_EQ(offer->AttemptsDoneToday(), 1);
    // The free attempt plus four paid by ads reach the daily limit of five. Invoking onClick calls
    // the handlers directly, whichever screen is showing.
    for (int i = 0; i < 4; ++i) {
        const size_t asked = broker->requests.size();
        PopUp()->PlayButton()->onClick.Invoke();
        ASSERT_EQ(broker->requests.size(), asked + 1);
        broker->requests.back()->OnReward.Invoke();
    }
    EXPECT_EQ(offer->AttemptsDoneToday(), 5);
    PopUp()->QuitButton()->onClick.Invoke();
    Step(5);
    Open();
    EXPECT_EQ(Text("Start/Attempts"), "0/5");
    EXPECT_FALSE(PopUp()->PlayButton()->Interactable());
    EXPECT_FALSE(Find("Start/Ad")->ActiveSelf()) << "a locked play button hides the ad mark";
    // The lose screen's restart still offers an ad attempt.
    const size_t asked = broker->requests.size();
    PopUp()->RestartButton()->onClick.Invoke();
    EXPECT_EQ(broker->requests.size(), asked + 1);

    Relaunch(1);  // about 13:00, the same day
    EXPECT_EQ(offer->AttemptsDoneToday(), 5);
    Relaunch(12);  // about 01:00 the next day
    // Thirteen hours have passed in all, less than a day, but the date has changed, and that is
    // what resets the count.
    EXPECT_EQ(offer->AttemptsDoneToday(), 0);
    Open();
    EXPECT_EQ(Text("Start/Attempts"), "5/5");
    broker->requests.clear();
    PopUp()->PlayButton()->onClick.Invoke();
    EXPECT_TRUE(broker->requests.empty());

    // A game started before midnight: the first attempt after it is free again.
    clock->Set(At(23, 59, 0) + std::chrono::hours(24));
    PopUp()->PlayButton()->onClick.Invoke();
    // The attempt made at about 01:00 belongs to this same date, so at 23:59 an ad is still asked
    // for. It is not paid out and starts no attempt.
    ASSERT_EQ(broker->requests.size(), 1u);
    broker->requests.clear();
    clock->AdvanceSeconds(120);  // 00:01
    PopUp()->PlayButton()->onClick.Invoke();
    EXPECT_TRUE(broker->requests.empty());
    // The saved count is 1, the free attempt just made, and not 2: the earlier day's attempt is no
    // longer included.
    EXPECT_EQ(Saves().Load<int>(FlagQuizOffer::AttemptsKey, -1), 1);
}

TEST_F(FlagQuiz, AnUnreadableDateLogsAndCountsAsMissing) {
    Launch();
    Saves().Save<std::string>(FlagQuizOffer::LastActivityKey, "01.03.2024");
    // Four attempts would still count if the date beside them could be read as today; as it can't,
    // they are dropped and the day starts at 0.
    Saves().Save<int>(FlagQuizOffer::AttemptsKey, 4);
    // The capture starts before the relaunch because the message is logged while the new offer
    // loads its saves.
    Engine::LogCapture log;
    Relaunch(0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, "FlaqQuiz-LastActivity is not a valid date"));
    EXPECT_EQ(offer->AttemptsDoneToday(), 0);
}

TEST_F(FlagQuiz, TheTimeTextReadsTheWholeHoursToMidnight) {
    Launch();
    clock->Set(At(17, 0, 0));
    Open();
    // From 17:00 there are 24 - 17 = 7 hours left, shown with two digits.
    EXPECT_EQ(Text("Start/Timer"), "07H");
}

TEST_F(FlagQuiz, TheCountdownPausesResumesAndEndsAtOnceFromZero) {
    Launch();
    Open();
    FlagQuizPopUp* view = PopUp();
    // With no countdown started yet, pausing reports 0 seconds left.
    EXPECT_FLOAT_EQ(view->PauseTimer(), 0);
    // The first argument is the time left and the second the full time of the level. Three frames
    // of 0.1 seconds take 5 down to 4.7, which is what pausing returns.
    view->StartTimer(5, 20);
    Frames(3, 0.1f);
    EXPECT_NEAR(view->PauseTimer(), 4.7, 1e-4);
    auto* bar = Find("Quiz/Bar")->GetComponent<Engine::Image>();
    view->StartTimer(4.7f, 20);
    // Resuming sets the bar at once, before a frame runs: 4.7 / 20 = 0.235. The full time stays
    // 20, so the bar does not jump back to full.
    EXPECT_NEAR(bar->FillAmount(), 4.7 / 20, 1e-4);
    Frames(1, 0.1f);
    EXPECT_NEAR(bar->FillAmount(), 4.6 / 20, 1e-4);
    const glm::vec4 colour = bar->Color();
    // The fill is now 4.6 / 20 = 0.23, and the colour is that far from red to green: red 0.77,
    // green 0.23.
    EXPECT_NEAR(colour.r, 1 - 4.6 / 20, 1e-3);
    EXPECT_NEAR(colour.g, 4.6 / 20, 1e-3);

    // Started at 0 the countdown reports its end at once: the lose screen shows.
    view->StartTimer(0, 20);
    EXPECT_TRUE(Find("Result/Loose")->ActiveSelf());
}

TEST_F(FlagQuiz, TheHeaderShowsHeartsAndTheLevelKeyWithoutATranslation) {
    Launch();
    Open();
    // Two hearts at level 3: the first two heart objects stay on and the third goes off.
    PopUp()->SetHeader(2, 3);
    // The level text is looked up over some frames, so they have to run before it is read. With no
    // table for it, the key itself appears in brackets.
    Frames(3, 0.1f);
    EXPECT_TRUE(Find("Heart0")->ActiveSelf());
    EXPECT_TRUE(Find("Heart1")->ActiveSelf());
    EXPECT_FALSE(Find("Heart2")->ActiveSelf());
    EXPECT_EQ(Text("Level"), "[Level]");
}

}  // namespace
}  // namespace GameplayTest

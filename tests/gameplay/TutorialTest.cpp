// The guided tutorial on the test planet: BB (BB-1..3, capital BB-3) is the player's, AA-2
// is the enemy region nearest it (CC has a single region). A tutorial is an entity host of
// its own, booted after the gameplay host as in the game scene.
#include <gtest/gtest.h>

#include <any>

#include "GameplayFixture.h"
#include "engine/ui/Label.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/InputSystem/InputSystem.h"
#include "gameplay/Controllers/Survey/SurveySettings.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "framework/GameStateSystem/GameStateGraph.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "engine/core/Clock.h"
#include "framework/Economy/Base/IQueueTracker.h"
#include "gameplay/Controllers/NukeController.h"
#include "meta/Rewards/Reward.h"
#include "meta/Tutorial/TutorialGuards.h"
#include "screens/Battle/NukePanel.h"
#include "screens/Rewards/RewardListPanel.h"
#include "meta/Tutorial/TutorialSteps.h"
#include "screens/GameMode/GameModePanel.h"
#include "screens/Upgrades/EconomyUpgradePanel.h"
#include "meta/Tutorial/TutorialSystem.h"
#include "meta/Tutorial/TutorialTriggers.h"

namespace GameplayTest {
namespace {

using namespace TQ::Gameplay::Tutorial;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

// A trigger fired by hand.
class HandTrigger : public Engine::Object, public ITutorialTrigger {
public:
    Engine::Event<>& OnTriggered() override { return event; }
    // Public, so a test raises the very event that the sequencer or any other listener has
    // subscribed to.
    Engine::Event<> event;
};

// A step that ends when the test says so.
class ManualStep : public TutorialStepBase {
public:
    // Keeps the callback and does nothing else, so the step stays open until Done() is called. The
    // counter shows how often the sequencer has started it.
    void Initialize(SystemHandler&, std::function<void()> finish) override {
        ++starts;
        _callback = std::move(finish);
    }
    void Done() { Finish(); }
    bool NextButtonActive() const override { return next; }
    int starts = 0;
    bool next = false;
};

// Builds the data of a step. With no messages given, the step only pays; with zero coins, it only
// shows its messages.
std::shared_ptr<TutorialData> Coins(float coins, std::vector<TutorialData::TutorialMessageData> messages = {}) {
    auto data = std::make_shared<TutorialData>();
    data->TutorialCoins = coins;
    data->Messages = std::move(messages);
    return data;
}

// The wallet is one shared instance, so tests that compare exact amounts clear it first.
float Soft() { return Wallet::Instance()->Get(ResourceType::Soft).Value().Number(); }

class Tutorial : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The hook reads withInspection when it runs, not when it is set here. A test may
        // therefore raise the flag after SetUp, as long as it does so before Build().
        beforeInit = [this] {
            runtime->CreateObject("Input")->AddComponent<InputSystem>();
            if (withInspection) {
                inspection = Add<TQ::Gameplay::Controllers::InspectionSystem>();
                inspection->SetSettings(std::make_shared<TQ::Gameplay::Controllers::InspectionSettings>());
                // Every inspection is paid with an ad that always rewards.
                inspection->OnRewardADRequest() += [](const auto& request) { request->OnReward.Invoke(); };
            }
        };
    }

    // Boots a tutorial host holding these components, after the gameplay host.
    EntitySystem* Tutor(std::vector<std::shared_ptr<IEntityComponent>> components) {
        auto* object = runtime->CreateObject("Tutorial");
        auto* tutorial = object->AddComponent<EntitySystem>();
        // The order of the list matters: the sequencer runs the steps in the order in which they
        // were added to the host.
        for (auto& c : components) tutorial->AddEntityComponent(c);
        systems->AddSystem(object);
        tutorial->Initialize(*systems);
        // TutorFrames walks this list of raw pointers. After a Restart() the tests clear it before
        // they boot new hosts, so that hosts of the earlier run are not updated again.
        tutorials.push_back(tutorial);
        return tutorial;
    }

    // An overlay: the tutorial panel, a next button, hand, circle and message panels for the positions given.
    void Overlay(TutorialSystem& sequencer, std::vector<TextPositionOption> positions) {
        overlay = runtime->CreateObject("TutorialPanel");
        next = runtime->CreateObject("Next", overlay)->AddComponent<Engine::Button>();
        hand = runtime->CreateObject("Hand", overlay);
        circle = runtime->CreateObject("Circle", overlay);
        std::vector<TutorialSystem::TutorialPanelData> panels;
        for (auto position : positions) {
            auto* panel = runtime->CreateObject("Message", overlay);
            auto* label = runtime->CreateObject("Text", panel)->AddComponent<Engine::Label>();
            panels.push_back({label, panel, position});
        }
        // The copy for the test's own checks must be taken before the list is moved into the
        // sequencer two lines below.
        messagePanels = panels;
        sequencer.SetOverlay(overlay, next, hand, circle);
        sequencer.SetPanels(std::move(panels));
    }

    // Frames of the gameplay host and then of every tutorial host.
    void TutorFrames(int count, float dt = 0.25f) {
        // One gameplay frame comes first, then one update of each tutorial host, in the order they
        // were booted. With the default step of 0.25 s, four rounds make one second.
        for (int i = 0; i < count; ++i) {
            Frames(1, dt);
            for (auto* t : tutorials)
                for (auto* c : t->UpdateComponents()) c->Update(dt, *t);
        }
    }

    // Counts entries in the recorded presentation calls. Tests clear that record first when calls
    // made during the boot must not be counted.
    int Locks(bool on) const {
        return int(std::count(presentation->calls.begin(), presentation->calls.end(), on ? "Lock true" : "Lock false"));
    }

    std::vector<EntitySystem*> tutorials;
    // Has to be set before Build(); without it the pointer below stays null.
    bool withInspection = false;
    TQ::Gameplay::Controllers::InspectionSystem* inspection = nullptr;
    Engine::GameObject* overlay = nullptr;
    Engine::Button* next = nullptr;
    Engine::GameObject* hand = nullptr;
    Engine::GameObject* circle = nullptr;
    // The panels handed to the sequencer, in the order of the positions given to Overlay(), so
    // index 0 is the first position.
    std::vector<TutorialSystem::TutorialPanelData> messagePanels;
};

// ---- sequencer ----

TEST_F(Tutorial, TwoStepsRaiseStartTwiceThenFinishAndReportEachFinishedStep) {
    Build();
    auto trigger = std::make_shared<HandTrigger>();
    auto first = std::make_shared<ManualStep>();
    auto second = std::make_shared<ManualStep>();
    auto sequencer = std::make_shared<TutorialSystem>();
    sequencer->SetTutorialName("Start");
    Tutor({trigger, first, second, sequencer});
    Overlay(*sequencer, {});
    std::vector<std::string> keys;
    std::vector<std::string> steps;
    sequencer->OnTransition() += [&](const std::string& key, const auto&) { keys.push_back(key); };
    sequencer->OnTutorialCompleted += [&](const std::string& code, const std::vector<std::any>& args) {
        // The arguments are the step's number, counted from 1, and the tutorial's name. at() and
        // any_cast throw on a missing argument or one of another type, so a changed event shows up
        // here at once.
        steps.push_back(code + " " + std::to_string(std::any_cast<int>(args.at(0))) + " " + std::any_cast<std::string>(args.at(1)));
    };
    // Drops what the boot recorded, so the lock counts below belong to this tutorial alone.
    presentation->calls.clear();
    trigger->event.Invoke();
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(second->starts, 0);
    first->Done();
    first->Done();  // a forgotten callback finishes nothing
    EXPECT_EQ(second->starts, 1);
    // Locked through the whole tutorial, between the steps too.
    EXPECT_EQ(Locks(false), 0);
    second->Done();
    // The start key is raised once for each step, the finish key once after the last: two steps
    // give start, start, finish.
    EXPECT_EQ(keys, (std::vector<std::string>{"tutorial_start", "tutorial_start", "tutorial_finish"}));
    EXPECT_EQ(steps, (std::vector<std::string>{"tutorial_step 1 Start", "tutorial_step 2 Start"}));
    // One lock for each of the two steps; the single unlock is the final call checked below.
    EXPECT_EQ(Locks(true), 2);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(presentation->calls.empty());
    EXPECT_EQ(presentation->calls.back(), "Lock false");
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_EQ(sequencer->CurrentStep(), nullptr);
}

TEST_F(Tutorial, EveryStepWithDataPaysItsCoinsWhenItStarts) {
    Build();
    // Empties the shared wallet, so the balances below come from the steps alone.
    Wallet::Instance()->Clear();
    auto trigger = std::make_shared<HandTrigger>();
    auto first = std::make_shared<ManualStep>();
    first->SetData(Coins(50));
    // A step without data in the middle shows that the sequencer gets past it without a payment
    // and still pays the one after it.
    auto plain = std::make_shared<ManualStep>();
    auto third = std::make_shared<ManualStep>();
    third->SetData(Coins(7));
    auto sequencer = std::make_shared<TutorialSystem>();
    Tutor({trigger, first, plain, third, sequencer});
    trigger->event.Invoke();
    EXPECT_FLOAT_EQ(Soft(), 50.0f);  // at the start, not the end
    first->Done();
    EXPECT_FLOAT_EQ(Soft(), 50.0f);
    plain->Done();
    // The 50 of the first step plus the 7 of the third, credited when the second step ended and
    // the third began.
    EXPECT_FLOAT_EQ(Soft(), 57.0f);
    third->Done();
    EXPECT_FLOAT_EQ(Soft(), 57.0f);
}

TEST_F(Tutorial, MessagesShowTheirPanelsAndAMessageWithoutAPanelHidesThemAll) {
    Build();
    auto trigger = std::make_shared<HandTrigger>();
    auto both = std::make_shared<ManualStep>();
    both->SetData(Coins(0, {{TextPositionOption::UPPER, "[TutorialNoKey1]", "up"}, {TextPositionOption::DOWN, "[TutorialNoKey2]", "down"}}));
    auto hidden = std::make_shared<ManualStep>();
    // This step also has messages for UPPER and DOWN, whose panels exist. The overlay has none for
    // MIDDLE, and that one message is enough to hide the other two.
    hidden->SetData(Coins(0, {{TextPositionOption::UPPER, "", "up"},
                              {TextPositionOption::DOWN, "", "down"},
                              {TextPositionOption::MIDDLE, "", "middle"}}));
    auto sequencer = std::make_shared<TutorialSystem>();
    Tutor({trigger, both, hidden, sequencer});
    Overlay(*sequencer, {TextPositionOption::UPPER, TextPositionOption::DOWN});
    trigger->event.Invoke();
    EXPECT_TRUE(messagePanels[0].Panel->ActiveSelf());
    EXPECT_TRUE(messagePanels[1].Panel->ActiveSelf());
    // The authored text is shown at once and stands in until the look-up of the key has an answer.
    EXPECT_EQ(messagePanels[0].Text->Text(), "up");
    EXPECT_EQ(messagePanels[1].Text->Text(), "down");
    // The look-up ends on a later frame; a key the table lacks shows the key.
    runtime->Step(0.1);
    runtime->Step(0.1);
    EXPECT_EQ(messagePanels[0].Text->Text(), "[TutorialNoKey1]");
    both->Done();
    // Both panels were visible a moment ago, so they were hidden by the start of the second step.
    EXPECT_FALSE(messagePanels[0].Panel->ActiveSelf());
    EXPECT_FALSE(messagePanels[1].Panel->ActiveSelf());
}

TEST_F(Tutorial, TheNextButtonShowsOnlyForAStepThatAsksAndFinishesItLikeItsCallback) {
    Build();
    auto trigger = std::make_shared<HandTrigger>();
    auto silent = std::make_shared<ManualStep>();
    auto asking = std::make_shared<ManualStep>();
    // Set before the boot; the sequencer consults it through NextButtonActive() when this step is
    // the current one.
    asking->next = true;
    auto last = std::make_shared<ManualStep>();
    auto sequencer = std::make_shared<TutorialSystem>();
    Tutor({trigger, silent, asking, last, sequencer});
    Overlay(*sequencer, {});
    trigger->event.Invoke();
    EXPECT_FALSE(next->gameObject()->ActiveSelf());
    silent->Done();
    EXPECT_TRUE(next->gameObject()->ActiveSelf());
    next->onClick.Invoke();
    // The index counts from 0: silent was 0, asking 1, and the click moved on to last at 2.
    EXPECT_EQ(sequencer->CurrentTutorial(), 2);
    EXPECT_EQ(last->starts, 1);
    EXPECT_FALSE(next->gameObject()->ActiveSelf());
    last->Done();
    next->onClick.Invoke();  // no listener is left after the end
    // After the end the index equals the number of steps. The extra click leaves it at 3, where a
    // listener still attached would have had something to finish.
    EXPECT_EQ(sequencer->CurrentTutorial(), 3);
}

TEST_F(Tutorial, ATutorialTriggeredWhileAnotherRunsWaitsForItsEnd) {
    Build();
    auto firstTrigger = std::make_shared<HandTrigger>();
    auto firstStep = std::make_shared<ManualStep>();
    auto firstSequencer = std::make_shared<TutorialSystem>();
    Tutor({firstTrigger, firstStep, firstSequencer});
    auto laterTrigger = std::make_shared<HandTrigger>();
    auto laterStep = std::make_shared<ManualStep>();
    laterStep->SetData(Coins(0, {{TextPositionOption::UPPER, "", "later"}}));
    auto laterSequencer = std::make_shared<TutorialSystem>();
    Tutor({laterTrigger, laterStep, laterSequencer});
    // Called once, for the later host only: a second call would replace the fixture's overlay
    // pointers.
    Overlay(*laterSequencer, {TextPositionOption::UPPER});
    // Both sequencers share one overlay, so the test can see whether the waiting one touches what
    // the running one shows.
    firstSequencer->SetOverlay(overlay, next, hand, circle);
    firstTrigger->event.Invoke();
    laterTrigger->event.Invoke();
    EXPECT_TRUE(laterSequencer->Waiting());
    EXPECT_EQ(laterStep->starts, 0);
    // A waiting tutorial must not write its message yet, as the panel belongs to the overlay in
    // use.
    EXPECT_NE(messagePanels[0].Text->Text(), "later");
    // Frames alone do not release the waiting tutorial; it goes on only when the running one has
    // ended.
    TutorFrames(2);
    EXPECT_EQ(laterStep->starts, 0);
    firstStep->Done();
    // Ending the first tutorial closes the overlay. The later one starts on its host's next frame
    // and not inside Done(), which is why the overlay is seen closed here and open again below.
    EXPECT_FALSE(overlay->ActiveSelf());
    TutorFrames(1);
    EXPECT_FALSE(laterSequencer->Waiting());
    EXPECT_EQ(laterStep->starts, 1);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(messagePanels[0].Panel->ActiveSelf());
    EXPECT_EQ(messagePanels[0].Text->Text(), "later");
}

// Scene data: the steps' messages and coins and the sequencer's message panels.
TEST(TutorialData, StepsAndTheSequencerReadTheirAuthoredLists) {
    // Steps are made by type name from JSON, the way scene data creates them, so no fixture or
    // running game is needed.
    auto& types = Engine::TypeRegistry::Instance();
    auto step = types.CreateAs<CapitalExplanationTutorial>("TQ.Gameplay.Tutorial.CapitalExplanationTutorial", Engine::Json::parse(R"({
        "_tutorialData": { "TutorialCoins": 25, "Messages": [
            { "PositionOption": "DOWN", "LocalizationKey": "[A]", "Text": "a" },
            { "PositionOption": 1, "LocalizationKey": "[B]" },
            { "PositionOption": "SIDEWAYS", "LocalizationKey": "[C]" } ] } })"));
    // Both the step and its data are dereferenced below, so the test stops if either is null.
    ASSERT_TRUE(step && step->Data());
    EXPECT_FLOAT_EQ(step->Data()->TutorialCoins, 25.0f);
    ASSERT_EQ(step->Data()->Messages.size(), 3u);
    EXPECT_EQ(step->Data()->Messages[0].PositionOption, TextPositionOption::DOWN);
    EXPECT_EQ(step->Data()->Messages[0].LocalizationKey, "[A]");
    EXPECT_EQ(step->Data()->Messages[0].Text, "a");
    // A position may be written as a name or as a number. The 1 here reads as MIDDLE, and further
    // down a 2 reads as DOWN.
    EXPECT_EQ(step->Data()->Messages[1].PositionOption, TextPositionOption::MIDDLE);
    // An unknown position keeps the default.
    EXPECT_EQ(step->Data()->Messages[2].PositionOption, TextPositionOption::UPPER);
    // Without data a step shows nothing and pays nothing.
    auto bare = types.CreateAs<PlanTutorial>("TQ.Gameplay.Tutorial.PlanTutorial", Engine::Json::object());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Data(), nullptr);
    // Button steps keep their hand scale beside the data.
    auto button = types.CreateAs<ButtonShowTutorial>("TQ.Gameplay.Tutorial.ButtonShowTutorial", Engine::Json::parse(R"({
        "_handScale": { "x": 2 }, "_tutorialData": { "Messages": [ { "PositionOption": "MIDDLE", "LocalizationKey": "[M]" } ] } })"));
    ASSERT_TRUE(button && button->Data());
    EXPECT_EQ(button->Data()->Messages.at(0).LocalizationKey, "[M]");
    // Only x is given in the data, and only x is checked.
    EXPECT_FLOAT_EQ(button->HandScale().x, 2.0f);

    auto sequencer = types.CreateAs<TutorialSystem>("TQ.Gameplay.Tutorial.TutorialSystem", Engine::Json::parse(R"({
        "_tutorialName": "Start", "_tutorialPanels": [
            { "PositionOption": "UPPER" }, { "PositionOption": "MIDDLE" }, { "PositionOption": 2 } ] })"));
    ASSERT_TRUE(sequencer);
    EXPECT_EQ(sequencer->TutorialName(), "Start");
    ASSERT_EQ(sequencer->Panels().size(), 3u);
    EXPECT_EQ(sequencer->Panels()[0].PositionOption, TextPositionOption::UPPER);
    EXPECT_EQ(sequencer->Panels()[1].PositionOption, TextPositionOption::MIDDLE);
    // The panels keep their authored order, with names and numbers mixed in one list just as for
    // the messages.
    EXPECT_EQ(sequencer->Panels()[2].PositionOption, TextPositionOption::DOWN);
}

TEST_F(Tutorial, AHostWithoutStepsNeverStarts) {
    Build();
    auto trigger = std::make_shared<HandTrigger>();
    auto sequencer = std::make_shared<TutorialSystem>();
    Tutor({trigger, sequencer});
    // The lock count must cover the trigger alone, not the boot.
    presentation->calls.clear();
    // With no step in the host the trigger finds nothing to run, so the sequencer neither starts
    // nor locks. A lock taken here would have no step whose end could release it.
    trigger->event.Invoke();
    EXPECT_FALSE(sequencer->TutorialStarted());
    EXPECT_EQ(Locks(true), 0);
}

// ---- triggers ----

TEST_F(Tutorial, ANewGamesApprovalStartsTheTutorialOnceAndAReloadNever) {
    Build();
    auto trigger = std::make_shared<StartTutorialTrigger>();
    auto step = std::make_shared<ManualStep>();
    Tutor({trigger, step, std::make_shared<TutorialSystem>()});
    Approve("BB");
    EXPECT_EQ(step->starts, 1);
    // A second approval in the same run: the count of starts stays at 1.
    player->ApprovePlayerCountry();
    EXPECT_EQ(step->starts, 1);
    // Without this write the restarted game would have no stored country to load, and the check
    // below would prove nothing about a reload.
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    // Makes sure the country really came back from the save. Otherwise the missing start could
    // simply mean that no country was chosen.
    ASSERT_NE(player->PlayerCountry(), nullptr);
    // The host list still names hosts of the run before the restart.
    tutorials.clear();
    auto again = std::make_shared<ManualStep>();
    Tutor({std::make_shared<StartTutorialTrigger>(), again, std::make_shared<TutorialSystem>()});
    TutorFrames(2);
    EXPECT_EQ(again->starts, 0);
}

TEST_F(Tutorial, TheStartAndFirstBattleEndTriggersSaveTheirFlagsWhenTheyFire) {
    Build();
    auto start = std::make_shared<StartTutorialTrigger>();
    auto battle = std::make_shared<FirstBattleEndTrigger>();
    Tutor({start, battle});
    // Read before anything fires, so the true values further down are known to come from the
    // triggers.
    EXPECT_FALSE(Saves().Load<bool>(StartTutorialTrigger::SaveKey, false));
    Approve("BB");
    EXPECT_TRUE(start->Triggered());
    // The flag is read back after the cache has been written out, here and in the other trigger
    // tests.
    Saves().SaveCacheToDisk();
    EXPECT_TRUE(Saves().Load<bool>(StartTutorialTrigger::SaveKey, false));
    // The approval sets only the start flag; each trigger saves under a key of its own.
    EXPECT_FALSE(Saves().Load<bool>(FirstBattleEndTrigger::SaveKey, false));
    // Null arguments are enough for this trigger: it goes by the names of the events and their
    // order, the fight first and then the end of its cutscene.
    bus->OnEventTriggered.Invoke("player_fight", nullptr);
    bus->OnEventTriggered.Invoke("player_fight_cutscene_end", nullptr);
    EXPECT_TRUE(battle->Triggered());
    Saves().SaveCacheToDisk();
    EXPECT_TRUE(Saves().Load<bool>(FirstBattleEndTrigger::SaveKey, false));
}

// A game whose flags say the tutorials were seen starts past them, even on a new
// approval and a first fight.
TEST_F(Tutorial, StoredFlagsKeepTheStartAndFirstBattleEndTriggersFromFiring) {
    Build();
    // Both flags must be stored before the hosts boot, so that the triggers come up as already
    // fired.
    Saves().Save<bool>(StartTutorialTrigger::SaveKey, true);
    Saves().Save<bool>(FirstBattleEndTrigger::SaveKey, true);
    Saves().SaveCacheToDisk();
    auto start = std::make_shared<StartTutorialTrigger>();
    auto battle = std::make_shared<FirstBattleEndTrigger>();
    auto step = std::make_shared<ManualStep>();
    int fired = 0;
    battle->OnTriggered() += [&] { ++fired; };
    Tutor({start, step, std::make_shared<TutorialSystem>()});
    // This trigger gets a host without a sequencer and is watched through the counter, while the
    // start trigger is watched through the step.
    Tutor({battle});
    Approve("BB");
    bus->OnEventTriggered.Invoke("player_fight", nullptr);
    bus->OnEventTriggered.Invoke("player_fight_cutscene_end", nullptr);
    TutorFrames(2);
    // The approval and the first fight are the exact events that fire these triggers in the test
    // above; here the stored flags hold both back.
    EXPECT_EQ(step->starts, 0);
    EXPECT_EQ(fired, 0);
}

TEST_F(Tutorial, TheFirstClickTriggerWaitsForAnOwnEconomyRegionAndRemembersIt) {
    Build();
    Approve("BB");
    // Each region is set up to fail for one reason: BB-1 has the wrong type, BB-3 has the right
    // type but is the capital. BB-2 is the only one that meets every condition.
    Region("BB-1")->AddMetaData(RegionMetaData::Type, std::make_shared<FactoryRegionType>(), false);
    Region("BB-2")->AddMetaData(RegionMetaData::Type, std::make_shared<EconomicRegionType>(), false);
    Region("BB-3")->AddMetaData(RegionMetaData::Type, std::make_shared<EconomicRegionType>(), false);
    auto trigger = std::make_shared<PlayerFirstClickTrigger>();
    int fired = 0;
    trigger->OnTriggered() += [&] { ++fired; };
    Tutor({trigger});
    countryHandler->SelectCountryAndRegion("BB", "BB-3");  // the capital
    countryHandler->SelectCountryAndRegion("BB", "BB-1");  // a factory
    countryHandler->SelectCountryAndRegion("AA", "AA-2");  // not the player's
    EXPECT_EQ(fired, 0);
    // Cleared so that the zoom found below can only come from the accepted selection.
    presentation->calls.clear();
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    EXPECT_EQ(fired, 1);
    EXPECT_NE(std::find(presentation->calls.begin(), presentation->calls.end(), "Zoom 0 20"), presentation->calls.end())
        << ::testing::PrintToString(presentation->calls);
    // The selection is dropped first, so that choosing BB-2 again is a new selection and not a
    // repeat of the current one.
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    EXPECT_EQ(fired, 1);
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    tutorials.clear();
    auto restarted = std::make_shared<PlayerFirstClickTrigger>();
    restarted->OnTriggered() += [&] { ++fired; };
    Tutor({restarted});
    // True right after the boot, with no selection made in this run: the state was read from the
    // save.
    EXPECT_TRUE(restarted->Triggered());
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    EXPECT_EQ(fired, 1);
}

TEST_F(Tutorial, TheUnexploredTriggerFiresOnAnotherCountrysUnexploredRegion) {
    Build();
    auto trigger = std::make_shared<EnemyFirstUnexploredTrigger>();
    int fired = 0;
    trigger->OnTriggered() += [&] { ++fired; };
    Tutor({trigger});
    // With no country chosen there is no foreign region yet, so this selection must not use up the
    // trigger.
    countryHandler->SelectCountryAndRegion("AA", "AA-2");  // no player country yet
    EXPECT_EQ(fired, 0);
    Approve("BB");
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    // AA-1 differs from AA-2 only in being explored. The two selections below therefore test that
    // condition and nothing else.
    Region("AA-1")->SetExplored(true);
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    EXPECT_EQ(fired, 0);
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    EXPECT_EQ(fired, 1);
    Saves().SaveCacheToDisk();
    EXPECT_TRUE(Saves().Load<bool>(EnemyFirstUnexploredTrigger::SaveKey, false));
}

// One case of the test below: the strength given to the capital, the enemy amount expected
// afterwards, and the order of two listeners.
struct ExploredCase {
    float capitalPower;
    // Below the capital's strength in each case: 20 against 30, and 9 against 10.
    float enemy;
    bool viewFirst;  // the enemy-region view's listener comes before the trigger's
};

class ExploredTrigger : public Tutorial, public ::testing::WithParamInterface<ExploredCase> {};

TEST_P(ExploredTrigger, TheNearestRegionEndsItsInspectionWithOneBeatableEnemyEntry) {
    withInspection = true;
    Build();
    Approve("BB");
    // Sets the strength against which the trigger measures the enemy it leaves behind.
    RegionTroops::Replace(*Region("BB-3"), RegionTroops::PlainStrength(GetParam().capitalPower));
    // What the enemy-region view does at every inspection: the region's base strength.
    auto view = [this](std::shared_ptr<ICountry>, std::shared_ptr<IRegion> region) {
        // Writes 1000, far more than either capital has. The trigger's amount has to win whether
        // this listener runs before it or after it.
        RegionTroops::Replace(*region, RegionTroops::PlainStrength(1000.0f));
    };
    // Listeners are attached before or after the trigger's host boots, which decides whose turn
    // comes first when an inspection is reported.
    if (GetParam().viewFirst) inspection->OnRegionInspected() += view;
    auto trigger = std::make_shared<EnemyFirstExploredTrigger>();
    int fired = 0;
    trigger->OnTriggered() += [&] { ++fired; };
    Tutor({trigger});
    if (!GetParam().viewFirst) inspection->OnRegionInspected() += view;
    // A loaded game's country arrives before the tutorial hosts: it is taken from the event only.
    player->OnPlayerCountrySelected().Invoke(player->PlayerCountry());
    ASSERT_NE(trigger->ClosestRegion(), nullptr);
    EXPECT_EQ(trigger->ClosestRegion()->Key(), "AA-2");
    // Another region's inspection is not the one.
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    // AA-1 is inspected first and the view changes its troops as well, but the trigger reacts only
    // to its closest region.
    inspection->Inspect(true);
    EXPECT_EQ(fired, 0);
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    inspection->Inspect(true);
    EXPECT_EQ(fired, 1);
    auto troops = RegionTroops::Of(*Region("AA-2"));
    ASSERT_NE(troops, nullptr);
    // The index below is read only if exactly one entry is left, whatever the region held before.
    ASSERT_EQ(troops->Data.size(), 1u);
    EXPECT_EQ(troops->Data[0].ArmyKey, "ENEMY");
    // With a capital of 30 this is 20, with one of 10 it is 9, and never the 1000 that the view
    // writes.
    EXPECT_FLOAT_EQ(troops->Data[0].Amount, GetParam().enemy);
    EXPECT_EQ(troops->Data[0].Level, 0);
    Saves().SaveCacheToDisk();
    EXPECT_TRUE(Saves().Load<bool>(EnemyFirstExploredTrigger::SaveKey, false));
    // The guard ends with the frame: later changes of the region are its own business.
    TutorFrames(1);
    RegionTroops::Replace(*Region("AA-2"), RegionTroops::PlainStrength(3.0f));
    // A guard still in force would have put its own amount back in place of the 3.
    EXPECT_FLOAT_EQ(RegionTroops::Of(*Region("AA-2"))->Data[0].Amount, 3.0f);
}

// Two strengths, each run in both listener orders. The first pair has the view attached after the
// trigger, the second pair before it.
INSTANTIATE_TEST_SUITE_P(Tutorial, ExploredTrigger,
                         ::testing::Values(ExploredCase{30.0f, 20.0f, false}, ExploredCase{10.0f, 9.0f, false},
                                           ExploredCase{30.0f, 20.0f, true}, ExploredCase{10.0f, 9.0f, true}));

// A tutorial step that selects a region for the player (the inspection step shows its
// target that way) does not fire the unexplored trigger; the player's own tap afterwards does.
TEST_F(Tutorial, SelectionsWhileATutorialRunsLeaveTheUnexploredTriggerArmed) {
    Build();
    Approve("BB");
    // This local trigger hides the fixture's hand object of the same name for the rest of the
    // test.
    auto hand = std::make_shared<HandTrigger>();
    auto step = std::make_shared<ManualStep>();
    auto sequencer = std::make_shared<TutorialSystem>();
    Tutor({hand, step, sequencer});
    auto trigger = std::make_shared<EnemyFirstUnexploredTrigger>();
    int fired = 0;
    trigger->OnTriggered() += [&] { ++fired; };
    Tutor({trigger});
    hand->event.Invoke();
    // The selection below means something only while a tutorial is running, so the test stops if
    // none is.
    ASSERT_TRUE(sequencer->Running());
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    EXPECT_EQ(fired, 0);
    step->Done();
    ASSERT_FALSE(sequencer->Running());
    // AA-2 is still selected from inside the tutorial. Dropping it makes the next call a fresh
    // selection, which the trigger, still armed, accepts.
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    EXPECT_EQ(fired, 1);
}

TEST_F(Tutorial, TheFirstBattleEndTriggerNeedsTheCutsceneEndOfTheFirstFight) {
    Build();
    auto trigger = std::make_shared<FirstBattleEndTrigger>();
    int fired = 0;
    trigger->OnTriggered() += [&] { ++fired; };
    Tutor({trigger});
    bus->OnEventTriggered.Invoke("player_fight_cutscene_end", nullptr);  // no fight yet
    EXPECT_EQ(fired, 0);
    bus->OnEventTriggered.Invoke("player_fight", nullptr);
    // The win report alone is not the end of the cutscene, so the trigger goes on waiting.
    bus->OnEventTriggered.Invoke("player_fight_win", nullptr);
    EXPECT_EQ(fired, 0);
    bus->OnEventTriggered.Invoke("player_fight_cutscene_end", nullptr);
    EXPECT_EQ(fired, 1);
    // A repeat of the closing event leaves the count at 1.
    bus->OnEventTriggered.Invoke("player_fight_cutscene_end", nullptr);
    EXPECT_EQ(fired, 1);
}

// ---- steps ----

TEST_F(Tutorial, AButtonStepHoldsTheInputLockUntilItsButtonIsPressed) {
    Build();
    auto* button = runtime->CreateObject("Button")->AddComponent<Engine::Button>();
    auto* locked = runtime->CreateObject("Locked")->AddComponent<Engine::Button>();
    auto* shown = runtime->CreateObject("Shown");
    // Switched off beforehand, so that the step is seen turning it on and, at its end, off again.
    shown->SetActive(false);
    auto trigger = std::make_shared<HandTrigger>();
    auto step = std::make_shared<ButtonShowTutorial>();
    step->SetButton(button);
    step->SetLockButtons({locked});
    step->SetObjectsToActive({shown});
    auto after = std::make_shared<ManualStep>();
    // The manual step behind the button step never ends by itself; its start count tells whether
    // the button step has finished.
    Tutor({trigger, step, after, std::make_shared<TutorialSystem>()});
    trigger->event.Invoke();
    EXPECT_TRUE(InputSystem::Instance()->Lock());
    EXPECT_FALSE(locked->Interactable());
    EXPECT_TRUE(shown->ActiveSelf());
    // Time does not end the step: after three frames the lock is held and the next step has not
    // begun.
    TutorFrames(3);
    EXPECT_TRUE(InputSystem::Instance()->Lock());
    EXPECT_EQ(after->starts, 0);
    // The press undoes everything the step changed, namely the input lock, the locked button and
    // the shown object, and then the next step starts.
    button->onClick.Invoke();
    EXPECT_FALSE(InputSystem::Instance()->Lock());
    EXPECT_TRUE(locked->Interactable());
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_EQ(after->starts, 1);
}

TEST_F(Tutorial, TheButtonInspectionStepPaysTheFirstSelectedRegionsPriceOnce) {
    withInspection = true;
    Build();
    Approve("BB");
    // Cleared after the approval, so that nothing credited up to here counts towards the price.
    Wallet::Instance()->Clear();
    auto* button = runtime->CreateObject("Button")->AddComponent<Engine::Button>();
    auto trigger = std::make_shared<HandTrigger>();
    auto step = std::make_shared<ButtonInspectionTutorial>();
    step->SetButton(button);
    Tutor({trigger, step, std::make_shared<ManualStep>(), std::make_shared<TutorialSystem>()});
    countryHandler->SelectCountryAndRegion("AA", "AA-1");  // before the step: priced, not paid
    // The step follows selections even before it starts, which is how it already knows a price
    // here. The money comes only for a selection made while it runs.
    EXPECT_GT(step->Cost(), 0.0f);
    EXPECT_FLOAT_EQ(Soft(), 0.0f);
    trigger->event.Invoke();
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    // Read after the second selection, so this is the price of AA-2 and not that of AA-1 chosen
    // earlier.
    const float price = step->Cost();
    EXPECT_FLOAT_EQ(Soft(), price);
    // Selecting AA-1 a second time, now during the step, adds nothing: the payment has been made.
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    EXPECT_FLOAT_EQ(Soft(), price);
}

TEST_F(Tutorial, ThePanelStepBlocksEverySelectionUntilNext) {
    Build();
    Approve("BB");
    auto* panel = runtime->CreateObject("Panel");
    // A position away from the origin, so that the circle arriving there cannot be mistaken for
    // its starting place.
    panel->transform().SetPosition(glm::vec3(100.0f, 200.0f, 0.0f));
    auto trigger = std::make_shared<HandTrigger>();
    auto step = std::make_shared<PanelShowTutorial>();
    step->SetPanel(panel, 2.0f);
    auto sequencer = std::make_shared<TutorialSystem>();
    Tutor({trigger, step, std::make_shared<ManualStep>(), sequencer});
    Overlay(*sequencer, {});
    trigger->event.Invoke();
    // The scale of 2 given to SetPanel goes to the circle. The hand is scaled to zero, so this
    // step shows none.
    EXPECT_EQ(circle->transform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(hand->transform().LocalScale(), glm::vec3(0.0f));
    // Clears a possible earlier selection, so that null afterwards shows that both attempts were
    // refused.
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    // The circle takes the panel's position in the step's update, so one frame has to pass before
    // it is compared.
    TutorFrames(1);
    EXPECT_EQ(circle->transform().Position(), glm::vec3(100.0f, 200.0f, 0.0f));
    // Ends the step and with it the block; the same selection that was refused above now goes
    // through.
    next->onClick.Invoke();
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    ASSERT_NE(countryHandler->SelectedRegion(), nullptr);
    EXPECT_EQ(countryHandler->SelectedRegion()->Key(), "BB-2");
}

TEST_F(Tutorial, TheNukeStepGrantsItsTicketsAtOnceAndEndsOnTheSecondFrame) {
    Build();
    Approve("BB");
    Wallet::Instance()->Clear();
    auto trigger = std::make_shared<HandTrigger>();
    auto step = std::make_shared<NukeTutorial>();
    step->SetSkipsAmount(TQ::Gameplay::Base::BigNumber(3.0f));
    auto after = std::make_shared<ManualStep>();
    Tutor({trigger, step, after, std::make_shared<TutorialSystem>()});
    // A region is selected on purpose, so that the null selection at the end of the test is seen
    // to be the step's doing.
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    trigger->event.Invoke();
    // Checked before any frame has run: the grant belongs to the start of the step.
    EXPECT_FLOAT_EQ(Wallet::Instance()->Get(ResourceType::Advertise_skip).Value().Number(), 3.0f);
    // Two separate single frames, to pin the end to the second one: after the first the next step
    // has not started.
    TutorFrames(1);
    EXPECT_EQ(after->starts, 0);
    TutorFrames(1);
    EXPECT_EQ(after->starts, 1);
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
}

TEST_F(Tutorial, DuringTheCapitalStepOnlyTheCapitalCanBeSelected) {
    Build();
    Approve("BB");
    auto trigger = std::make_shared<HandTrigger>();
    auto step = std::make_shared<CapitalExplanationTutorial>();
    auto after = std::make_shared<ManualStep>();
    Tutor({trigger, step, after, std::make_shared<TutorialSystem>()});
    trigger->event.Invoke();
    // The target is dereferenced below, and the checks that follow depend on it being the capital.
    ASSERT_NE(step->Target(), nullptr);
    EXPECT_EQ(step->Target()->Key(), "BB-3");
    // Neither an own region nor a foreign one gets through, and neither attempt ends the step.
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    EXPECT_EQ(after->starts, 0);
    countryHandler->SelectCountryAndRegion("BB", "BB-3");
    EXPECT_EQ(after->starts, 1);
    // The same region that was refused a few lines above is accepted once the step is over, so the
    // restriction was lifted.
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    ASSERT_NE(countryHandler->SelectedRegion(), nullptr);
    EXPECT_EQ(countryHandler->SelectedRegion()->Key(), "AA-2");
}

TEST_F(Tutorial, TheInspectionStepPaysAHalfGlobeAndLeavesAnEnemyTheCapitalBeats) {
    withInspection = true;
    Build();
    Approve("BB");
    Wallet::Instance()->Clear();
    // Each entry is a troop type, its amount and its level. The capital has 5 of the type that the
    // target holds 50 of, so without a change by the step it would lose.
    RegionTroops::Replace(*Region("BB-3"), Troops({{"inf", 5, 3}}));
    // The tank entry has no counterpart in the capital, which leads to the second level rule
    // checked below.
    RegionTroops::Replace(*Region("AA-2"), Troops({{"inf", 50, 4}, {"tank", 9, 2}}));
    auto trigger = std::make_shared<HandTrigger>();
    auto step = std::make_shared<InspectionTutorial>();
    auto after = std::make_shared<ManualStep>();
    Tutor({trigger, step, after, std::make_shared<TutorialSystem>()});
    trigger->event.Invoke();
    ASSERT_NE(step->Target(), nullptr);
    EXPECT_EQ(step->Target()->Key(), "AA-2");
    // Even though the target is nearer (and cheaper).
    EXPECT_FLOAT_EQ(Soft(), inspection->CalculateCost(180.0f));
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    // A foreign region that is not the target is refused while the step runs.
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    ASSERT_NE(countryHandler->SelectedRegion(), nullptr);
    // Ends the step and adjusts both sides in the same call, so no frame is needed before the
    // checks.
    inspection->Inspect(true);
    EXPECT_EQ(after->starts, 1);
    auto target = RegionTroops::Of(*Region("AA-2"));
    ASSERT_EQ(target->Data.size(), 2u);
    // The 50 become 20, and the 5 of the capital become 25, which leaves the capital ahead.
    EXPECT_FLOAT_EQ(target->Data[0].Amount, 20.0f);
    EXPECT_EQ(target->Data[0].Level, 1);  // the capital's level 3, at most 1
    EXPECT_EQ(target->Data[1].Level, 0);  // a type the capital lacks
    EXPECT_FLOAT_EQ(RegionTroops::Of(*Region("BB-3"))->Data[0].Amount, 25.0f);
    // The restriction went with the step.
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    EXPECT_EQ(countryHandler->SelectedRegion()->Key(), "AA-1");
}

TEST_F(Tutorial, ThePlanStepAcceptsOnlyTheTargetAndTheBattleStepEndsAtTheFirstRouteEnd) {
    Build();
    Approve("BB");
    // The battle side is told of the state by hand, as this test has no state handler of its own.
    battles->GameStateChanged("Idle");
    auto* line = runtime->CreateObject("GuideLine");
    // Off before the step, while the object below starts on. The step swaps both, and its end has
    // to swap them back.
    line->SetActive(false);
    auto* hidden = runtime->CreateObject("ModeSwitch");
    auto* lockButton = runtime->CreateObject("Lock")->AddComponent<Engine::Button>();
    auto trigger = std::make_shared<HandTrigger>();
    auto plan = std::make_shared<PlanTutorial>();
    plan->SetGuideLine(line);
    plan->SetToDeactivate({hidden});
    auto battle = std::make_shared<BattleTutorial>();
    battle->SetLockButtons({lockButton});
    auto after = std::make_shared<ManualStep>();
    Tutor({trigger, plan, battle, after, std::make_shared<TutorialSystem>()});
    trigger->event.Invoke();
    ASSERT_NE(plan->Target(), nullptr);
    EXPECT_EQ(plan->Target()->Key(), "AA-2");
    // The list restricts where a drag may end. It names the one target now and must be empty again
    // when the step is over.
    EXPECT_EQ(drag->OUT_REGION_WHITE_LIST, (std::vector<std::string>{"AA-2"}));
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("BB", "BB-2");  // no tap selects while dragging is taught
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    // The first route that starts fighting ends the step, whichever it is.
    auto from = Region("BB-3");
    from->AddMetaData(RegionMetaData::Army, Troops({{"inf", 40, 1}}), false);
    // A single enemy against the 40 sent, so the fight ends soon and the battle step can follow it
    // to its end.
    RegionTroops::Replace(*Region("AA-1"), Troops({{"ENEMY", 1, 0}}));
    // The route leads to AA-1 although the step points at AA-2.
    funnels->AddFunell(from, Region("AA-1"));
    // At most 8 frames, or 2 s of game time. The bound turns a step that never ends into a failed
    // check below instead of an endless loop.
    for (int i = 0; i < 8 && plan->Running(); ++i) TutorFrames(1);
    EXPECT_FALSE(plan->Running());
    EXPECT_TRUE(drag->OUT_REGION_WHITE_LIST.empty());
    EXPECT_FALSE(line->ActiveSelf());
    EXPECT_TRUE(hidden->ActiveSelf());
    // The battle step took over when the plan step ended; its locked button confirms that it was
    // really started.
    EXPECT_TRUE(battle->Running());
    EXPECT_FALSE(lockButton->Interactable());
    // Up to 80 frames, or 20 s, for the troops to arrive and the fight to finish.
    for (int i = 0; i < 80 && battle->Running(); ++i) TutorFrames(1);
    EXPECT_FALSE(battle->Running());
    EXPECT_EQ(after->starts, 1);
    ASSERT_NE(countryHandler->SelectedRegion(), nullptr);
    // The region fought over is selected at the end: AA-1, where the route led, and not the plan
    // step's target.
    EXPECT_EQ(countryHandler->SelectedRegion()->Key(), "AA-1");
    EXPECT_FALSE(lockButton->Interactable());  // left to the scene
}

TEST_F(Tutorial, AnyOfSeveralButtonsEndsTheMultipleButtonStep) {
    Build();
    auto* first = runtime->CreateObject("First")->AddComponent<Engine::Button>();
    auto* second = runtime->CreateObject("Second")->AddComponent<Engine::Button>();
    // The first button is inactive, so the circle has to pass it over and take the position of the
    // second.
    first->gameObject()->SetActive(false);
    second->gameObject()->transform().SetPosition(glm::vec3(5.0f, 6.0f, 0.0f));
    auto trigger = std::make_shared<HandTrigger>();
    auto step = std::make_shared<MultipleButtonShowTutorial>();
    step->SetButtons({first, second});
    auto after = std::make_shared<ManualStep>();
    Tutor({trigger, step, after, std::make_shared<TutorialSystem>()});
    trigger->event.Invoke();
    EXPECT_EQ(step->CirclePosition(), glm::vec3(5.0f, 6.0f, 0.0f));  // the first active one
    EXPECT_TRUE(InputSystem::Instance()->Lock());
    // A press on either button must end the step, release the input lock and remove the listener
    // from the other one too.
    second->onClick.Invoke();
    EXPECT_EQ(after->starts, 1);
    EXPECT_FALSE(InputSystem::Instance()->Lock());
    first->onClick.Invoke();  // the listeners went from all of them
    EXPECT_EQ(after->starts, 1);
}

TEST_F(Tutorial, TheReorganizeTriggerIgnoresSelectionsBeforeTheTenthFight) {
    Build();
    Approve("BB");
    auto trigger = std::make_shared<ReorganizeTutorialTrigger>();
    trigger->SetGameState("Idle");
    int fired = 0;
    trigger->OnTriggered() += [&] { ++fired; };
    auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
    // A graph with the single state Idle, matching the state the trigger is set to, so the game
    // state never holds it back here.
    graph->Read(Engine::Json::parse(R"({"_current": "Idle", "nodes": [{"name": "Idle"}]})"));
    auto states = std::make_shared<TQ::GameStates::GameStateHandler>();
    states->SetStateGraph(graph);
    auto* panelObject = runtime->CreateObject("EconomyUpgradePanel");
    panelObject->AddComponent<TQ::UI::EconomyUpgradePanel>();
    // The state handler goes in ahead of the trigger in the same host.
    Tutor({states, trigger});
    // Nine fights leave the trigger one short, so the selection that follows comes too early to
    // count.
    for (int i = 0; i < 9; ++i) bus->OnEventTriggered.Invoke("player_fight", nullptr);
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    TutorFrames(2);
    EXPECT_EQ(fired, 0);
    bus->OnEventTriggered.Invoke("player_fight", nullptr);
    TutorFrames(2);
    EXPECT_EQ(fired, 0);  // the selection came before the tenth fight
    // The region is still selected from before. It must be dropped and chosen again for the
    // trigger to see a selection after the tenth fight.
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    panelObject->SetActive(false);
    TutorFrames(1);
    EXPECT_EQ(fired, 0);  // the panel is closed
    // Nothing else changes here: the selection has been remembered, and opening the panel was the
    // last missing condition.
    panelObject->SetActive(true);
    TutorFrames(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(Tutorial, TheCutsceneAwaiterEndsAtTheNextCutsceneEnd) {
    Build();
    // This cutscene starts before the step does and has index 0 in the list of callbacks. It stays
    // open while the step waits.
    cutscenes->StartCutscene(Engine::TemplateRef{}, TQ::Gameplay::Services::CutsceneType::ANIMATION, nullptr, {});
    auto trigger = std::make_shared<HandTrigger>();
    auto step = std::make_shared<CutsceneAwaiter>();
    auto after = std::make_shared<ManualStep>();
    Tutor({trigger, step, after, std::make_shared<TutorialSystem>()});
    trigger->event.Invoke();
    TutorFrames(2);
    EXPECT_EQ(after->starts, 0);
    bool ran = false;
    cutscenes->StartCutscene(Engine::TemplateRef{}, TQ::Gameplay::Services::CutsceneType::ANIMATION, [&] { ran = true; }, {});
    // Ends the second cutscene, index 1. This runs the callback passed in above and also ends the
    // wait, although the first cutscene is still open.
    cutscenes->cutsceneCallbacks.at(1)();
    EXPECT_TRUE(ran);
    EXPECT_EQ(after->starts, 1);
    cutscenes->cutsceneCallbacks.at(0)();  // a later end finishes nothing more
    EXPECT_EQ(after->starts, 1);
}

// A fight that starts and ends in one frame, before the step ahead of the awaiter finishes
// in that same frame: the awaiter takes that end. An end in an earlier frame does not count.
TEST_F(Tutorial, TheCutsceneAwaiterTakesAnEndFromTheFrameItStartsIn) {
    Build();
    auto trigger = std::make_shared<HandTrigger>();
    auto before = std::make_shared<ManualStep>();
    auto first = std::make_shared<CutsceneAwaiter>();
    auto middle = std::make_shared<ManualStep>();
    auto second = std::make_shared<CutsceneAwaiter>();
    auto after = std::make_shared<ManualStep>();
    // Each awaiter stands between manual steps, so the start count of the step behind it tells
    // whether its wait is over.
    Tutor({trigger, before, first, middle, second, after, std::make_shared<TutorialSystem>()});
    trigger->event.Invoke();
    TutorFrames(1);
    ASSERT_EQ(before->starts, 1);
    auto fightInOneFrame = [&] {
        // Starts a cutscene and ends it at once through the callback just added, with no frame in
        // between.
        cutscenes->StartCutscene(Engine::TemplateRef{}, TQ::Gameplay::Services::CutsceneType::CAMERA_LOCK, nullptr, {});
        cutscenes->cutsceneCallbacks.back()();
    };
    fightInOneFrame();
    // No frame has passed since the fight, so the awaiter that starts inside this call finds the
    // end already there, finishes at once and lets middle start.
    before->Done();
    EXPECT_EQ(middle->starts, 1) << "the awaiter missed the end in its own frame";

    fightInOneFrame();
    // Moves the engine on by a frame, so that the end just reported belongs to an earlier one when
    // the second awaiter starts.
    runtime->Step(0.25);
    TutorFrames(1);
    middle->Done();
    TutorFrames(2);
    EXPECT_EQ(after->starts, 0) << "an end of an earlier frame ended the wait";
    // A new end, reported while the second awaiter is waiting, finishes it directly.
    fightInOneFrame();
    EXPECT_EQ(after->starts, 1);
}

// ---- the triggers that pay through the reward list ----

// The offer queue as the triggers see it.
class FakeOfferQueue : public Engine::Object, public virtual IEntityComponent, public TQ::Gameplay::Base::IQueueTracker {
public:
    int QueueLength() const override { return length; }
    std::string QueueName() const override { return name; }
    Engine::Event<int>& OnQueueChanged() override { return changed; }
    // Written directly by the tests without raising the change event, so a trigger learns the new
    // value only when it asks for the length.
    int length = 0;
    std::string name = "OfferSystem";
    Engine::Event<int> changed;
};

// Creates the reward by type name from JSON, as authored data would, and wraps it in a preset with
// that single entry. Prefix index 0 leaves the count as given, so Tickets(2) adds 2 to the wallet.
std::shared_ptr<TQ::Gameplay::Rewards::RewardPreset> Tickets(float count) {
    auto reward = std::shared_ptr<TQ::Gameplay::Rewards::Reward>(Engine::TypeRegistry::Instance().CreateAs<TQ::Gameplay::Rewards::Reward>(
        "TQ.Gameplay.Rewards.WalletReward",
        {{"_resources", Engine::Json::array({{{"resourceType", int(ResourceType::Advertise_skip)}, {"value", {{"number", count}, {"prefixIndex", 0}}}}})}}));
    auto preset = std::make_shared<TQ::Gameplay::Rewards::RewardPreset>();
    preset->SetRewards({reward});
    return preset;
}

float TicketsHeld() { return Wallet::Instance()->Get(ResourceType::Advertise_skip).Value().Number(); }

class RewardTriggers : public Tutorial {
protected:
    void SetUp() override {
        // Must run first: it installs the hook that is wrapped below.
        Tutorial::SetUp();
        // A clock that stands still unless moved, set to a fixed moment of 24 * 365 * 60 = 525600
        // hours after the zero time point. Results then do not depend on the real date.
        clock = std::make_shared<Engine::ManualClock>(Engine::TimePoint{} + std::chrono::hours(24 * 365 * 60));
        Engine::Clock::Set(clock);
        withScreen = true;
        // Copied before the member is overwritten. The new hook calls the old one first, so the
        // input system exists before the panels and the nuke controller are made.
        auto previous = beforeInit;
        beforeInit = [this, previous] {
            previous();
            auto* ui = runtime->Find("UI");
            rewardList = runtime->Instantiate(Engine::Template(Engine::Json::parse(R"({
              "name": "RewardListPanel",
              "components": [ { "$type": "TQ.UI.RewardListPanel", "_getButton": { "$ref": "RewardListPanel/Get" } } ],
              "children": [ { "name": "Get", "components": [ { "$type": "Engine.Button" } ] } ]
            })")), ui);
            // The template creates it active; it has to start hidden for ListShown() to mean that
            // a trigger opened it.
            rewardList->SetActive(false);
            nukePanelObject = runtime->Instantiate(Engine::Template(Engine::Json::parse(R"({
              "name": "NukePanel", "active": false,
              "components": [ { "$type": "TQ.UI.NukePanel", "_cancelButton": { "$ref": "NukePanel/Cancel" } } ],
              "children": [ { "name": "Cancel", "components": [ { "$type": "Engine.Button" } ] } ]
            })")), ui);
            nuke = Add<TQ::Gameplay::Controllers::NukeController>();
        };
    }
    void TearDown() override {
        // The base is torn down while the manual clock is still set, and only then is the global
        // clock reset, so the fixed time does not reach the next test.
        Tutorial::TearDown();
        Engine::Clock::Set(nullptr);
    }

    // Returns a new handler on each call, with one state and no transitions, for hosts that must
    // stay in Idle throughout.
    std::shared_ptr<TQ::GameStates::GameStateHandler> Idle() {
        auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
        graph->Read(Engine::Json::parse(R"({"_current": "Idle", "nodes": [{"name": "Idle"}]})"));
        auto states = std::make_shared<TQ::GameStates::GameStateHandler>();
        states->SetStateGraph(graph);
        return states;
    }
    void Fights(int count) {
        // The event carries the player's country, the opposing country and a flag, unlike the
        // tests above, which send it with null arguments.
        for (int i = 0; i < count; ++i) bus->OnEventTriggered.Invoke("player_fight", TQ::Gameplay::Base::MakeEventArgs(Country("BB"), Country("AA"), true));
    }
    bool ListShown() const { return rewardList->ActiveSelf(); }
    // Stands for the player taking the reward. The triggers pay when the list opens and fire only
    // after this press.
    void PressGet() { rewardList->FindChild("Get")->GetComponent<Engine::Button>()->onClick.Invoke(); }

    std::shared_ptr<Engine::ManualClock> clock;
    Engine::GameObject* rewardList = nullptr;
    Engine::GameObject* nukePanelObject = nullptr;
    TQ::Gameplay::Controllers::NukeController* nuke = nullptr;
    std::shared_ptr<FakeOfferQueue> queue = std::make_shared<FakeOfferQueue>();
};

TEST_F(RewardTriggers, TheNukeTriggerWaitsForAnEmptyQueueAndClosedMenusCheckingOncePerCheckTime) {
    Build();
    Approve("BB");
    auto trigger = std::make_shared<NukeTutorialTrigger>();
    trigger->SetGameState("Idle");
    // One second against frames of 0.25 s. Four frames add up to exactly 1 s and do not trigger
    // the check; the fifth, at 1.25 s, does.
    trigger->SetCheckTime(1.0f);
    trigger->SetSkipReward(Tickets(2));
    int fired = 0;
    trigger->OnTriggered() += [&] { ++fired; };
    Tutor({Idle(), queue, trigger});
    auto* nukeButton = mainPanel->nuke;
    // More than one check time passes without a fight, so without a request the trigger neither
    // acts nor touches the button.
    TutorFrames(6);
    EXPECT_FALSE(trigger->Requested());
    EXPECT_TRUE(nukeButton->Interactable());

    Fights(3);  // the strike unlocks
    ASSERT_TRUE(trigger->Requested());
    Saves().SaveCacheToDisk();
    // The flag is stored with the request, long before the reward is shown or paid.
    EXPECT_TRUE(Saves().Load<bool>(NukeTutorialTrigger::SaveKey, false));
    queue->length = 1;
    TutorFrames(1);
    // While the request is open the trigger keeps the strike button disabled, from its first frame
    // on.
    EXPECT_FALSE(nukeButton->Interactable());
    TutorFrames(4);  // the first check at 1.25 s finds an offer queued
    EXPECT_FALSE(ListShown());
    queue->length = 0;
    // The two obstacles are swapped, so the second check is held up by the menu alone.
    mainPanel->listedMenuOpen = true;
    TutorFrames(5);  // the next at 2.5 s finds a menu open
    EXPECT_FALSE(ListShown());
    mainPanel->listedMenuOpen = false;
    TutorFrames(4);  // nothing in the way, but the next check is not due before 3.75 s
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(nukeButton->Interactable());
    EXPECT_FLOAT_EQ(TicketsHeld(), 0.0f);

    // Gives the final press something to clear: the selection is still there when the list opens
    // and gone after the press.
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    TutorFrames(1);
    ASSERT_TRUE(ListShown());
    EXPECT_FALSE(trigger->Requested());
    // The tickets arrive together with the list, before the player presses anything.
    EXPECT_FLOAT_EQ(TicketsHeld(), 2.0f);
    EXPECT_TRUE(nukeButton->Interactable());
    ASSERT_EQ(rewardList->GetComponent<TQ::UI::RewardListPanel>()->Rewards().size(), 1u);
    EXPECT_TRUE(rewardList->GetComponent<TQ::UI::RewardListPanel>()->Rewards()[0].IsPossibleToTake);
    // The next launch confirmation cannot be cancelled.
    nukePanelObject->SetActive(true);
    EXPECT_FALSE(nukePanelObject->FindChild("Cancel")->ActiveSelf());
    EXPECT_EQ(fired, 0);
    EXPECT_NE(countryHandler->SelectedRegion(), nullptr);

    PressGet();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    EXPECT_EQ(idle->CurrentState(), TQ::Gameplay::Controllers::IdleSubstate::IDLE);
    // Two more seconds, longer than a check time, to show that no further check opens or pays the
    // reward again.
    TutorFrames(8);
    EXPECT_FLOAT_EQ(TicketsHeld(), 2.0f);  // paid once
    EXPECT_TRUE(nukeButton->Interactable());
}

TEST_F(RewardTriggers, TheNukeCountdownRunsOnlyInItsStateAndRestartsAtEveryStateChange) {
    Build();
    Approve("BB");
    auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
    // The transitions listen for the keys that the sequencer raises, so the other tutorial moves
    // the game to Tutorial at its start and back to Idle at its end.
    graph->Read(Engine::Json::parse(R"({"_current": "Idle", "nodes": [
      {"name": "Idle", "transitions": [{"TransitionKey": "tutorial_start", "TypeName": "TQ.Gameplay.Tutorial.TutorialSystem", "port": ["Tutorial"]}]},
      {"name": "Tutorial", "transitions": [{"TransitionKey": "tutorial_finish", "TypeName": "TQ.Gameplay.Tutorial.TutorialSystem", "port": ["Idle"]}]}
    ]})"));
    auto states = std::make_shared<TQ::GameStates::GameStateHandler>();
    states->SetStateGraph(graph);
    // Another tutorial moves the game out of Idle and back.
    auto other = std::make_shared<HandTrigger>();
    auto step = std::make_shared<ManualStep>();
    Tutor({other, step, std::make_shared<TutorialSystem>()});
    auto trigger = std::make_shared<NukeTutorialTrigger>();
    trigger->SetGameState("Idle");
    trigger->SetCheckTime(1.0f);
    trigger->SetSkipReward(Tickets(1));
    Tutor({states, queue, trigger});
    Fights(3);
    TutorFrames(1);  // 0.25 s of the second counted
    other->event.Invoke();
    ASSERT_EQ(states->CurrentState(), "Tutorial");
    // Enabled by hand. If the trigger went on working outside its state, it would disable the
    // button again during the next twelve frames.
    mainPanel->nuke->SetInteractable(true);
    TutorFrames(12);
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(mainPanel->nuke->Interactable()) << "the button is the trigger's only in its state";
    step->Done();
    ASSERT_EQ(states->CurrentState(), "Idle");
    // Four frames give 1.0 s, not yet past the limit. Had the 0.25 s from before the change been
    // kept, the fourth frame would stand at 1.25 s and the list would be open.
    TutorFrames(4);  // a whole second again from the change
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(mainPanel->nuke->Interactable());
    // The fifth frame reaches 1.25 s, counted from the return to Idle.
    TutorFrames(1);
    EXPECT_TRUE(ListShown());
}

TEST_F(RewardTriggers, AGameClosedBeforeTheNukeRewardShowedNeverShowsIt) {
    Build();
    Approve("BB");
    auto trigger = std::make_shared<NukeTutorialTrigger>();
    trigger->SetGameState("Idle");
    trigger->SetSkipReward(Tickets(1));
    Tutor({Idle(), queue, trigger});
    // A queued offer holds the reward back, so the game is saved with the request open and nothing
    // paid.
    queue->length = 1;
    Fights(3);
    TutorFrames(8);
    EXPECT_TRUE(trigger->Requested());
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    tutorials.clear();
    auto restarted = std::make_shared<NukeTutorialTrigger>();
    restarted->SetGameState("Idle");
    restarted->SetSkipReward(Tickets(1));
    int fired = 0;
    restarted->OnTriggered() += [&] { ++fired; };
    // With the queue empty only the stored flag can still keep the reward from showing.
    queue->length = 0;
    Tutor({Idle(), queue, restarted});
    EXPECT_TRUE(restarted->Triggered());
    TutorFrames(8);
    // The flag comes back but the open request does not, so the button is left enabled as well.
    EXPECT_FALSE(restarted->Requested());
    EXPECT_FALSE(ListShown());
    EXPECT_FLOAT_EQ(TicketsHeld(), 0.0f);
    EXPECT_TRUE(mainPanel->nuke->Interactable());
    EXPECT_EQ(fired, 0);
}

TEST_F(RewardTriggers, TheBoosterTriggerWaitsForTheFirstNukeUseAnOwnTypedRegionAndAnUpgradePanel) {
    Build();
    Approve("BB");
    Region("BB-2")->AddMetaData(RegionMetaData::Type, std::make_shared<EconomicRegionType>(), false);
    // BB-1 stays an own region but loses its type, to test that condition apart from ownership.
    Region("BB-1")->RemoveMetaData(RegionMetaData::Type);
    auto trigger = std::make_shared<BoosterTutorialTrigger>();
    trigger->SetGameState("Idle");
    trigger->SetSkipReward(Tickets(1));
    int fired = 0;
    trigger->OnTriggered() += [&] { ++fired; };
    Tutor({Idle(), queue, trigger});
    // The panel is open from the start, so here only the missing nuke use can hold the trigger
    // back.
    mainPanel->upgradePanelOpen = true;
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    TutorFrames(2);
    EXPECT_EQ(trigger->SelectedRegion(), nullptr);  // no nuke used yet
    EXPECT_FALSE(ListShown());

    // The first use arms the trigger. A region selected before it is not taken up afterwards, even
    // though it is still selected.
    bus->OnEventTriggered.Invoke("nuke", TQ::Gameplay::Base::MakeEventArgs(Country("AA"), Region("AA-1")));
    TutorFrames(2);
    EXPECT_FALSE(ListShown());  // the selection came before the first use
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("AA", "AA-2");  // not the player's
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("BB", "BB-1");  // no region type
    TutorFrames(2);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(trigger->SelectedRegion(), nullptr);

    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("BB", "BB-2");
    // The region is remembered at the moment of selection, before any frame runs.
    EXPECT_EQ(trigger->SelectedRegion(), Region("BB-2"));
    countryHandler->Deselect();  // a deselection keeps it
    // From here one condition is missing at a time: first the queue is occupied, then the upgrade
    // panel is closed.
    queue->length = 1;
    TutorFrames(2);
    EXPECT_FALSE(ListShown());
    queue->length = 0;
    mainPanel->upgradePanelOpen = false;
    TutorFrames(2);
    EXPECT_FALSE(ListShown());
    Saves().SaveCacheToDisk();
    // Unlike the nuke trigger, this one stores nothing while it waits; the flag appears only once
    // the reward is shown.
    EXPECT_FALSE(Saves().Load<bool>(BoosterTutorialTrigger::SaveKey, false));

    mainPanel->upgradePanelOpen = true;
    // One frame is enough now that the panel was the last condition missing.
    TutorFrames(1);
    ASSERT_TRUE(ListShown());
    EXPECT_FLOAT_EQ(TicketsHeld(), 1.0f);
    Saves().SaveCacheToDisk();
    EXPECT_TRUE(Saves().Load<bool>(BoosterTutorialTrigger::SaveKey, false));
    EXPECT_EQ(fired, 0);
    PressGet();
    EXPECT_EQ(fired, 1);
    // Further frames with every condition met must not pay a second time.
    TutorFrames(4);
    EXPECT_FLOAT_EQ(TicketsHeld(), 1.0f);
}

// ---- guards ----

class Locker : public Tutorial {
protected:
    void SetUp() override {
        Tutorial::SetUp();
        // The lock ends with an inspection, so the system is needed in each of these tests. The
        // base hook reads the flag later, during Build().
        withInspection = true;
        auto inner = beforeInit;
        beforeInit = [this, inner] {
            inner();
            // The panel is created before the locker is added, so it is there when the locker
            // boots.
            modePanel = runtime->CreateObject("GameModePanel")->AddComponent<TQ::UI::GameModePanel>();
            locker = Add<BattleLocker>();
        };
    }
    bool SwitchShown() const { return modePanel->gameObject()->ActiveSelf(); }

    TQ::UI::GameModePanel* modePanel = nullptr;
    BattleLocker* locker = nullptr;
};

TEST_F(Locker, AnyCountedInspectionUnlocksTheModeSwitchForGood) {
    Build();
    Approve("BB");
    ASSERT_NE(locker->ClosestRegion(), nullptr);
    EXPECT_EQ(locker->ClosestRegion()->Key(), "AA-2");
    EXPECT_TRUE(locker->Locked());
    // The switch is looked at after frames have run, as hiding it is left to the locker's update.
    TutorFrames(2);
    EXPECT_FALSE(SwitchShown());
    // Not the nearest region, and still the end of the lock.
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    inspection->Inspect(true);
    EXPECT_FALSE(locker->Locked());
    // Shown again within the inspection itself, without waiting for a frame.
    EXPECT_TRUE(SwitchShown());
    // Further frames must leave the switch visible; an update that went on hiding it would show
    // here.
    TutorFrames(2);
    EXPECT_TRUE(SwitchShown());
}

TEST_F(Locker, ALoadedGameThatNeverInspectedIsLockedFromItsStart) {
    Build();
    Approve("BB");
    // Saved with a country but without an inspection, which is the state this test is about.
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    ASSERT_NE(player->PlayerCountry(), nullptr);
    // Its country arrived before the locker started: read at the start instead.
    ASSERT_NE(locker->ClosestRegion(), nullptr);
    TutorFrames(1);
    EXPECT_FALSE(SwitchShown());
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    inspection->Inspect(true);
    EXPECT_TRUE(SwitchShown());
    // The inspection is now part of the save, so the second restart has to come up unlocked with
    // no new inspection.
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    EXPECT_FALSE(locker->Locked());
    TutorFrames(2);
    EXPECT_TRUE(SwitchShown());
}

}  // namespace
}  // namespace GameplayTest

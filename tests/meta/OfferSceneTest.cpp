// The offers in the shipped game scene, headless: two launches over one data folder, three
// hours apart on the manual clock. The soft-income offer waits through the country choice
// and shows once the game is in Idle.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include <glm/geometric.hpp>
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/Graphic.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/UI/Base/UIService.h"
#include "screens/Store/StorePanel.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "screens/Rewards/RewardListPanel.h"
#include "meta/Offers/ChainOffer.h"
#include "meta/Offers/OfferSystem.h"
#include "engine/prefs/Prefs.h"
#include "screens/Offers/OfferPopUp.h"
#include "services/Ads/RewardADManager.h"
#include "services/Offers/SkipOffer.h"
#include "services/Offers/NoAdsOffer.h"
#include "meta/Offers/OfflineIncomeOffer.h"
#include "meta/Offers/OfflineSoftIncomeOffer.h"
#include "meta/Offers/RestoreArmyByAdOffer.h"
#include "meta/Offers/SpinOffer.h"
#include "meta/Offers/FlagQuizOffer.h"
#include "screens/Offers/FlagQuizPopUp.h"
#include "engine/ui/UITestDriver.h"
#include "screens/Offers/OfflineIncomePopUp.h"
#include "screens/Offers/OfflineSoftIncomePopUp.h"
#include "engine/ui/Label.h"
#include "support/TempDir.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "meta/Tutorial/TutorialSystem.h"
#include "meta/Tutorial/TutorialTriggers.h"

using TQ::Gameplay::Controllers::PlayerCountryHandler;
using TQ::Offers::OfferSystem;
using namespace TQ::Gameplay::Tutorial;

namespace {

class OffersInTheScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        // Kept for TearDown, because the asset root is global and shared with other tests.
        previousRoot = Engine::Assets::Root();
        // The environment variable wins. Without it, the folder is looked up relative to the
        // working directory.
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        // Both launches of a test use this temporary folder, which is how the second start finds
        // the saves of the first.
        Engine::DataDirectory::Set(temp.Path());
        // The tests compare visible texts, so the language must be fixed.
        Engine::Localization::SetLocale("en");
        Engine::Assets::ClearCache();
        using namespace std::chrono;
        clock = std::make_shared<Engine::ManualClock>(time_point_cast<microseconds>(sys_days(year(2026) / December / 1) + hours(9)));
        Engine::Clock::Set(clock);
    }
    void TearDown() override {
        // The runtime goes first, while the clock, the locale and the asset root it ran with are
        // still in place.
        runtime.reset();
        Engine::Clock::Set(nullptr);
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }

    // A new start; the previous run quits first, which writes its saves.
    void Launch() {
        if (runtime) runtime->Quit();
        // The old runtime is destroyed before the new one is made, so the two never exist side by
        // side.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        // A failed ASSERT here leaves only Launch, not the test that called it, so the lines after
        // the call still run.
        ASSERT_TRUE(runtime->LoadBuildScenes());
        ASSERT_TRUE(TestSupport::StoreTutorialsDone());
        // Overrides two of the entries just stored as done, so these triggers can fire again. The
        // cache is written to disk before the game scene loads and reads its saves.
        if (withRewardTutorials) {
            auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
            for (const char* key : {NukeTutorialTrigger::SaveKey, BoosterTutorialTrigger::SaveKey}) saves->Save<bool>(key, false);
            saves->SaveCacheToDisk();
        }
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadSceneNow(1));
        // Gives the scene two frames to start before its systems are looked up.
        Step(2);
        // Each launch has to fetch these pointers anew, since the earlier ones belonged to the
        // runtime destroyed above.
        systems = runtime->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        states = SystemHandlerExtension::GetEntitySystemComponent<TQ::GameStates::GameStateHandler>(*systems);
        player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
        auto found = SystemHandlerExtension::GetEntitiesOfType<OfferSystem>(*systems);
        queue = found.empty() ? nullptr : found.front();
        auto offers = SystemHandlerExtension::GetEntitiesOfType<OfflineSoftIncomeOffer>(*systems);
        offer = offers.empty() ? nullptr : offers.front();
        // The look-ups above turn an empty result into null, so a missing system is reported here
        // and not by a crash later.
        ASSERT_TRUE(states && player && queue && offer);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock and the runtime move by the same quarter second, so wall time and frame
            // time agree. Four frames make one second, which is why the tests write Step(4 * 3)
            // for three seconds.
            clock->AdvanceSeconds(0.25);
            runtime->Step(0.25);
        }
    }
    void ApproveSome() {
        auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        for (const auto& c : countries->Countries()) {
            // Takes the first country that has at least three regions and is not blacklisted. If
            // none qualifies, the function returns without a choice and the state checks that
            // follow will fail.
            if (c->Regions().size() < 3 || countries->Exceptor().IsBlacklisted(*c)) continue;
            player->SelectCountryByKey(c->Key());
            player->ApprovePlayerCountry();
            Step(1);
            return;
        }
    }

    // Must be set before Launch, which reads it while preparing the saves.
    bool withRewardTutorials = false;
    // Lives as long as the fixture, so it collects the messages of every launch in the test.
    Engine::LogCapture log;
    TestSupport::TempDir temp{"orb-offers-scene"};
    std::filesystem::path previousRoot;
    std::shared_ptr<Engine::ManualClock> clock;
    std::unique_ptr<Engine::Runtime> runtime;
    SystemHandler* systems = nullptr;
    TQ::GameStates::GameStateHandler* states = nullptr;
    PlayerCountryHandler* player = nullptr;
    OfferSystem* queue = nullptr;
    OfflineSoftIncomeOffer* offer = nullptr;
};

TEST_F(OffersInTheScene, TheSoftIncomeOfferOfALaterStartWaitsForIdle) {
    Launch();
    EXPECT_EQ(queue->QueueName(), "OfferSystem");
    ASSERT_NE(offer->PopUp(), nullptr);
    EXPECT_FALSE(offer->PopUp()->gameObject()->ActiveSelf());
    // On a first start there is no earlier visit to pay for, so the offer exists but is not
    // queued.
    EXPECT_EQ(queue->QueueLength(), 0);  // the first start pays nothing
    auto army = SystemHandlerExtension::GetEntitiesOfType<RestoreArmyByAdOffer>(*systems);
    ASSERT_EQ(army.size(), 1u);
    ASSERT_NE(army[0]->PopUp(), nullptr);
    // The number of offers registered in the shipped scene. It has to be changed whenever an offer
    // is added there or removed.
    EXPECT_EQ(queue->Offers().size(), 17u);
    auto chain = SystemHandlerExtension::GetEntitiesOfType<ChainOffer>(*systems);
    ASSERT_EQ(chain.size(), 1u);
    ASSERT_NE(chain[0]->PopUp(), nullptr);
    EXPECT_EQ(chain[0]->Data()._chainOfOffers.size(), 6u);
    ASSERT_NE(chain[0]->OpenButton(), nullptr) << "the chain offer has no HUD button";
    EXPECT_FALSE(chain[0]->OpenButton()->gameObject()->ActiveSelf()) << "no country yet: the button stays hidden";
    EXPECT_FALSE(log.Contains("Fail when loading iap product price!")) << "the chain read its prices before the store was up";
    auto spin = SystemHandlerExtension::GetEntitiesOfType<SpinOffer>(*systems);
    ASSERT_EQ(spin.size(), 1u);
    EXPECT_NE(spin[0]->PopUp(), nullptr);

    // The clock moves while the first run is still up, so that run quits, and writes its last
    // saves, at the later time.
    clock->AdvanceSeconds(3 * 3600);
    Launch();
    // The offer is requested during start-up, before any country is chosen. From here on only the
    // state holds it back.
    EXPECT_EQ(queue->QueueLength(), 1);
    // The queue looks once a second, so it passes over the waiting offer several times in this
    // span.
    Step(4 * 5);  // five seconds of country choice
    EXPECT_NE(states->CurrentState(), "Idle");
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    EXPECT_FALSE(offer->PopUp()->gameObject()->ActiveSelf());

    // The choice made with a menu open leads into that menu, which holds the offer back
    // until it closes.
    auto* ui = systems->GetSystemOfType<TQ::UI::UIService>();
    auto* store = ui ? ui->GetElementByType<TQ::UI::StorePanel>() : nullptr;
    ASSERT_NE(store, nullptr);
    // Opening the store during the choice moves the game to CountryChoiceMenu. Approving a country
    // from there leads to Menu and not to Idle.
    store->Show();
    Step(2);
    EXPECT_EQ(states->CurrentState(), "CountryChoiceMenu");
    ApproveSome();
    Step(4 * 3);
    EXPECT_EQ(states->CurrentState(), "Menu");
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    // The offer was held back and not dropped: it still waits in the queue.
    EXPECT_EQ(queue->QueueLength(), 1);
    EXPECT_FALSE(offer->PopUp()->gameObject()->ActiveSelf());
    store->Hide();
    // Two seconds leave room for the return to Idle and for the queue's next look.
    Step(4 * 2);
    EXPECT_EQ(queue->CurrentOffer(), offer);
    EXPECT_EQ(states->CurrentState(), "Offer");
    EXPECT_TRUE(offer->PopUp()->gameObject()->ActiveInHierarchy());
    // Three hours are more than the income needs to fill, so the progress stands at its full value
    // of 1.
    EXPECT_FLOAT_EQ(offer->RewardAwaitProgress(), 1.0f);

    // The plain choice: the reward list shows and its closing ends the offer.
    offer->PopUp()->RejectButton()->Press();
    Step(2);
    // The rejection is not finished at the press. The offer stays current while the reward list is
    // open, and only hiding the list releases it.
    EXPECT_EQ(queue->CurrentOffer(), offer);
    auto* list = ui ? ui->GetElementByType<TQ::UI::RewardListPanel>() : nullptr;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->gameObject()->ActiveSelf());
    list->Hide();
    Step(4);
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    EXPECT_FALSE(offer->PopUp()->gameObject()->ActiveSelf());
    EXPECT_EQ(states->CurrentState(), "Idle");

    // The HUD button opens the entries: the soft row filled in an hour, the hard one needs four.
    auto entries = SystemHandlerExtension::GetEntitiesOfType<OfflineIncomeOffer>(*systems);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_NE(entries[0]->AttentionMark(), nullptr);
    // At least one entry is ready to claim, so the mark is lit before the button is pressed.
    EXPECT_TRUE(entries[0]->AttentionMark()->ActiveSelf());
    runtime->Find("UI/Content/OfflineIncomeButton")->GetComponent<Engine::Button>()->Press();
    // The queue looks once a second; the entries' texts come a few frames after the showing.
    for (int i = 0; i < 8 && queue->CurrentOffer() != entries[0]; ++i) Step(1);
    Step(3);
    EXPECT_EQ(queue->CurrentOffer(), entries[0]);
    auto* view = dynamic_cast<OfflineIncomePopUp*>(entries[0]->PopUp());
    ASSERT_TRUE(view && view->Entries().size() == 3);
    // Reads the label on each call, so the text is the one shown at that moment.
    auto text = [&](size_t row) { return view->Entries()[row]->gameObject()->FindChild("Bar/Progress")->GetComponent<Engine::Label>()->Text(); };
    EXPECT_EQ(text(0), "Ready!");
    // Three hours have passed, so one of this row's four is left. By the same sum the next row,
    // with five left, takes eight.
    EXPECT_EQ(text(1), "Claim in 1H 0M");
    EXPECT_EQ(text(2), "Claim in 5H 0M");
}

// The top bar's quiz button, pressed through the pointer path, opens the quiz on its start
// screen; the day's first attempt is free and leads into the first question.
TEST_F(OffersInTheScene, TheTopBarsQuizButtonOpensTheQuiz) {
    Launch();
    // The quiz is opened from Idle, so a country has to be chosen first.
    ApproveSome();
    Step(4 * 3);
    ASSERT_EQ(states->CurrentState(), "Idle");
    auto quizzes = SystemHandlerExtension::GetEntitiesOfType<FlagQuizOffer>(*systems);
    ASSERT_EQ(quizzes.size(), 1u);
    FlagQuizOffer* quiz = quizzes.front();
    Engine::UITestDriver driver(*runtime);
    ASSERT_TRUE(driver.Active("UI/Content/Top/TopPanel/Quiz"));
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    // The click travels through the pointer path, so it fails if another element covers the
    // button, which a direct Press would not notice.
    ASSERT_TRUE(driver.Click("UI/Content/Top/TopPanel/Quiz")) << "the press did not reach the quiz button";
    // One second, enough for the queue to take its next look and show the quiz.
    Step(4);
    EXPECT_EQ(queue->CurrentOffer(), quiz);
    ASSERT_NE(quiz->PopUp(), nullptr);
    EXPECT_TRUE(quiz->PopUp()->gameObject()->ActiveInHierarchy());
    auto* popUp = quiz->PopUp()->gameObject();
    ASSERT_NE(popUp->FindChild("Window"), nullptr);
    EXPECT_TRUE(popUp->FindChild("Window")->FindChild("Start")->ActiveSelf());
    EXPECT_FALSE(popUp->FindChild("Window")->FindChild("Quiz")->ActiveSelf());
    // Opening the window costs no attempt. The count rises to 1 only when play is pressed, and the
    // Quiz part then becomes active.
    EXPECT_EQ(quiz->AttemptsDoneToday(), 0);
    auto* play = dynamic_cast<FlagQuizPopUp*>(quiz->PopUp())->PlayButton();
    ASSERT_NE(play, nullptr);
    play->Press();
    Step(4);
    EXPECT_EQ(quiz->AttemptsDoneToday(), 1);
    EXPECT_TRUE(popUp->FindChild("Window")->FindChild("Quiz")->ActiveSelf());
    EXPECT_EQ(quiz->TotalQuestions(), 5);
}

// The nuke's unlock in the shipped scene: once the game is in Idle the reward list pays its
// ticket, its get button starts the Nuke tutorial, which grants one more and points at the
// nuke button until it is pressed.
TEST_F(OffersInTheScene, TheNukesUnlockLeadsThroughItsRewardToTheNukeTutorial) {
    withRewardTutorials = true;
    Launch();
    Engine::UITestDriver driver(*runtime);
    // The approval through the panel's button, which closes the panel.
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
    for (const auto& c : countries->Countries())
        if (c->Regions().size() >= 3 && !countries->Exceptor().IsBlacklisted(*c)) {
            // Only selects the country. The approval is left to the panel's own button, unlike in
            // ApproveSome, so the panel closes as it does for a player.
            player->SelectCountryByKey(c->Key());
            break;
        }
    // One second for the panel to react to the selection before its button is clicked.
    Step(4);
    ASSERT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    Step(4 * 3);
    ASSERT_EQ(states->CurrentState(), "Idle");
    auto* host = runtime->Find("TutorialNuke", true);
    ASSERT_NE(host, nullptr);
    // The tutorial lives in an entity system of its own on this object, so it is searched there
    // and not through the scene's systems.
    auto found = host->GetComponent<EntitySystem>()->GetEntitiesOfType<TutorialSystem>();
    ASSERT_EQ(found.size(), 1u);
    TutorialSystem* nukeTutorial = found.front();
    auto triggers = SystemHandlerExtension::GetEntitiesOfType<NukeTutorialTrigger>(*systems);
    ASSERT_EQ(triggers.size(), 1u);
    ASSERT_EQ(SystemHandlerExtension::GetEntitiesOfType<BoosterTutorialTrigger>(*systems).size(), 1u);
    auto* wallet = TQ::Gameplay::Currency::Wallet::Instance();
    // Asks the wallet anew each time, so the later checks compare live balances with the one kept
    // in before.
    auto tickets = [&] { return wallet->Get(TQ::Gameplay::Currency::ResourceType::Advertise_skip).Value().Number(); };
    const float before = tickets();

    auto* bus = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::GameplayEventTracker>(*systems);
    ASSERT_NE(bus, nullptr);
    // Three fights are reported straight to the event tracker, so no battle has to be played. The
    // trigger asks for its reward at once, before another frame runs.
    for (int i = 0; i < 3; ++i) bus->OnEventTriggered.Invoke("player_fight", nullptr);
    EXPECT_TRUE(triggers[0]->Requested());
    Step(4 * 2);
    auto* ui = systems->GetSystemOfType<TQ::UI::UIService>();
    auto* list = ui ? ui->GetElementByType<TQ::UI::RewardListPanel>() : nullptr;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->gameObject()->ActiveSelf()) << "the nuke's reward did not show";
    // The ticket is paid when the list shows, before the get button is pressed. The tutorial
    // itself waits for that press.
    EXPECT_FLOAT_EQ(tickets(), before + 1);
    EXPECT_FALSE(nukeTutorial->TutorialStarted());
    Engine::GameObject* get = list->gameObject()->FindChild("Window")->FindChild("Get");
    // Brings the rectangles up to date. The raycast below uses screen positions, which would
    // otherwise come from an older layout.
    Engine::Canvas::LayoutAll();
    // Serves only the failure message: it names the element that lies over the button's centre, or
    // nothing.
    auto* top = Engine::UIEventSystem::Instance().Raycast(Engine::RectTransform::Of(get)->ScreenCenter());
    ASSERT_TRUE(driver.Click(get)) << (top ? top->gameObject()->Name() : std::string("nothing")) << " is over the get button";
    Step(2);
    ASSERT_TRUE(nukeTutorial->Running());
    // Steps count from 0. The first one grants a ticket and is already over, so the tutorial
    // stands at the step that points to the nuke button.
    EXPECT_EQ(nukeTutorial->CurrentTutorial(), 1) << "the ticket step ends on its second frame";
    // One ticket came from the reward list and one from the tutorial's first step.
    EXPECT_FLOAT_EQ(tickets(), before + 2);
    EXPECT_EQ(driver.Text("UI/Content/TutorialPanel/Upper/Text"), "Your nuke is ready! Tap it and strike an enemy region.");
    ASSERT_TRUE(driver.Active("UI/Content/MainPanel/Safe/RightBar/Nuke"));
    // The hand has just been placed, so the layout is refreshed before the two centres are
    // measured. They may lie up to 4 units apart.
    Engine::Canvas::LayoutAll();
    const glm::vec2 hand = Engine::RectTransform::Of(runtime->Find("UI/Content/TutorialPanel/Hand", true))->ScreenCenter();
    const glm::vec2 nuke = Engine::RectTransform::Of(runtime->Find("UI/Content/MainPanel/Safe/RightBar/Nuke", true))->ScreenCenter();
    EXPECT_LE(glm::distance(hand, nuke), 4.0f);
    ASSERT_TRUE(driver.Click("UI/Content/MainPanel/Safe/RightBar/Nuke"));
    Step(2);
    EXPECT_FALSE(nukeTutorial->Running());
    // The index ends one past the last step, which means the tutorial was completed and not merely
    // stopped midway.
    EXPECT_EQ(nukeTutorial->CurrentTutorial(), nukeTutorial->StepCount());
}

}  // namespace

TEST_F(OffersInTheScene, TheStoresAdRemovalEntryQueuesItsOfferAndTheSkipPacksAreFilledAfterARewardedAd) {
    Launch();
    ApproveSome();
    NoAdsOffer* basic = nullptr;
    // More than one offer of this class can be in the scene, so the basic one is picked by its
    // name.
    for (auto* o : SystemHandlerExtension::GetEntitiesOfType<NoAdsOffer>(*systems))
        if (o->Name() == "NoAdsOffer") basic = o;
    ASSERT_NE(basic, nullptr);
    auto* entry = runtime->Find("UI/Content/StorePanel/Window/NoAdsEntry", true);
    ASSERT_NE(entry, nullptr);
    // The checks below are relative to this length, because other offers may already be waiting.
    // No frame is stepped from here on, so the queue cannot take an entry out between the checks.
    const int before = queue->QueueLength();
    // Raises the click event directly, so the store panel does not have to be open or within reach
    // of the pointer.
    entry->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(queue->QueueLength(), before + 1);

    auto skips = SystemHandlerExtension::GetEntitiesOfType<SkipOffer>(*systems);
    ASSERT_EQ(skips.size(), 1u);
    auto* popUp = dynamic_cast<TQ::UI::SkipOfferPopUp*>(skips[0]->PopUp());
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->Buttons().size(), 3u);
    // Every third paid rewarded ad brings the packs.
    auto* broker = TQ::SDK::RewardADManager::Instance();
    ASSERT_NE(broker, nullptr);
    // The count is written to the preferences and also passed with the event, so both sources
    // agree. At 2 the queue does not grow. At 3 the packs join it, and with the ad removal offer
    // that makes before + 2.
    Engine::Prefs::SetInt(TQ::SDK::RewardADManager::RewardCountKey, 2);
    broker->OnRewardShown.Invoke(2);
    EXPECT_EQ(queue->QueueLength(), before + 1);
    Engine::Prefs::SetInt(TQ::SDK::RewardADManager::RewardCountKey, 3);
    broker->OnRewardShown.Invoke(3);
    EXPECT_EQ(queue->QueueLength(), before + 2);
    // The packs were requested but never shown, as no frame has run since, so their reward rows
    // must already be filled at the request.
    for (auto* button : popUp->Buttons()) {
        auto* rows = button->FindChild("Rewards");
        ASSERT_NE(rows, nullptr);
        EXPECT_FALSE(rows->Children().empty()) << button->Name() << " shows no reward row";
    }
}

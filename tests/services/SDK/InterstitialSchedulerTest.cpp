// The interstitial scheduler and its pre-interstitial pop-up over the Vostrand orchestrator,
// the local mediation and the publisher ads manager; attribution tags from the local
// attribution's conversion data, the install time on a manual clock.
#include "services/Vostrand/VostrandAdsFixture.h"

#include <chrono>

#include "engine/prefs/Prefs.h"
#include "framework/Economy/Base/IQueueTracker.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateGraph.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "screens/Rewards/InterstitialPopUp.h"
#include "services/Ads/RewardADManager.h"
#include "services/Attribution/GameProductionAttributesManager.h"
#include "services/InApps/PurchaseManager.h"
#include "services/SDK/ADSInterstitialManager.h"
#include "services/SDK/AdRemoval.h"
#include "services/SDK/InterstitialPopUpView.h"

using namespace VostrandTest;
using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::SDK::ADSInterstitialManager;
using TQ::SDK::InterstitialPopUpView;

namespace {

// Fixed start of the manual clock. Install times are counted back from it, so the age of an
// install in a case doesn't depend on when the tests run.
const Engine::TimePoint Now = *Engine::ParseIso8601("2026-06-10T12:00:00Z");

// A queue whose length the tests write directly. Setting length doesn't raise changed, so a reader
// learns the new value by asking QueueLength again.
class OfferQueue : public Engine::Object, public IEntityComponent, public TQ::Gameplay::Base::IQueueTracker {
public:
    int QueueLength() const override { return length; }
    std::string QueueName() const override { return "OfferSystem"; }
    Engine::Event<int>& OnQueueChanged() override { return changed; }
    int length = 0;
    Engine::Event<int> changed;
};

// Call order for a case: Tags before Start, so that the scheduler starts with the campaign in
// place, and Build before Start, because Start dereferences host. Play and Fights then drive the
// scheduler, and requests counts what it asked for.
class Scheduler : public VostrandAdsFixture {
protected:
    void SetUp() override {
        VostrandAdsFixture::SetUp();
        clock = std::make_shared<Engine::ManualClock>(Now);
        Engine::Clock::Set(clock);
        // The count lives in the prefs, outside the fixture, so a value left by an earlier test
        // would shift the expected numbers.
        Engine::Prefs::DeleteKey(ADSInterstitialManager::ShownCountKey);
    }
    void TearDown() override {
        // The scheduler and the view go while the fixture's runtime and ads still exist; the
        // ownership and the clock are process-wide and would otherwise reach the next test.
        scheduler.reset();
        view.reset();
        VostrandAdsFixture::TearDown();
        attribution.reset();
        TQ::SDK::AdRemoval::SetOwnership({});
        Engine::Clock::Set(nullptr);
    }

    // Campaign tags ("IntOn3day_IntCD75"), the install this many hours ago.
    void Tags(const std::string& campaign, double installHoursAgo = 1) {
        attribution = std::make_unique<TQ::SDK::GameProductionAttributesManager>();
        // Hours become whole microseconds before the subtraction. With 2.9 * 24 = 69.6 hours the
        // install falls on 2026-06-07 at about 14:24 UTC, just inside three days of Now; 74.4
        // hours gives about 09:36, just outside.
        auto install = Now - std::chrono::microseconds(static_cast<long long>(installHoursAgo * 3600e6));
        nlohmann::json data = {{"campaign", campaign}, {"install_time", Engine::ToIso8601(install)}};
        attribution->onConversionDataSuccess(data.dump());
    }

    // The game scene's hosts: game states (starting in `state`), the bus and its statistics,
    // income, the broker, an offer queue; the scheduler and the view join when asked.
    void Build(const std::string& state = "Idle") {
        // A fatal assertion leaves this helper, not the test that called it. If it fails, the
        // pointers below stay null. The name is looked up here in the base fixture, so PopUp's own
        // Open is not what runs.
        ASSERT_NE(Open(), nullptr);
        handler = runtime->CreateObject("SystemHandler")->AddComponent<SystemHandler>();
        host = runtime->CreateObject("Controllers")->AddComponent<EntitySystem>();
        host->SetAllowDuplication(true);  // a scheduler per case
        states = host->AddEntityComponent(std::make_shared<TQ::GameStates::GameStateHandler>());
        auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
        graph->SetCurrent(&graph->AddNode(state));
        states->SetStateGraph(graph);
        statistics = host->AddEntityComponent(std::make_shared<TQ::Gameplay::GlobalEventStatistics>());
        broker = host->AddEntityComponent(std::make_shared<TQ::SDK::RewardADManager>());
        queue = host->AddEntityComponent(std::make_shared<OfferQueue>());
        handler->AddSystem(host->gameObject());
        host->Initialize(*handler);
        // The bus and the income are found, not started (they need the player's country).
        bus = host->AddEntityComponent(std::make_shared<TQ::Gameplay::Controllers::GameplayEventTracker>());
        income = host->AddEntityComponent(std::make_shared<TQ::Gameplay::Controllers::IncomeHandler>());
        Seconds(1);  // the ads load
    }
    void Fights(int n) {
        // The statistics hear the bus first.
        for (int i = 0; i < n; ++i) {
            // Both calls are needed: the first puts the fight into the statistics, the second
            // tells the listeners on the bus. In this order a listener that reads the fight count
            // finds the current fight already in it.
            statistics->EventTriggered("player_fight", nullptr);
            bus->OnEventTriggered.Invoke("player_fight", nullptr);
        }
    }
    // The counter is hooked up before Initialize, so a request raised during the start would be
    // counted too. requests is not cleared here and adds up over several starts in one test.
    ADSInterstitialManager& Start(int startFights = 1, int showPeriod = 3) {
        scheduler = std::make_shared<ADSInterstitialManager>();
        scheduler->Configure(startFights, showPeriod, {"Idle"});
        scheduler->OnInterstitialRequested += [this] { ++requests; };
        scheduler->Initialize(*host);
        host->AddEntityComponent(scheduler);  // the pop-up view finds it there
        return *scheduler;
    }
    // Play time in steps of at most a second, the scheduler ticked by hand.
    void Play(double seconds) {
        // The last step takes the remainder: Play(2.5) updates with 1, 1 and 0.5. Neither the
        // clock nor the runtime's frames move, so no ad loads or closes during Play; that takes
        // Seconds or Frames.
        for (; seconds > 0; seconds -= 1) scheduler->Update(static_cast<float>(std::min(1.0, seconds)), *host);
    }

    std::shared_ptr<Engine::ManualClock> clock;
    std::unique_ptr<TQ::SDK::GameProductionAttributesManager> attribution;
    // The raw pointers from here to queue are borrowed from the runtime and its host. They dangle
    // once the runtime is reset, until the next Build fills them again.
    SystemHandler* handler = nullptr;
    EntitySystem* host = nullptr;
    TQ::GameStates::GameStateHandler* states = nullptr;
    TQ::Gameplay::GlobalEventStatistics* statistics = nullptr;
    TQ::Gameplay::Controllers::GameplayEventTracker* bus = nullptr;
    TQ::Gameplay::Controllers::IncomeHandler* income = nullptr;
    TQ::SDK::RewardADManager* broker = nullptr;
    OfferQueue* queue = nullptr;
    std::shared_ptr<ADSInterstitialManager> scheduler;
    std::shared_ptr<InterstitialPopUpView> view;
    int requests = 0;
};

}  // namespace

TEST_F(Scheduler, TagsSetTheStartAndTheCooldown) {
    struct Case {
        std::string campaign;
        double installHoursAgo;
        // The case starts with 3 configured, so 3 means that the campaign left it alone.
        // InterHardcore and IntOn10min lower it to 0, IntOnTutor to 1.
        int startFights;
        // timer is the first wait and cooldown the one after it. They differ for IntOn10min, 600
        // against 180. An IntCD tag sets both, and the last readable one wins: IntCD90_IntCD45
        // gives 45, while IntCDfoo is logged and skipped, so IntCD75 after it still counts.
        float timer, cooldown;
        // True while the install is younger than the days in the tag: 2.9 days against 3 blocks
        // and 3.1 doesn't; 23 hours against 1 day blocks.
        bool blocked;
    } cases[] = {
        {"none", 1, 3, 180, 180, false},
        {"InterHardcore", 1, 0, 180, 180, false},
        {"IntOnTutor", 1, 1, 180, 180, false},
        {"IntOn10min", 1, 0, 600, 180, false},
        {"IntOn3day", 2.9 * 24, 3, 180, 180, true},
        {"IntOn3day", 3.1 * 24, 3, 180, 180, false},
        {"IntOn1day_IntCD30", 23, 3, 30, 30, true},
        {"IntCD90_IntCD45", 1, 3, 45, 45, false},
        {"IntCD75", 1, 3, 75, 75, false},
        {"IntCDfoo_IntCD75", 1, 3, 75, 75, false},
    };
    Build();
    for (const auto& c : cases) {
        Tags(c.campaign, c.installHoursAgo);
        // Every case adds one more scheduler to the same host, which Build allows by permitting
        // duplicates.
        auto& s = Start(3);
        EXPECT_EQ(s.StartFights(), c.startFights) << c.campaign;
        EXPECT_FLOAT_EQ(s.Timer(), c.timer) << c.campaign;
        EXPECT_FLOAT_EQ(s.Cooldown(), c.cooldown) << c.campaign;
        EXPECT_EQ(s.Blocked(), c.blocked) << c.campaign << " " << c.installHoursAgo;
    }
    EXPECT_TRUE(capture.Contains("Failed to parse tag param: IntCDfoo"));
}

TEST_F(Scheduler, TheFirstIsDueAfterTenMinutesOfWhiteListedPlay) {
    Tags("IntOn10min");
    Build();
    // The default of one start fight doesn't hold this case back, since the tag lowers it to 0.
    Start();
    Play(599);
    EXPECT_EQ(requests, 0);
    // After 599 seconds one of the 600 is left. This second brings the timer to 0 and raises the
    // request, and the timer restarts from the cooldown of 180, not from the first wait of 600.
    Play(1);
    EXPECT_EQ(requests, 1);
    EXPECT_FLOAT_EQ(scheduler->Timer(), 180);
}

TEST_F(Scheduler, OutsideTheWhiteListTheTimerStands) {
    Tags("IntOn10min");
    // Start white-lists Idle alone, so in Menu even 700 seconds, more than the whole first wait,
    // take nothing off the timer.
    Build("Menu");
    Start();
    Play(700);
    EXPECT_EQ(requests, 0);
    EXPECT_FLOAT_EQ(scheduler->Timer(), 600);
    EXPECT_FALSE(scheduler->InWhiteListState());
}

TEST_F(Scheduler, TheDayBlockStopsTheTimerButNotAfterFightInterstitials) {
    Tags("IntOn3day", 2.9 * 24);
    Build();
    Start(1, 3);
    Play(1000);
    EXPECT_EQ(requests, 0);
    EXPECT_FLOAT_EQ(scheduler->Timer(), 180);
    // The block holds back the timer alone: three fights, one show period, still bring a request.
    Fights(3);
    EXPECT_EQ(requests, 1);
}

TEST_F(Scheduler, AfterFightInterstitialsComeEveryShowPeriod) {
    Build();
    // These four fights are counted before the scheduler exists, and it plans from the count it
    // finds: 4 + 3 = 7. Two more fights reach 6 and ask for nothing; the seventh asks and moves
    // the plan to 7 + 3 = 10. No play time passes, so the timer has no part in it.
    Fights(4);
    Start(1, 3);
    EXPECT_EQ(scheduler->NextAdvertiseFight(), 7);
    Fights(2);
    EXPECT_EQ(requests, 0);
    Fights(1);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(scheduler->NextAdvertiseFight(), 10);
}

TEST_F(Scheduler, ADueRequestWaitsForALoadedInterstitialAndANetwork) {
    // The hosts are built by hand because Build ends with a second of frames in which the ads
    // load, and this case needs the time before that.
    ASSERT_NE(Open(), nullptr);
    Tags("IntCD30");
    // The hosts before the ads load.
    handler = runtime->CreateObject("SystemHandler")->AddComponent<SystemHandler>();
    host = runtime->CreateObject("Controllers")->AddComponent<EntitySystem>();
    states = host->AddEntityComponent(std::make_shared<TQ::GameStates::GameStateHandler>());
    auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
    graph->SetCurrent(&graph->AddNode("Idle"));
    states->SetStateGraph(graph);
    statistics = host->AddEntityComponent(std::make_shared<TQ::Gameplay::GlobalEventStatistics>());
    handler->AddSystem(host->gameObject());
    host->Initialize(*handler);
    Start(0);
    // One second past the 30 of the tag. The runtime stands still meanwhile, so the interstitial
    // can't finish loading.
    Play(31);
    EXPECT_EQ(requests, 0);
    EXPECT_LE(scheduler->Timer(), 0) << "tried again every frame";
    Seconds(1);  // loaded
    // Now the ad is there but the network isn't. The failed try must leave the timer due: a
    // restarted cooldown would keep the single frame after the network returns from raising the
    // request.
    runtime->Platform().SetNetworkReachable(false);
    scheduler->Update(1.0f / 60, *host);
    EXPECT_EQ(requests, 0);
    runtime->Platform().SetNetworkReachable(true);
    scheduler->Update(1.0f / 60, *host);
    EXPECT_EQ(requests, 1);
}

TEST_F(Scheduler, APaidRewardedAdRestartsTheCooldown) {
    Tags("IntCD45");
    Build();
    Start(0);
    Play(40);
    EXPECT_FLOAT_EQ(scheduler->Timer(), 5);
    // 45 - 40 leaves 5 seconds; the rewarded ad puts the timer back to the full 45, so the two
    // kinds of ad don't follow each other closely.
    broker->OnRewardShown(1);
    EXPECT_FLOAT_EQ(scheduler->Timer(), 45);
}

TEST_F(Scheduler, TheCountRisesOnlyWhenAnInterstitialIsDisplayed) {
    Build();
    Start(0);
    std::vector<int> shown;
    scheduler->OnInterstitialShown += [&](int n) { shown.push_back(n); };
    // Called directly, without waiting for the timer. The listener gets the count after it was
    // raised, so the first display reports 1.
    scheduler->ShowInterstitial();
    EXPECT_TRUE(scheduler->Showing() == false) << "displayed at once: the request's OnDisplay ran";
    EXPECT_EQ(ADSInterstitialManager::ShownCount(), 1);
    EXPECT_EQ(shown, std::vector<int>{1});
    Seconds(1);
    ASSERT_TRUE(PressClose());
    Frames(2);
    // The next one is refused (no cooldown record, but not loaded again yet).
    scheduler->ShowInterstitial();
    // Showing has to fall back to false on a refusal too, and the count must not move, because
    // nothing was displayed.
    EXPECT_FALSE(scheduler->Showing()) << "a refused request closes";
    EXPECT_EQ(ADSInterstitialManager::ShownCount(), 1);
}

TEST_F(Scheduler, CheatModeAndTheAdRemovalShowNothing) {
    Tags("IntCD30");
    Build();
    Start(0);
    scheduler->SetCheatMode(true);
    // The 30 seconds run out exactly here. In cheat mode the request counts as done: no event is
    // raised, yet the cooldown restarts at 30.
    Play(30);
    EXPECT_EQ(requests, 0);
    EXPECT_FLOAT_EQ(scheduler->Timer(), 30) << "a cheat request succeeds silently";
    scheduler->SetCheatMode(false);
    TQ::SDK::AdRemoval::SetOwnership([] { return true; });
    // Owned ad removal differs from cheat mode: the timer runs out at 30 and stays due, so the
    // first second after the ownership is taken away brings the request at once.
    Play(31);
    EXPECT_EQ(requests, 0);
    EXPECT_LE(scheduler->Timer(), 0);
    TQ::SDK::AdRemoval::SetOwnership({});
    Play(1);
    EXPECT_EQ(requests, 1);
}

class PopUp : public Scheduler {
protected:
    // The order matters: the scheduler has to be on the host before the view's Initialize looks
    // for it, and the balance is read last, so that any later difference is the reward. An income
    // of 2 times the configured 30 makes that reward 60.
    void Open(float showTime = 5) {
        Tags("IntCD30");
        Build();
        income->SetIncome(BigNumber(2.0f));
        Start(0);
        auto* object = runtime->Instantiate("UI/Panels/InterstitialPopUp");
        ASSERT_NE(object, nullptr);
        popUp = object->GetComponent<TQ::UI::InterstitialPopUp>();
        view = std::make_shared<InterstitialPopUpView>();
        view->Configure(ResourceType::Soft, 30, showTime, "tq.noads");
        view->SetPopUp(popUp);
        view->Initialize(*host);
        wallet = Wallet::Instance();
        ASSERT_NE(wallet, nullptr);
        before = wallet->Get(ResourceType::Soft).Value();
    }
    void Tick(double seconds) {
        for (; seconds > 1e-6; seconds -= 0.25) {
            // The view is updated ahead of the scheduler, so what the scheduler does in one step
            // reaches the view's own Update a step later. That is why the tests tick a little past
            // the 30 seconds. Steps of 0.25 are exact in binary, so no rounding error builds up.
            view->Update(0.25f, *host);
            scheduler->Update(0.25f, *host);
        }
    }
    TQ::UI::InterstitialPopUp* popUp = nullptr;
    Wallet* wallet = nullptr;
    BigNumber before;
};

TEST_F(PopUp, CountsDownThenShowsTheInterstitialAndPaysThirtyTimesTheIncome) {
    Open();
    queue->length = 1;
    Tick(30.25);  // due
    ASSERT_TRUE(view->Requested());
    Tick(3);
    EXPECT_FALSE(view->Shown()) << "an offer is queued";
    // Nothing announces the change, so the view has to look at the queue again by itself; one
    // second is enough for that.
    queue->length = 0;
    Tick(1);
    ASSERT_TRUE(view->Shown());
    EXPECT_TRUE(popUp->gameObject()->ActiveSelf());
    // The pop-up appeared somewhere within the last second, so now roughly 2.5 to 3.5 of its 5
    // seconds have passed. That puts the progress between about 0.5 and 0.7, well inside the
    // bounds below, and the next 3 seconds finish the countdown.
    Tick(2.5);
    EXPECT_NEAR(view->Progress(), 1 - view->Timer() / 5, 1e-6);
    EXPECT_GT(view->Progress(), 0.3f);
    EXPECT_LT(view->Progress(), 0.8f);
    EXPECT_EQ(ADSInterstitialManager::ShownCount(), 0);
    Tick(3);
    EXPECT_FALSE(view->Shown());
    EXPECT_EQ(ADSInterstitialManager::ShownCount(), 1);
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value(), before + BigNumber(60.0f));
}

TEST_F(PopUp, TheRewardIsPaidAlsoWhenNoAdCouldBeShown) {
    Open();
    Tick(32.5);  // due at 30, seen at the next check
    ASSERT_TRUE(view->Shown());
    // Switched off after the pop-up has opened, so the countdown still ends in a request, but one
    // that closes without a display. The player was promised the reward and gets the 60 anyway.
    ads->UseInterstitial = false;
    Tick(6);
    EXPECT_FALSE(view->Shown());
    EXPECT_EQ(ADSInterstitialManager::ShownCount(), 0);
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value(), before + BigNumber(60.0f));
}

TEST_F(PopUp, ARewardedAdDuringTheCountdownDropsTheInterstitial) {
    Open();
    Tick(32.5);  // due at 30, seen at the next check
    ASSERT_TRUE(view->Shown());
    broker->OnRewardShown(1);
    EXPECT_FALSE(view->Shown());
    // Longer than the 5 second countdown, to prove that the dropped pop-up neither shows an ad nor
    // pays later.
    Tick(6);
    EXPECT_EQ(ADSInterstitialManager::ShownCount(), 0);
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value(), before);
}

TEST_F(PopUp, OnlyItsOwnProductsResultEndsIt) {
    // Another product's result leaves the countdown running. Buying the pop-up's own product
    // closes it without an ad or a payment. A failed purchase of that product ends the countdown
    // at once, shows the interstitial and pays.
    struct Case {
        std::string sku;
        bool success;
        bool stillShown;
        int interstitials;
        bool paid;
    } cases[] = {
        {"tq.soft_pack_1", true, true, 0, false},
        {"tq.noads", true, false, 0, false},
        {"tq.noads", false, false, 1, true},
    };
    for (const auto& c : cases) {
        // SetUp clears the count once per test, but each case here expects to start from zero.
        Engine::Prefs::DeleteKey(ADSInterstitialManager::ShownCountKey);
        Open();
        Tick(32.5);
        ASSERT_TRUE(view->Shown()) << c.sku;
        Vostrand::InApps::PurchaseManager::e_onPurchaseResult(c.sku, c.success);
        EXPECT_EQ(view->Shown(), c.stillShown) << c.sku << c.success;
        EXPECT_EQ(ADSInterstitialManager::ShownCount(), c.interstitials) << c.sku << c.success;
        EXPECT_EQ(wallet->Get(ResourceType::Soft).Value() != before, c.paid) << c.sku << c.success;
        // Open builds a whole new game for the next case, so the old one is taken down first: the
        // view and the scheduler before the runtime they work on, and the driver before the
        // runtime it was built over. A view left alive could hear the next case's purchase result.
        view.reset();
        scheduler.reset();
        driver.reset();
        runtime.reset();
        manager.reset();
        mediation.reset();
    }
}

TEST_F(PopUp, WithTheAdRemovalOwnedNothingIsRequested) {
    TQ::SDK::AdRemoval::SetOwnership([] { return true; });
    Open();
    // More than six cooldowns of 30 seconds, so a request that was merely late would show up.
    // TearDown clears the ownership again.
    Tick(200);
    EXPECT_FALSE(view->Requested());
    EXPECT_FALSE(view->Shown());
}

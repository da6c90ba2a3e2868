// The rewarded-ad broker over the shipped ad orchestrator and the local mediation: tickets
// against the skip price, ads behind the loading panel, the "rewardADS" count, cheat mode,
// and every reward going to the request that asked for it.
#include "services/Vostrand/VostrandAdsFixture.h"

#include "engine/prefs/Prefs.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "gameplay/Services/ScreensServices.h"
#include "services/Ads/RewardADManager.h"

using namespace VostrandTest;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::SDK::RewardADManager;
using Log = std::vector<std::string>;

namespace {

// Grants "<name> effect" into the log when its request's reward runs.
class Requester : public Engine::Object, public IEntityComponent, public TQ::SDK::IRewardADRequestable {
public:
    Requester(std::string name, Log& log) : name(std::move(name)), log(log) {}
    RewardADRequestEvent& OnRewardADRequest() override { return _request; }
    void Ask() {
        auto request = std::make_shared<AdRequest>(name);
        request->OnReward += [this] { log.push_back(name + " effect"); };
        _request(request);
    }
    std::string name;
    Log& log;

private:
    RewardADRequestEvent _request;
};

// The two panels of the broker, recording what it asks of them.
class SkipPanel : public TQ::Gameplay::Services::IADSkipPanel {
public:
    explicit SkipPanel(Log& log) : log(log) {}
    void Initialize(std::function<void()> ticket, std::function<void()> ad) override {
        useTicket = std::move(ticket);
        watchAd = std::move(ad);
    }
    void Show() override { log.push_back("skip shown"); }
    void Hide() override { log.push_back("skip hidden"); }
    Log& log;
    std::function<void()> useTicket, watchAd;
};
class LoadingPanel : public TQ::Gameplay::Services::IRewardLoadingPanel {
public:
    explicit LoadingPanel(Log& log) : log(log) {}
    void Show() override { log.push_back("loading shown"); }
    void Hide() override { log.push_back("loading hidden"); }
    Log& log;
};

class Broker : public VostrandAdsFixture {
protected:
    void SetUp() override {
        VostrandAdsFixture::SetUp();
        Engine::Prefs::DeleteKey(RewardADManager::RewardCountKey);
        ASSERT_NE(Open(), nullptr);
        handler = runtime->CreateObject("SystemHandler")->AddComponent<SystemHandler>();
        Engine::GameObject* object = runtime->CreateObject("Controllers");
        host = object->AddComponent<EntitySystem>();
        host->SetAllowDuplication(true);  // two requesters of one class
        handler->AddSystem(object);
        first = std::make_shared<Requester>("army_boost", log);
        second = std::make_shared<Requester>("unit_upgrade", log);
        host->AddEntityComponent(first);
        host->AddEntityComponent(second);
        broker = std::make_shared<RewardADManager>();
        host->AddEntityComponent(broker);
        broker->SetPanels(&loading, &skip);
        host->Initialize(*handler);
        broker->OnRewardShown += [this](int count) { log.push_back("shown " + std::to_string(count)); };
        wallet = Wallet::Instance();
        ASSERT_NE(wallet, nullptr);
        if (loadFirst) Seconds(1);  // the mediation loads its ads
    }
    void TearDown() override {
        Engine::Prefs::DeleteKey(RewardADManager::RewardCountKey);
        VostrandAdsFixture::TearDown();
    }
    bool AdShowing() const {
        for (const auto& ad : service.Ads())
            if (ad->IsShowing()) return true;
        return false;
    }
    // The watched ad ends on the player's close; the next one loads.
    void CloseAndReload() {
        ASSERT_TRUE(PressClose());
        Seconds(1);
    }
    double Tickets() const { return wallet->Get(ResourceType::Advertise_skip).Value().Number(); }

    bool loadFirst = true;
    Log log;
    LoadingPanel loading{log};
    SkipPanel skip{log};
    SystemHandler* handler = nullptr;
    EntitySystem* host = nullptr;
    std::shared_ptr<Requester> first, second;
    std::shared_ptr<RewardADManager> broker;
    Wallet* wallet = nullptr;
};

// The same before the mediation has loaded anything.
class BrokerBeforeLoad : public Broker {
protected:
    BrokerBeforeLoad() { loadFirst = false; }
};

}  // namespace

TEST_F(Broker, ATicketPaysWhenTheWalletHoldsTheSkipPriceWithoutAnAdOrACount) {
    EXPECT_EQ(RewardADManager::Instance(), broker.get());
    EXPECT_FLOAT_EQ(broker->SkipPrice().Number(), 1.0f);
    Engine::Prefs::SetInt(RewardADManager::RewardCountKey, 4);
    wallet->Add(ResourceType::Advertise_skip, 1.0f);
    first->Ask();
    EXPECT_EQ(log, (Log{"skip hidden", "army_boost effect"}));
    EXPECT_DOUBLE_EQ(Tickets(), 0);
    EXPECT_EQ(RewardADManager::RewardCount(), 4);
    EXPECT_FALSE(AdShowing());
    EXPECT_EQ(broker->CurrentRequest(), nullptr);
}

TEST_F(Broker, FewerTicketsThanThePriceShowAnAdAndItsRewardCountsAfterTheEffect) {
    Engine::Prefs::SetInt(RewardADManager::RewardCountKey, 4);
    first->Ask();
    EXPECT_EQ(log, (Log{"skip hidden", "loading shown"}));
    EXPECT_TRUE(AdShowing());
    EXPECT_EQ(ads->CurrentRequest()->PlacementName, "army_boost");
    EXPECT_NE(ads->CurrentRequest(), broker->CurrentRequest()) << "the orchestrator gets a request of the broker's own";
    Seconds(6);
    EXPECT_EQ(log, (Log{"skip hidden", "loading shown", "army_boost effect", "loading hidden", "shown 5", "loading hidden"}));
    EXPECT_EQ(RewardADManager::RewardCount(), 5);
    EXPECT_EQ(Engine::Prefs::GetInt("rewardADS"), 5);
}

TEST_F(Broker, ACanceledOrMissingAdHidesTheLoadingPanelAndPaysNothing) {
    first->Ask();
    Seconds(1);
    ASSERT_TRUE(PressClose());
    Frames(1);
    EXPECT_EQ(log, (Log{"skip hidden", "loading shown", "loading hidden", "loading hidden"}));
    log.clear();
    second->Ask();  // the next ad has not loaded yet
    EXPECT_EQ(log, (Log{"skip hidden", "loading shown", "loading hidden"}));
    Seconds(6);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(RewardADManager::RewardCount(), 0);
}

TEST_F(Broker, CheatModePaysWithoutAnAdAndWithoutACount) {
    broker->SetCheatMode(true);
    first->Ask();
    EXPECT_EQ(log, (Log{"skip hidden", "loading shown", "army_boost effect", "loading hidden"}));
    EXPECT_FALSE(AdShowing());
    EXPECT_EQ(RewardADManager::RewardCount(), 0);
}

TEST_F(Broker, TwoRequestsInARowTheFirstAdsRewardGrantsOnlyTheFirstRequestersEffect) {
    first->Ask();
    // Asked while the first ad plays: no second ad can show, so it closes unrewarded.
    second->Ask();
    EXPECT_EQ(broker->CurrentRequest()->PlacementName, "unit_upgrade");
    Seconds(6);
    Log effects;
    for (const auto& line : log)
        if (line.find("effect") != std::string::npos) effects.push_back(line);
    EXPECT_EQ(effects, Log{"army_boost effect"});
    EXPECT_EQ(RewardADManager::RewardCount(), 1);
    CloseAndReload();

    // Later the second asks again and is paid by its own ad.
    log.clear();
    second->Ask();
    Seconds(6);
    EXPECT_EQ(log, (Log{"skip hidden", "loading shown", "unit_upgrade effect", "loading hidden", "shown 2", "loading hidden"}));
}

TEST_F(BrokerBeforeLoad, TheSkipPanelsButtonsLeadToTheSameTwoBranchesForTheCurrentRequest) {
    ASSERT_TRUE(skip.useTicket && skip.watchAd);
    // Nothing asked yet: the buttons do nothing.
    skip.useTicket();
    skip.watchAd();
    EXPECT_TRUE(log.empty());
    first->Ask();  // no ad loaded: closed, nothing paid; the request stays current
    log.clear();
    // A ticket button without tickets pays nothing.
    skip.useTicket();
    EXPECT_EQ(log, Log{"skip hidden"});
    wallet->Add(ResourceType::Advertise_skip, 3.0f);
    skip.useTicket();
    EXPECT_EQ(log, (Log{"skip hidden", "skip hidden", "army_boost effect"}));
    EXPECT_DOUBLE_EQ(Tickets(), 2);
    EXPECT_EQ(broker->CurrentRequest(), nullptr);
}

TEST_F(Broker, RequestersAreAnsweredThroughEveryHostAndTheStaticCall) {
    Engine::GameObject* object = runtime->CreateObject("More");
    auto* other = object->AddComponent<EntitySystem>();
    handler->AddSystem(object);
    auto third = std::make_shared<Requester>("nuke", log);
    other->AddEntityComponent(third);
    // A second broker in the other host, initialised with it after the first one.
    auto later = std::make_shared<RewardADManager>();
    other->AddEntityComponent(later);
    later->SetPanels(&loading, &skip);
    other->Initialize(*handler);
    EXPECT_EQ(RewardADManager::Instance(), later.get());
    wallet->Add(ResourceType::Advertise_skip, 5.0f);
    third->Ask();
    EXPECT_EQ(std::count(log.begin(), log.end(), "nuke effect"), 1) << "answered by the later broker only";

    log.clear();
    auto direct = std::make_shared<AdRequest>("daily_reward");
    direct->OnReward += [this] { log.push_back("daily effect"); };
    RewardADManager::CallReward(direct);
    EXPECT_EQ(log, (Log{"skip hidden", "daily effect"}));
}

TEST_F(Broker, AnAdThatEndsAfterTheBrokerWentPaysNothing) {
    first->Ask();
    ASSERT_TRUE(AdShowing());
    // The scene goes (a save reset reloads it) while the kept orchestrator's ad plays on.
    broker->Destroy();
    EXPECT_EQ(RewardADManager::Instance(), nullptr);
    Seconds(6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "army_boost effect"), 0);
    EXPECT_EQ(RewardADManager::RewardCount(), 0);
    // Requests raised afterwards reach nobody.
    log.clear();
    wallet->Add(ResourceType::Advertise_skip, 1.0f);
    first->Ask();
    EXPECT_TRUE(log.empty());
}

// The restore-army offer on the economy fixture: the player holds AA, a heavy unit is worth
// 40 power, and each battle is a conquest ending with the attacker's troops as given.
#include "gameplay/EconomyFixture.h"

#include "engine/net/Http.h"
#include "engine/scene/Template.h"
#include "engine/services/Mediation.h"
#include "engine/ui/Label.h"
#include "meta/Offers/OfferSystem.h"
#include "meta/Offers/RestoreArmyByAdOffer.h"
#include "screens/Offers/OfferPopUp.h"
#include "services/Ads/AdsWork.h"
#include "services/Ads/RewardADManager.h"
#include "services/Mediation/MediationComp.h"
#include "services/Publisher/AdsManager.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Offers::OfferSystem;

// A template with the ad button as approval, the close button as refusal and a label that Income()
// finds by its name.
std::shared_ptr<const Engine::Template> ArmyPopUp() {
    return std::make_shared<Engine::Template>(Engine::Json::parse(R"({"name": "Army", "components": [
        {"$type": "Engine.RectTransform"},
        {"$type": "TQ.UI.ArmyByADOfferPopUp", "approveButton": {"$ref": "Army/Ad"}, "rejectButton": {"$ref": "Army/Close"},
         "_incomeText": {"$ref": "Army/Income"}}],
      "children": [
        {"name": "Ad", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Close", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Income", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]}]})"));
}

// SetUp() launches the scene, so each test begins with a ready offer. Battles are not simulated:
// Battle() sets the troops and raises the end event itself.
class RestoreArmy : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The fixture planet lives with the gameplay tests.
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
        Launch();
    }
    void Launch() {
        afterEconomy = [this] {
            // The heavy unit is added to a copy of the army table, and the planet receives the new
            // table before the offer joins. With 40 power per unit, losses are easy to work out.
            UnitLoader tables = EconomyTables();
            auto armies = tables.ArmyData();
            armies.push_back(MakeTyped<GenerationArmyData>("GenerationArmyData", {{"_key", "heavy"}, {"_maxLevel", 10}, {"_power", Prog(0, 40, 1)}}));
            planet->Units() = UnitLoader(armies, tables.BuildingData());
            OfferTest::AddIdleStates(*host);
            queue = OfferTest::AddQueue(*host, *runtime, runtime->Find("UI"));
            auto o = std::make_shared<RestoreArmyByAdOffer>();
            offer = o.get();
            offer->SetPopUpTemplate(ArmyPopUp());
            host->AddEntityComponent(o);
        };
        BuildEconomy();
        // The player gets AA once the economy exists. The regions are fetched again on every
        // launch, so no handle from an earlier scene remains in use.
        Approve("AA");
        attacker = Region("AA-1");
        defender = Region("AA-2");
    }

    // A conquest in which the attacker's heavy troops went from `start` to `end` units.
    void Battle(float start, float end, float otherStart = 4, float otherEnd = 4) {
        // Two elements of the same type are used so that a loss and a gain can be told apart by
        // index. By default the second one goes from 4 to 4 and loses nothing.
        attacker->AddMetaData(RegionMetaData::Army, Troops({{"heavy", start, 1}, {"heavy", otherStart, 1}}), false);
        // The battle data must be taken while the region still has its starting troops. Taken
        // after the amounts change, it would show no loss.
        RestoreArmyByAdOffer::BattleData battle{TQ::Gameplay::Base::RegionBattleData(attacker)};
        auto troops = RegionTroops::Of(*attacker);
        troops->Data[0].Amount = end;
        troops->Data[1].Amount = otherEnd;
        // The last argument reports a victory of the attacker, which is the player's region here.
        battles->OnBattleEnd.Invoke(attacker, defender, battle, true);
    }
    std::string Income() const {
        return offer->PopUp()->gameObject()->FindChild("Income")->GetComponent<Engine::Label>()->Text();
    }
    // Shows the queued offer and presses one of its buttons.
    void Answer(bool approve) {
        // The queue needs some steps before it shows a waiting offer. The answer must then free
        // the queue at once, without a further step; for an approval this is before the ad has
        // paid.
        Step(5);
        ASSERT_EQ(queue->CurrentOffer(), offer);
        if (approve) offer->PopUp()->ForceApprove();
        else offer->PopUp()->ForceReject();
        EXPECT_EQ(queue->CurrentOffer(), nullptr);
    }

    OfferSystem* queue = nullptr;
    RestoreArmyByAdOffer* offer = nullptr;
    std::shared_ptr<IRegion> attacker;
    std::shared_ptr<IRegion> defender;
};

// Each round has one battle that counts, losing 10 x 40 = 400 power, and one that does not, losing
// 5 x 40 = 200. Of 18 battles 9 count, and each third of those requests the offer.
TEST_F(RestoreArmy, EveryThirdQualifyingConquestRequestsTheOfferWithTheLostPower) {
    std::vector<int> requestedAt;
    for (int battle = 1; battle <= 9; ++battle) {
        Battle(20, 10);  // 10 units of 40 power lost
        // The request is made inside the battle event, so no frame is needed before this check.
        // Refusing the offer empties the queue for the following rounds.
        if (queue->QueueLength() > 0) {
            requestedAt.push_back(battle);
            EXPECT_EQ(Income(), "400<sprite=30>");
            Answer(false);
        }
        Battle(20, 15);  // 200 lost: does not count
    }
    EXPECT_EQ(requestedAt, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(RestoreArmyByAdOffer::FightsCount(), 9);
}

// Battle() always reports a victory, so the event is raised by hand here. The loss of 20 x 40 =
// 800 power would be large enough to count, which leaves the defeat as the reason that the counter
// stays at zero.
TEST_F(RestoreArmy, ABattleThePlayerDidNotWinCountsNothing) {
    auto foreign = Region("BB-1");
    attacker->AddMetaData(RegionMetaData::Army, Troops({{"heavy", 20, 1}}), false);
    RestoreArmyByAdOffer::BattleData battle{TQ::Gameplay::Base::RegionBattleData(attacker)};
    RegionTroops::Of(*attacker)->Data[0].Amount = 0;
    battles->OnBattleEnd.Invoke(attacker, foreign, battle, false);
    EXPECT_EQ(RestoreArmyByAdOffer::FightsCount(), 0);
}

TEST_F(RestoreArmy, TheShareGrowsAfterThreeRefusalsAndAnAcceptedAdRestoresInPlace) {
    struct Round {
        bool approve;
        float share;
    };
    // Refusals 0, 1, 2 give 0.5; the third makes it 0.75; an accepted ad resets it.
    const std::vector<Round> rounds = {{false, 0.5f}, {false, 0.5f}, {false, 0.5f}, {true, 0.75f}, {true, 0.5f}};
    for (const Round& r : rounds) {
        EXPECT_FLOAT_EQ(offer->RestoreProcentage(), r.share);
        // Three counting battles bring up the next offer. Each resets the troops first, so units
        // restored in an earlier round do not carry over.
        for (int i = 0; i < 3; ++i) Battle(20, 10, 4, 6);  // the second element grew
        Answer(r.approve);
        // A refusal sends no ad request, so the checks below apply to accepted rounds alone.
        if (!r.approve) continue;
        ASSERT_FALSE(broker->requests.empty());
        EXPECT_EQ(broker->requests.back()->PlacementName, "restore_army_by_ad_offer");
        broker->requests.back()->OnReward.Invoke();
        auto troops = RegionTroops::Of(*attacker);
        // The share applies to the loss of the last battle, not to the sum of all three: 10 + 10 x
        // 0.75 = 17.5 in the fourth round, then 10 + 10 x 0.5 = 15 in the fifth.
        EXPECT_FLOAT_EQ(troops->Data[0].Amount, 10 + 10 * r.share);
        EXPECT_FLOAT_EQ(troops->Data[1].Amount, 6);  // grown: left alone
        EXPECT_EQ(RestoreArmyByAdOffer::RefusedOffersCount(), 0);
    }
}

// The fourth battle after the refusal makes the two counters differ, 4 and 1, so a mix-up between
// them would show.
TEST_F(RestoreArmy, BothCountersSurviveARestart) {
    for (int i = 0; i < 3; ++i) Battle(20, 10);
    Answer(false);
    Battle(20, 10);
    Restart();
    Launch();
    EXPECT_EQ(RestoreArmyByAdOffer::FightsCount(), 4);
    EXPECT_EQ(RestoreArmyByAdOffer::RefusedOffersCount(), 1);
}

// The same offer paid through the game's rewarded-ad broker, the shipped ad orchestrator and
// the local mediation, whose rewarded ad loads and is watched to the end.
class RestoreArmyThroughAds : public RestoreArmy {
protected:
    void SetUp() override {
        // The base scene comes first, because the ad objects below are created in its runtime and
        // joined to its host.
        RestoreArmy::SetUp();
        mediation = std::make_unique<TQ::SDK::MediationComp>(service);
        // Two of the clocks read the member now, so WatchAd() moves them; the third always returns
        // the same moment.
        TQ::SDK::AdsManager::Clocks clocks{[this] { return now; }, [this] { return now; },
                                           [] { return *Engine::ParseIso8601("2026-06-01T00:00:00Z"); }};
        manager = std::make_unique<TQ::SDK::AdsManager>(*mediation, http, TQ::SDK::ICDData{}, clocks);
        // The settings are put in place before Initialize(), which runs with them.
        manager->m_settings = TQ::SDK::MediationSettings{};
        manager->Initialize();
        // The ad prefab lies in the game's assets, so the root is switched for the load and then
        // put back, as the fixture planet is found under the old one. ORB_ASSETS names the folder;
        // without it, "assets" under the working directory is used.
        const auto fixtures = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::GameObject* ads = runtime->Instantiate("Ads/VostrandAdsWork");
        ASSERT_NE(ads, nullptr);
        ads->GetComponent<LumeGames::LumeAds::AdsWork>()->Start();
        Engine::Assets::SetRoot(fixtures);
        ASSERT_TRUE(ads->GetComponent<LumeGames::LumeAds::AdsWork>()->IsInitialized());
        auto b = std::make_shared<TQ::SDK::RewardADManager>();
        realBroker = b.get();
        host->AddEntityComponent(b);
        realBroker->Initialize(*host);
        // One second is four mediation frames, enough for the rewarded ad to be loaded before a
        // test asks for it.
        WatchAd(1);  // the mediation starts and loads
        ASSERT_TRUE(LumeGames::LumeAds::AdsWork::Manager()->IsRewardLoaded());
    }
    // Users go before what they use: the runtime with its ad objects, then the manager, which was
    // built on the mediation, and then the mediation itself.
    void TearDown() override {
        runtime.reset();
        manager.reset();
        mediation.reset();
        RestoreArmy::TearDown();
    }
    // The mediation's frames: the ad counts down and delivers its answer.
    void WatchAd(double seconds) {
        // Time moves in quarter seconds, so six seconds are 24 frames. In each frame the mediation
        // ticks before the manager, which can then react in the same frame.
        for (double t = 0; t < seconds; t += 0.25) {
            now += 0.25;
            mediation->Tick(now);
            manager->Tick();
        }
    }
    // Returns the first ad on screen, or null when none is showing.
    std::shared_ptr<Engine::MediationAd> Shown() const {
        for (const auto& ad : service.Ads())
            if (ad->IsShowing()) return ad;
        return nullptr;
    }

    // Declared before the mediation that is built on it, so it is destroyed later. The script
    // makes an ad last five seconds.
    Engine::LocalMediation service{[] {
        Engine::MediationScript s;
        s.watchSeconds = 5;
        return s;
    }()};
    Engine::ScriptedHttpClient http;
    std::unique_ptr<TQ::SDK::MediationComp> mediation;
    std::unique_ptr<TQ::SDK::AdsManager> manager;
    double now = 0;
    // Not owned here; the host holds the shared pointer.
    TQ::SDK::RewardADManager* realBroker = nullptr;
};

TEST_F(RestoreArmyThroughAds, AWatchedAdGivesBackTheShareAndResetsTheRefusals) {
    // Three refusals raise the share to 0.75; the accepted ad pays it and brings it back to 0.5.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i) Battle(20, 10);
        Answer(false);
    }
    ASSERT_EQ(RestoreArmyByAdOffer::RefusedOffersCount(), 3);
    EXPECT_FLOAT_EQ(offer->RestoreProcentage(), 0.75f);
    for (int i = 0; i < 3; ++i) Battle(20, 10, 4, 6);
    Answer(true);
    ASSERT_NE(Shown(), nullptr);
    // The offer has already left the queue, but the troops must stay as they were until the ad has
    // been watched.
    EXPECT_FLOAT_EQ(RegionTroops::Of(*attacker)->Data[0].Amount, 10) << "paid before the ad ended";
    // Six seconds go past the ad's five, so the reward is due by the end of this call.
    WatchAd(6);
    // Paid at the end of the watch time; the ad waits for the player's close.
    ASSERT_NE(Shown(), nullptr);
    Shown()->Close();
    // Two more frames let the mediation handle the close.
    WatchAd(0.5);
    EXPECT_EQ(Shown(), nullptr);
    auto troops = RegionTroops::Of(*attacker);
    // 10 units left plus 0.75 of the 10 lost make 17.5; the element that grew to 6 is not touched.
    EXPECT_FLOAT_EQ(troops->Data[0].Amount, 10 + 10 * 0.75f);
    EXPECT_FLOAT_EQ(troops->Data[1].Amount, 6);
    EXPECT_EQ(RestoreArmyByAdOffer::RefusedOffersCount(), 0);
    EXPECT_FLOAT_EQ(offer->RestoreProcentage(), 0.5f);
}

// The ad is closed before any of its five seconds have passed. The six seconds after that would
// reveal a late payment, which at the share of 0.5 would raise the 10 units to 15.
TEST_F(RestoreArmyThroughAds, AnAdClosedEarlyRestoresNothing) {
    for (int i = 0; i < 3; ++i) Battle(20, 10);
    Answer(true);
    ASSERT_NE(Shown(), nullptr);
    Shown()->Close();
    WatchAd(6);
    EXPECT_FLOAT_EQ(RegionTroops::Of(*attacker)->Data[0].Amount, 10);
}

}  // namespace
}  // namespace GameplayTest

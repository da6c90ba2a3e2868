// The interstitial, lost-region, skin, rate-us, skip, skip-tutorial and ad-removal offers on
// the economy fixture, with an offer queue white-listed for Idle.
#include "gameplay/EconomyFixture.h"

#include "engine/scene/Template.h"
#include "engine/services/LocalReview.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "meta/Offers/LostRegionOffer.h"
#include "meta/Offers/OfferSystem.h"
#include "meta/Offers/SkinOffer.h"
#include "meta/Offers/SkipTutorOffer.h"
#include "meta/Skins/SkinShop.h"
#include "screens/Offers/OfferPopUp.h"
#include "services/Ads/RewardADManager.h"
#include "services/InApps/PurchaseManager.h"
#include "services/Offers/InterOffer.h"
#include "services/Offers/NoAdsOffer.h"
#include "services/Offers/RateUsOffer.h"
#include "services/Offers/SkipOffer.h"
#include "services/SDK/ADSInterstitialManager.h"
#include "services/UI/IAPButtonView.h"
#include "services/Vostrand/AppReview.h"
#include "world/Countries/RegionTroops.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Gameplay::Rewards::RewardPreset;
using TQ::Gameplay::Rewards::RewardPresetPtr;
using TQ::Gameplay::Rewards::WalletReward;
using TQ::Gameplay::Services::SkinType;
using TQ::Gameplay::Skins::SkinCatalog;
using TQ::Gameplay::Skins::SkinFlag;
using TQ::Gameplay::Skins::SkinShop;
using TQ::Offers::OfferSystem;
using TQ::SDK::ADSInterstitialManager;
using TQ::Gameplay::Currency::ResourceValue;

// A pop-up of the given type with approve, close, a label, an image and `extra` children.
std::shared_ptr<const Engine::Template> PopUp(const std::string& type, const std::string& fields = "", const std::string& extra = "") {
    // References such as P/Approve start with the root's name, so the root must stay P. The text
    // of fields lands right after the rejectButton entry and that of extra right after the last
    // child, so a non-empty one has to begin with a comma, as the callers' strings do.
    auto text = R"({"name": "P", "components": [
        {"$type": "Engine.RectTransform"},
        {"$type": ")" + type + R"(", "approveButton": {"$ref": "P/Approve"}, "rejectButton": {"$ref": "P/Close"})" + fields + R"(}],
      "children": [
        {"name": "Approve", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Close", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Text", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]},
        {"name": "Image", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Image"}]})" +
                extra + "]}";
    return std::make_shared<Engine::Template>(Engine::Json::parse(text));
}

// What a purchase button of the skip pop-up was handed.
class RecordingButtonView : public Engine::Component, public TQ::UI::IIAPButtonView {
public:
    // Keeps the latest rows and flag but counts each call, so a test can tell a refill (calls
    // reaches 2) from a button that was not filled at all (calls stays 0).
    void GenerateRewards(const std::vector<TQ::UI::RewardData>& rewards, bool possibleToPurchase) override {
        rows = rewards;
        purchasable = possibleToPurchase;
        ++calls;
    }
    std::vector<TQ::UI::RewardData> rows;
    bool purchasable = false;
    int calls = 0;
};

// Makes one wallet reward per amount instead of one reward with the sum, so Soft({10, 20}) fills
// two rows of a purchase button, 10 and 20.
RewardPresetPtr Soft(std::vector<float> amounts) {
    std::vector<TQ::Gameplay::Rewards::RewardPtr> rewards;
    for (float amount : amounts) {
        auto reward = std::make_shared<WalletReward>();
        reward->SetResources({ResourceValue(ResourceType::Soft, BigNumber(amount))});
        rewards.push_back(reward);
    }
    auto preset = std::make_shared<RewardPreset>();
    preset->SetRewards(std::move(rewards));
    return preset;
}

// The manager gets a lone null condition. The tests rely on that counting as not met, which blocks
// an offer without a real condition that fails.
Conditions::Core::ConditionManager Failing() { return Conditions::Core::ConditionManager({nullptr}); }

// Base of the offer tests. Launch builds the scene and fills the raw pointers below; a pointer
// taken before a Restart belongs to the old scene and must not be used after it. Step advances a
// quarter of a second per frame, and the frame counts in the tests depend on that.
class AdOffers : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
    }
    void TearDown() override {
        // A test may have installed a review object that lives in its own body. That object is
        // gone by now, so the global pointer is cleared before the rest of the teardown runs.
        AppReview::SetInstance(nullptr);
        EconomyFixture::TearDown();
    }
    // One start of the scene; `offers` lists the offers after the queue.
    void Launch(std::function<void()> offers) {
        // Runs while BuildEconomy sets up the scene. The function offers is copied in, but
        // whatever a test's lambda captures by reference has to stay alive until Launch returns.
        // Shop, scheduler, reward manager and queue are in place before the offers are added.
        afterEconomy = [this, offers] {
            OfferTest::AddIdleStates(*host);
            auto shop = std::make_shared<SkinShop>();
            SkinCatalog catalog;
            std::vector<std::shared_ptr<SkinFlag>> flags;
            // The flag keys equal the country keys, so a destroyed country such as CC has a flag
            // that can be offered.
            for (const char* key : {"AA", "BB", "CC"})
                flags.push_back(SkinFlag::Create(key, key, false, true, "", ResourceValue(ResourceType::Soft, BigNumber(100.0f)), ""));
            catalog.SetFlags(std::move(flags));
            shop->SetCatalog(std::move(catalog));
            skins = host->AddEntityComponent(shop);
            auto s = std::make_shared<ADSInterstitialManager>();
            s->Configure(1, 3, {"Idle"});
            scheduler = host->AddEntityComponent(s);
            // Read when the scene is built, so a test has to set withRewardManager before it calls
            // Launch.
            if (withRewardManager) rewardManager = host->AddEntityComponent(std::make_shared<TQ::SDK::RewardADManager>());
            queue = OfferTest::AddQueue(*host, *runtime, runtime->Find("UI"));
            offers();
        };
        BuildEconomy();
    }
    template <class T>
    T* Offer(const std::string& popUpType, int priority = 0, const std::string& fields = "", const std::string& extra = "") {
        // The host keeps the component alive; the caller gets a plain pointer. Of the waiting
        // offers the one with the lower priority number is shown first: the ad-removal test sees
        // 0, then 1, then 2, although 0 was queued last.
        auto* offer = host->AddEntityComponent(std::make_shared<T>());
        offer->SetPopUpTemplate(PopUp(popUpType, fields, extra));
        offer->SetPriority(priority);
        return offer;
    }
    void Relaunch(std::function<void()> offers) {
        // The saves are written out before the restart, so the next scene can read what this one
        // stored. Launch then points queue and the other members at the new scene's objects.
        Saves().SaveCacheToDisk();
        Restart();
        Launch(std::move(offers));
    }
    // A fight the player started, as the bus announces it (the statistics hear it first).
    void Fight() { bus->OnEventTriggered.Invoke("player_fight", nullptr); }
    // Past the queue's next once-a-second look.
    void Tick() { Step(5); }
    float SoftBalance() { return TheWallet().Get(ResourceType::Soft).Value().Number(); }
    static std::string Text(TQ::Offers::OfferBase& offer) {
        return offer.PopUp()->gameObject()->FindChild("Text")->GetComponent<Engine::Label>()->Text();
    }

    OfferSystem* queue = nullptr;
    SkinShop* skins = nullptr;
    ADSInterstitialManager* scheduler = nullptr;
    TQ::SDK::RewardADManager* rewardManager = nullptr;
    bool withRewardManager = false;
};

// ---- the pre-interstitial offer

class InterOffers : public AdOffers {
protected:
    // Configure sets the currency, a reward of 30 times the income and 5 seconds on screen. The
    // farm gives the country an income; with none the reward would be zero and the balance checks
    // would prove nothing. A failed ASSERT in a helper like this ends the helper, not the test
    // that called it.
    void Start(const std::string& extra = "") {
        Launch([this, extra] {
            inter = Offer<InterOffer>("TQ.UI.InterOfferPopUp", 1, R"(, "_rewardText": {"$ref": "P/Text"}, "_arrowImage": {"$ref": "P/Image"})",
                                      extra);
            inter->Configure(ResourceType::Soft, 30, 5);
        });
        Approve("AA");
        SetBuildings(*Region("AA-1"), {{"FARM", 1}});
        ASSERT_GT(income->Income().Number(), 0);
    }
    // The share of the show time already spent, read from the image: 0.05 after the first frame of
    // 5 s, 0.5 half-way.
    float Fill() { return inter->PopUp()->gameObject()->FindChild("Image")->GetComponent<Engine::Image>()->FillAmount(); }
    // Frames until the queue shows the offer; the frame that shows it counts down too.
    void ShowNow() {
        // Eight frames are 2 s, enough for the queue to look once. The timer check fixes a common
        // starting point: 5 s minus the one 0.25 s frame that showed the offer is 4.75, and the
        // frame counts in the tests go on from there.
        for (int i = 0; i < 8 && queue->CurrentOffer() != inter; ++i) Step(1);
        ASSERT_EQ(queue->CurrentOffer(), inter);
        ASSERT_FLOAT_EQ(inter->Timer(), 4.75f);
    }
    // A request for the interstitial ends in this log line here, so the line serves as proof of
    // the request. It stays in the log until Clear, so checking for a second request needs a Clear
    // first.
    bool InterstitialAsked() const { return log.Contains("no ad orchestrator for the interstitial"); }

    InterOffer* inter = nullptr;
};

// Traced from ShowNow: 4.75 s are left, nine frames take 2.25 and leave 2.5, nine more leave 0.25,
// and the last one reaches 0, where the offer approves itself, pays and asks for the interstitial.
TEST_F(InterOffers, LeftAloneItApprovesItselfAfterItsShowTime) {
    Start();
    const float reward = income->Income().Number() * 30;
    scheduler->OnInterstitialRequested.Invoke();
    EXPECT_EQ(queue->QueueLength(), 1);
    EXPECT_FLOAT_EQ(inter->InterIncome().Number(), reward);
    // Searching backwards from position 0 is a prefix test: the label has to begin with the amount
    // and may go on with other text.
    EXPECT_EQ(Text(*inter).rfind(inter->InterIncome().ToString(), 0), 0u) << Text(*inter);
    ShowNow();
    Step(9);  // 2.5 of the 5 seconds on screen
    EXPECT_NEAR(Fill(), 0.5f, 0.01f);
    EXPECT_FALSE(InterstitialAsked());
    Step(9);
    ASSERT_EQ(queue->CurrentOffer(), inter) << "approved before its time";
    const float before = SoftBalance();
    Step(1);  // 5 s
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    EXPECT_TRUE(InterstitialAsked());
    // The reward, and at most one second of the running income on top.
    EXPECT_NEAR(SoftBalance() - before, reward + income->Income().Number() / 2, income->Income().Number() / 2 + 0.01f);
}

// With 1.75 s left the second request sets the timer back to 5; twelve frames then leave 2 s and
// eight more end the showing. The queue length is 1 because the offer on screen no longer counts,
// so the new request waits behind it and brings a second showing.
TEST_F(InterOffers, ASecondRequestWhileShownRestartsTheCountdownAndQueuesItAgain) {
    Start();
    scheduler->OnInterstitialRequested.Invoke();
    ShowNow();
    Step(12);  // 3.25 s on screen
    scheduler->OnInterstitialRequested.Invoke();
    EXPECT_FLOAT_EQ(inter->Timer(), 5);
    EXPECT_EQ(queue->QueueLength(), 1);
    Step(12);  // 3 s: without the restart it would have ended
    EXPECT_EQ(queue->CurrentOffer(), inter);
    EXPECT_FALSE(InterstitialAsked());
    Step(8);
    EXPECT_TRUE(InterstitialAsked());
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    log.Clear();
    ShowNow();
    EXPECT_FLOAT_EQ(Fill(), 0.05f) << "the second showing counts down afresh";
    // 4.75 s minus 17 frames of 0.25 s leaves 0.5 s, which the two frames further down use up.
    Step(17);
    EXPECT_EQ(queue->CurrentOffer(), inter);
    EXPECT_FALSE(InterstitialAsked());
    Step(2);
    EXPECT_TRUE(InterstitialAsked());
}

// Goes through the purchase results in an order where each wrong reaction would show: a success
// while the offer is still queued, results for a product the pop-up does not sell, then a failure
// and later a success for its own product. The failure closes it without an interstitial, the
// success approves it and asks for one.
TEST_F(InterOffers, OnlyAPurchaseSoldInsideItsPopUpAnswersIt) {
    Start(R"(, {"name": "Buy", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"},
               {"$type": "TQ.UI.IAPButton", "sku": "tq.noads"}]})");
    using Vostrand::InApps::PurchaseManager;
    scheduler->OnInterstitialRequested.Invoke();
    PurchaseManager::e_onPurchaseResult.Invoke("tq.noads", true);  // queued, not on screen
    Step(4);
    ASSERT_EQ(queue->CurrentOffer(), inter);
    PurchaseManager::e_onPurchaseResult.Invoke("tq.soft_pack_1", true);
    PurchaseManager::e_onPurchaseResult.Invoke("tq.soft_pack_1", false);
    EXPECT_EQ(queue->CurrentOffer(), inter) << "another product's result closed the pop-up";
    PurchaseManager::e_onPurchaseResult.Invoke("tq.noads", false);
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    EXPECT_FALSE(InterstitialAsked()) << "a failed purchase rejects";
    scheduler->OnInterstitialRequested.Invoke();
    Tick();
    ASSERT_EQ(queue->CurrentOffer(), inter);
    PurchaseManager::e_onPurchaseResult.Invoke("tq.noads", true);
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    EXPECT_TRUE(InterstitialAsked());
}

// ---- the lost-region offer

TEST_F(AdOffers, TheLostRegionComesBackWithoutTroopsAndDropsWaitingInterstitialOffers) {
    LostRegionOffer* lost = nullptr;
    InterOffer* inter = nullptr;
    Launch([&] {
        lost = Offer<LostRegionOffer>("TQ.UI.LostRegionOfferPopUp", 0);
        inter = Offer<InterOffer>("TQ.UI.InterOfferPopUp", 1);
    });
    Approve("BB");
    // BB loses the region to CC. RegionLost further down names the new owner first and the loser
    // second.
    countryHandler->SwitchRegion(Country("BB"), Region("BB-1"), Country("CC"), true);
    // Puts troops into the region, so that finding none after its return shows that the offer
    // removed them.
    RegionTroops::Replace(*Region("BB-1"), RegionTroops::PlainStrength(40));
    scheduler->OnInterstitialRequested.Invoke();
    scheduler->OnInterstitialRequested.Invoke();
    lost->RegionLost(Country("CC"), Country("BB"), Region("BB-1"));
    // Two interstitial requests and one lost region make three entries, so the interstitial offer
    // may wait more than once. Priority 0 puts the lost region ahead of them although it came
    // last. While it is on screen two are left, and the ad's reward drops both.
    EXPECT_EQ(queue->QueueLength(), 3);
    Tick();
    ASSERT_EQ(queue->CurrentOffer(), lost);
    lost->PopUp()->ForceApprove();
    ASSERT_EQ(broker->requests.size(), 1u);
    EXPECT_EQ(broker->requests[0]->PlacementName, "lost_region");
    EXPECT_EQ(queue->QueueLength(), 2) << "nothing dropped before the ad pays";
    EXPECT_EQ(countryHandler->GetCountryByRegion(Region("BB-1")), Country("CC"));
    // Raises the ad's reward by hand. Approving the pop-up has so far led to the ad request alone,
    // and the region moves at this point.
    broker->requests[0]->OnReward.Invoke();
    EXPECT_EQ(countryHandler->GetCountryByRegion(Region("BB-1")), Country("BB"));
    EXPECT_FALSE(RegionTroops::Has(*Region("BB-1")));
    EXPECT_EQ(queue->QueueLength(), 0);
}

// AA takes the region between the ad request and its reward. When the reward arrives the owner is
// no longer CC, the country named in the loss, and the region then stays with AA instead of going
// back to BB.
TEST_F(AdOffers, ALostRegionTakenBackMeanwhileIsNotMovedAgain) {
    LostRegionOffer* lost = nullptr;
    Launch([&] { lost = Offer<LostRegionOffer>("TQ.UI.LostRegionOfferPopUp"); });
    Approve("BB");
    countryHandler->SwitchRegion(Country("BB"), Region("BB-1"), Country("CC"), true);
    lost->RegionLost(Country("CC"), Country("BB"), Region("BB-1"));
    Tick();
    lost->PopUp()->ForceApprove();
    countryHandler->SwitchRegion(Country("CC"), Region("BB-1"), Country("AA"), true);
    broker->requests.at(0)->OnReward.Invoke();
    EXPECT_EQ(countryHandler->GetCountryByRegion(Region("BB-1")), Country("AA"));
}

// ---- the skin offer

TEST_F(AdOffers, TheSkinOfferExploresAndFillsOnlyWhenItMayShow) {
    // Each pass builds a scene of its own. In the blocked pass the offer still notes the key of
    // the destroyed country, but it is not queued, the flag is not marked as explored and the
    // label stays empty.
    for (bool shows : {false, true}) {
        SCOPED_TRACE(shows);
        SkinOffer* offer = nullptr;
        Launch([&] {
            offer = Offer<SkinOffer>("TQ.UI.SkinOfferPopUp", 0, R"(, "_countryText": {"$ref": "P/Text"}, "_flagImage": {"$ref": "P/Image"})");
            if (!shows) offer->SetConditions(Failing());
        });
        Approve("AA");
        statusTracker->OnCountryDestroyed.Invoke(Country("CC"));
        EXPECT_EQ(offer->FlagKey(), "CC");
        EXPECT_EQ(queue->QueueLength(), shows ? 1 : 0);
        EXPECT_EQ(skins->IsExplored(SkinType::Flag, "CC"), shows);
        EXPECT_EQ(Text(*offer), shows ? Country("CC")->Name() : "");
        if (shows) {
            Tick();
            ASSERT_EQ(queue->CurrentOffer(), offer);
            offer->PopUp()->ForceApprove();
            ASSERT_EQ(broker->requests.size(), 1u);
            EXPECT_EQ(broker->requests[0]->PlacementName, "skin_offer");
            EXPECT_FALSE(skins->IsPurchased(SkinType::Flag, "CC")) << "unlocked before the ad paid";
            broker->requests[0]->OnReward.Invoke();
            EXPECT_TRUE(skins->IsPurchased(SkinType::Flag, "CC"));
            EXPECT_EQ(skins->Selected(SkinType::Flag).value_or(""), "CC");
        }
        // Wipes the stored state and writes the emptied cache out before the restart; otherwise
        // the second pass would begin with what the first one saved.
        Saves().DeleteAll(nullptr);
        Saves().SaveCacheToDisk();
        Restart();
    }
}

// ---- the rate-us offer

TEST_F(AdOffers, ARatingApprovedOnceIsNeverAskedForAgain) {
    // Both objects live in this body and so span the Relaunch; the global instance refers to
    // review until TearDown clears it.
    Engine::LocalReview service;
    AppReview review(service, "store.example", "orbconquest", [](const std::string&) { return true; });
    AppReview::SetInstance(&review);
    RateUsOffer* rate = nullptr;
    // Captures rate by reference, so the second launch replaces the old scene's pointer and the
    // checks after Relaunch read the new offer.
    auto offers = [&] { rate = Offer<RateUsOffer>("TQ.UI.OfferPopUp"); };
    Launch(offers);
    Approve("AA");
    Fight();
    EXPECT_EQ(queue->QueueLength(), 1);
    Tick();
    ASSERT_EQ(queue->CurrentOffer(), rate);
    rate->PopUp()->ForceApprove();
    EXPECT_EQ(service.Requests(), 1) << "the review was not asked for";
    Fight();
    EXPECT_EQ(queue->QueueLength(), 0);
    // Up to here the checks cover the running offer; from here they cover the stored approval,
    // which the new scene's offer has to load for itself.
    Relaunch(offers);
    EXPECT_TRUE(rate->RateApproved());
    Fight();
    EXPECT_EQ(queue->QueueLength(), 0);
}

// The counterpart of the test above: a rejection does not count as an answer for good, so the next
// fight queues the offer again.
TEST_F(AdOffers, ARejectedRatingIsAskedForAfterTheNextFight) {
    RateUsOffer* rate = nullptr;
    Launch([&] { rate = Offer<RateUsOffer>("TQ.UI.OfferPopUp"); });
    Approve("AA");
    Fight();
    Tick();
    rate->PopUp()->ForceReject();
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    Fight();
    EXPECT_EQ(queue->QueueLength(), 1);
}

// ---- the skip offer

TEST_F(AdOffers, EachPaidRewardedAdFillsTheSkipButtonsAndQueuesTheOfferOnce) {
    withRewardManager = true;
    SkipOffer* skip = nullptr;
    Launch([&] {
        skip = Offer<SkipOffer>("TQ.UI.SkipOfferPopUp", 0, R"(, "_buttons": [{"$ref": "P/B0"}, {"$ref": "P/B1"}, {"$ref": "P/B2"}])",
                                R"(, {"name": "B0", "components": [{"$type": "Engine.RectTransform"}]},
                                     {"name": "B1", "components": [{"$type": "Engine.RectTransform"}]},
                                     {"name": "B2", "components": [{"$type": "Engine.RectTransform"}]})");
        // The empty middle pack is the edge case: its button gets a call with no rows and is
        // marked as not purchasable, while its neighbours are filled as usual.
        skip->SetRewards({Soft({10, 20}), std::make_shared<RewardPreset>(), Soft({5})});
    });
    std::vector<RecordingButtonView*> views;
    // The recorders are attached after Launch, so they count the fills caused by the ads below and
    // none from the start. The cast is unchecked and holds because the template names
    // SkipOfferPopUp as the pop-up's type.
    for (auto* button : static_cast<TQ::UI::SkipOfferPopUp*>(skip->PopUp())->Buttons()) views.push_back(button->AddComponent<RecordingButtonView>());
    ASSERT_EQ(views.size(), 3u);
    rewardManager->OnRewardShown.Invoke(1);
    rewardManager->OnRewardShown.Invoke(2);
    EXPECT_EQ(queue->QueueLength(), 1) << "a unique offer is queued once";
    for (auto* view : views) EXPECT_EQ(view->calls, 2);
    ASSERT_EQ(views[0]->rows.size(), 2u);
    EXPECT_EQ(views[0]->rows[0].Text, "10");
    EXPECT_EQ(views[0]->rows[1].Text, "20");
    EXPECT_TRUE(views[0]->purchasable);
    EXPECT_TRUE(views[1]->rows.empty());
    EXPECT_FALSE(views[1]->purchasable) << "an empty pack is not for sale";
    ASSERT_EQ(views[2]->rows.size(), 1u);
    EXPECT_TRUE(views[2]->purchasable);
    Tick();
    ASSERT_EQ(queue->CurrentOffer(), skip);
    skip->PopUp()->ForceApprove();
    EXPECT_EQ(queue->CurrentOffer(), skip) << "the store buttons sell; approving keeps it";
    skip->PopUp()->ForceReject();
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
}

// The conditions have to be asked before the buttons are filled: with failing ones the ad leaves
// the queue empty and the button view without a single call.
TEST_F(AdOffers, TheSkipOfferIsNotFilledWhenItMayNotShow) {
    withRewardManager = true;
    SkipOffer* skip = nullptr;
    Launch([&] {
        skip = Offer<SkipOffer>("TQ.UI.SkipOfferPopUp", 0, R"(, "_buttons": [{"$ref": "P/B0"}])",
                                R"(, {"name": "B0", "components": [{"$type": "Engine.RectTransform"}]})");
        skip->SetRewards({Soft({10})});
        skip->SetConditions(Failing());
    });
    auto* view = static_cast<TQ::UI::SkipOfferPopUp*>(skip->PopUp())->Buttons().at(0)->AddComponent<RecordingButtonView>();
    rewardManager->OnRewardShown.Invoke(1);
    EXPECT_EQ(queue->QueueLength(), 0);
    EXPECT_EQ(view->calls, 0);
}

// ---- the skip-tutorial offer

TEST_F(AdOffers, TheSkipTutorialRewardsComeAtTheirFightEvenWhenTheOfferMayNotShow) {
    // The reward hangs on the second fight and not on the offer: both passes gain 50 at fight 2
    // and nothing at fights 1 and 3. The conditions decide whether the offer, and with it the flag
    // BB, comes up as well.
    for (bool shows : {false, true}) {
        SCOPED_TRACE(shows);
        SkipTutorOffer* offer = nullptr;
        Launch([&] {
            offer = Offer<SkipTutorOffer>("TQ.UI.SkipsTutorOfferPopup", 0, R"(, "_flagImage": {"$ref": "P/Image"})");
            offer->Configure(Soft({50}), SkinType::Flag, "BB", 2);
            if (!shows) offer->SetConditions(Failing());
        });
        Approve("AA");
        // The test runs no frame of its own between this reading and the last balance check, so
        // running income cannot blur the exact comparisons.
        const float start = SoftBalance();
        Fight();
        EXPECT_FLOAT_EQ(SoftBalance(), start);
        Fight();
        EXPECT_FLOAT_EQ(SoftBalance(), start + 50);
        EXPECT_EQ(queue->QueueLength(), shows ? 1 : 0);
        Fight();
        EXPECT_FLOAT_EQ(SoftBalance(), start + 50) << "only at its fight count";
        if (shows) {
            Tick();
            ASSERT_EQ(queue->CurrentOffer(), offer);
            // This pop-up cannot be turned down: a reject leaves it open, and approving is what
            // closes it, unlocks the flag and selects it.
            offer->PopUp()->ForceReject();
            EXPECT_EQ(queue->CurrentOffer(), offer) << "reject closed it";
            offer->PopUp()->ForceApprove();
            EXPECT_EQ(queue->CurrentOffer(), nullptr);
            EXPECT_TRUE(skins->IsPurchased(SkinType::Flag, "BB"));
            EXPECT_EQ(skins->Selected(SkinType::Flag).value_or(""), "BB");
        }
        // The second pass has to count its fights from zero again, so the saves are emptied before
        // the next scene starts.
        Saves().DeleteAll(nullptr);
        Saves().SaveCacheToDisk();
        Restart();
    }
}

// ---- the ad-removal offers

TEST_F(AdOffers, TheAdRemovalOffersFollowEachInterstitialAndTheShopEntry) {
    NoAdsOffer* basic = nullptr;
    NoAdsOffer* plus = nullptr;
    NoAdsOffer* premium = nullptr;
    Engine::Button* entry = nullptr;
    Launch([&] {
        basic = Offer<NoAdsOffer>("TQ.UI.NoAdsOfferPopUp", 2);
        plus = Offer<NoAdsPlusOffer>("TQ.UI.NoAdsOfferPopUp", 1);
        premium = Offer<NoAdsPremiumOffer>("TQ.UI.NoAdsOfferPopUp", 0);
        premium->SetConditions(Failing());
        entry = runtime->CreateObject("ShopEntry", runtime->Find("UI"))->AddComponent<Engine::Button>();
        premium->SetShopEntry(entry);
    });
    EXPECT_EQ(plus->Name(), "NoAdsPlusOffer");
    // Basic and plus pass their conditions and make 2 entries; the click on the shop entry adds
    // premium as the third. Premium has priority 0 and comes up first although it was queued last,
    // then each reject and Tick brings the next one, plus with 1 and basic with 2.
    scheduler->OnInterstitialShown.Invoke(1);
    EXPECT_EQ(queue->QueueLength(), 2) << "the premium offer's conditions fail after an interstitial";
    entry->onClick.Invoke();
    EXPECT_EQ(queue->QueueLength(), 3) << "the shop entry ignores the conditions";
    Tick();
    ASSERT_EQ(queue->CurrentOffer(), premium);
    premium->PopUp()->ForceApprove();
    EXPECT_EQ(queue->CurrentOffer(), premium) << "approving grants nothing and keeps the pop-up";
    premium->PopUp()->ForceReject();
    Tick();
    EXPECT_EQ(queue->CurrentOffer(), plus);
    plus->PopUp()->ForceReject();
    Tick();
    EXPECT_EQ(queue->CurrentOffer(), basic);
}

}  // namespace
}  // namespace GameplayTest

// The spin offer on the economy fixture with the shipped wheel: eight slots, a HUD button
// with its attention mark, a recording ad broker, a manual clock and a seeded generator.
#include "gameplay/EconomyFixture.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Services/SkinServices.h"
#include "framework/SaveSystem/SaveLoad/SaveObserver.h"
#include "meta/Offers/DailyDate.h"
#include "meta/Offers/OfferSystem.h"
#include "meta/Offers/SpinOffer.h"
#include "screens/Offers/SpinPopUp.h"
#include "screens/Rewards/RewardListPanel.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Offers::OfferSystem;
using TQ::Gameplay::Services::SkinType;

// Hats explored and still locked; unlocking takes the first.
class HatShop : public Engine::Object, public IEntityComponentInit, public TQ::Gameplay::Services::ISkinShop {
public:
    void Initialize(EntitySystem&) override {}
    std::vector<std::string> lockedHats;
    std::vector<std::string> unlocked;
    void Load() override {}
    void UnlockFullSkinItem(SkinType, const std::string& key, bool) override { unlocked.push_back(key); }
    // Takes hats from the front of the list, so the unlock order is the order a test put into
    // lockedHats. With fewer hats than count it stops at the empty list, and a type other than Hat
    // unlocks nothing.
    void UnlockRandomSkins(SkinType type, int count) override {
        for (int i = 0; i < count && type == SkinType::Hat && !lockedHats.empty(); ++i) {
            UnlockFullSkinItem(type, lockedHats.front(), false);
            lockedHats.erase(lockedHats.begin());
        }
    }
    // Returns a copy, empty for every type but Hat. A later unlock therefore shows only to a
    // caller that asks again.
    std::vector<std::string> GetAvailableSkinKeys(SkinType type) override {
        return type == SkinType::Hat ? lockedHats : std::vector<std::string>{};
    }
    SelectedEvent& OnFaceSelected() override { return selected; }
    SelectedEvent& OnFlagSelected() override { return selected; }
    SelectedEvent& OnHatSelected() override { return selected; }
    Engine::Event<bool>& OnShopActive() override { return active; }
    std::shared_ptr<Engine::Sprite> GetFace(const std::string&) const override { return nullptr; }
    std::shared_ptr<Engine::Sprite> GetFlag(const std::string&) const override { return nullptr; }
    Engine::TemplateRef GetHat(const std::string&) const override { return {}; }
    SelectedEvent selected;
    Engine::Event<bool> active;
};

// Slot i: soft 30, ticket 1, soft 60, hard 2, soft 120, ticket 2, soft 300, hard 5.
const int kMultipliers[8] = {30, 1, 60, 2, 120, 2, 300, 5};
// Resource type numbers, paired with kMultipliers by index: 0 is soft, 1 is hard, 2 is ticket.
// Both arrays must keep the same length and order, since Launch zips them into the slot data.
const int kTypes[8] = {0, 2, 0, 1, 0, 2, 0, 1};

// Builds a running game around one spin offer. A test first sets chances, withShop, persistWallet
// or the shop's hats, then calls Launch, which reads them, and usually Open before it spins.
class Spin : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The root points at the real assets just long enough to load the pop-up template. It then
        // moves to the gameplay fixtures, so whatever loads later comes from the test data.
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        popUpTemplate = Engine::Template::Load("UI/Offers/SpinPopUp");
        ASSERT_NE(popUpTemplate, nullptr);
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
        chances = {1, 1, 1, 1, 1, 1, 1, 1};
    }
    // Stores the set-up steps as a hook and then builds the economy. Until Launch has run, offer,
    // queue, button and rewardList are null, so PopUp() must not be called earlier. An empty
    // country name skips the approval.
    void Launch(const std::string& country = "BB") {
        afterEconomy = [this] {
            income->SetIncome(BigNumber(incomePerSecond));
            OfferTest::AddIdleStates(*host);
            if (withShop) host->AddEntityComponent(shop);
            auto* ui = runtime->Find("UI");
            rewardList = OfferTest::AddRewardList(*runtime, ui);
            queue = OfferTest::AddQueue(*host, *runtime, ui);
            Engine::Json slots = Engine::Json::array();
            for (int i = 0; i < 8; ++i)
                slots.push_back({{"ResourceType", kTypes[i]}, {"RewardAmountMultiplier", kMultipliers[i]}, {"Chance", chances[size_t(i)]}});
            Engine::Json data = {{"_spinsCount", 5}, {"_data", {{"_commonRewards", slots}}}};
            auto o = std::shared_ptr<SpinOffer>(Engine::TypeRegistry::Instance().CreateAs<SpinOffer>("SpinOffer", data));
            // A raw pointer taken from the shared one; the host receives the owner below. It is
            // assigned anew on each launch, so a pointer kept from before a relaunch must not be
            // used.
            offer = o.get();
            offer->SetPopUpTemplate(popUpTemplate);
            // The offer gets a pointer to the fixture's own generator, so the draw sequence
            // carries on across a relaunch instead of starting over from the seed.
            offer->SetRandom(&random);
            auto open = OfferTest::AddOpenButton(*runtime, "SpinButton", ui);
            button = open.object, mark = open.mark;
            offer->SetOpenButton(open.button, mark);
            OfferTest::RecordAnalytics(*offer, events);
            // Added only after the template, generator, button and analytics recorder are in
            // place, so the offer enters the host fully wired.
            host->AddEntityComponent(o);
            if (persistWallet) {
                // The wallet saved as the game scene saves it.
                auto* observerObject = runtime->CreateObject("WalletObserver");
                // The object stays inactive while the observer is added and given its list, so it
                // first becomes active with the wallet already in its look-up objects.
                observerObject->SetActive(false);
                observerObject->AddComponent<TQ::Gameplay::SaveLoad::SaveObserver>()->SetLookUpObjects({TheWallet().gameObject()});
                observerObject->SetActive(true);
            }
        };
        BuildEconomy();
        if (!country.empty()) Approve(country);
    }
    // Plays a quit and a later start. The cache must reach the disk before Restart, and the clock
    // moves before Launch so that the new session already starts at the later time. Pointers into
    // the old runtime, such as a pop-up or label held in a local, must be fetched again
    // afterwards.
    void Relaunch(double hoursLater) {
        Saves().SaveCacheToDisk();
        Restart();
        clock->AdvanceSeconds(hoursLater * 3600);
        Launch();
    }
    SpinPopUp* PopUp() const { return dynamic_cast<SpinPopUp*>(offer->PopUp()); }
    std::string SlotText(int i) const { return PopUp()->Renderers()[size_t(i)].RewardAmountText.Get()->Text(); }
    // Moves the clock and the runtime by the same step, so code that reads the time and code that
    // sums frame deltas stay in agreement.
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            clock->AdvanceSeconds(dt);
            runtime->Step(dt);
        }
    }
    // Frames until the wheel stops; the number of frames it took.
    int SpinOut(float dt = 1.0f / 30) {
        int frames = 0;
        // The frame cap turns a wheel that never stops into a failed expectation instead of a hung
        // run. At 30 frames a second it allows about 667 simulated seconds.
        while (PopUp()->IsSpinning() && frames < 20000) {
            Frames(1, dt);
            ++frames;
        }
        EXPECT_FALSE(PopUp()->IsSpinning());
        return frames;
    }
    // The income is held and pays no ticks, so the wallet moves by the prizes alone.
    void Open() {
        income->SetIsTicking(false);
        income->SetIncome(BigNumber(incomePerSecond));
        offer->Open();
        Step(5);
        // Set a second time because five steps have run since the first. The expected prizes rely
        // on exactly this income.
        income->SetIncome(BigNumber(incomePerSecond));
        // A fatal assertion in a helper leaves only the helper; the calling test goes on after it.
        ASSERT_EQ(queue->CurrentOffer(), offer);
    }
    // A press on the spin button; a paid spin watches its ad. The wheel turns to its end and
    // the reward list is closed again.
    void SpinOnce() {
        // The request count before the press shows which kind of spin it was. A free spin adds no
        // request and turns at once, while a paid one adds a request and turns only after its
        // reward callback is invoked.
        const size_t asked = broker->requests.size();
        PopUp()->SpinButton()->onClick.Invoke();
        if (broker->requests.size() > asked) {
            EXPECT_EQ(broker->requests.back()->PlacementName, "spin_offer");
            broker->requests.back()->OnReward.Invoke();
        }
        ASSERT_TRUE(PopUp()->IsSpinning());
        SpinOut();
        ASSERT_TRUE(rewardList->gameObject()->ActiveSelf());
        rewardList->Hide();
    }
    // Moves regions to BB from AA first and then from CC until it owns count of them. It can only
    // add: if BB already has more, or the two sources run dry, the closing assertion fails.
    void GiveRegions(int count) {
        auto target = Country("BB");
        for (const char* from : {"AA", "CC"}) {
            auto source = Country(from);
            while (int(target->Regions().size()) < count && !source->Regions().empty()) {
                // Copied out of the list before the removal, so it is still valid when it is
                // handed to the target.
                auto region = source->Regions().front();
                source->RemoveRegion(region);
                target->AddRegion(region);
            }
        }
        ASSERT_EQ(int(target->Regions().size()), count);
    }
    // Turns a number with a thousands prefix into a plain double: 1.5 with prefix index 2 gives
    // 1.5 × 1000², or 1,500,000. Large values lose precision, so this suits only the small sums
    // used here.
    static double Plain(const BigNumber& b) { return double(b.Number()) * std::pow(1000.0, b.PrefixIndex()); }
    double Amount(ResourceType type) { return Plain(TheWallet().Get(type).Value()); }

    // Soft prizes are seconds of this income: slot 0 pays 30 × 2 = 60 on the first spin and slot 2
    // pays 60 × 2 = 120. Changing it shifts the amounts and analytics strings expected below.
    float incomePerSecond = 2;
    std::vector<int> chances;
    bool withShop = false;
    bool persistWallet = false;
    // Belongs to the fixture, not to one launch, so its hats and unlock record also outlive a
    // relaunch.
    std::shared_ptr<HatShop> shop = std::make_shared<HatShop>();
    Engine::Random random{7};
    std::shared_ptr<const Engine::Template> popUpTemplate;
    OfferSystem* queue = nullptr;
    SpinOffer* offer = nullptr;
    TQ::UI::RewardListPanel* rewardList = nullptr;
    Engine::GameObject* button = nullptr;
    Engine::GameObject* mark = nullptr;
    std::vector<std::string> events;
};

struct AngleCase {
    int n, current, target, turns;
    double degrees;
};

TEST(SpinWheel, RequiredAngleKeepsTheLastTermInWholeNumbers) {
    // The results equal turns × 360 plus n − current + target segments. For {8, 0, 3, 2} that is
    // 720 + 11 × 45 = 1215. With seven segments, four of them span 205.71 degrees and the expected
    // sum holds 205. An equal current and target still add one full turn, as in the third case.
    for (const AngleCase& c : {AngleCase{8, 0, 3, 2, 1215}, AngleCase{7, 3, 0, 2, 925}, AngleCase{8, 5, 5, 3, 1080 + 225 + 135},
                               AngleCase{8, 7, 0, 0, 45}})
        EXPECT_DOUBLE_EQ(SpinPopUp::RequiredAngle(c.n, c.current, c.target, c.turns), c.degrees)
            << c.n << " " << c.current << " " << c.target << " " << c.turns;
}

TEST(SpinWheel, PointedSegmentRoundsHalvesToEvenAndWraps) {
    struct Case {
        double angle;
        int pointed;
    };
    // The angle is divided by 45 and rounded: 22.5 gives 0.5 and goes to 0, 67.5 gives 1.5 and
    // goes to 2. 355 rounds to 8 and wraps to 0, −45 wraps to 7, and 855 gives 19, which wraps to
    // 3.
    for (const Case& c : {Case{355, 0}, Case{0, 0}, Case{45, 1}, Case{22.5, 0}, Case{67.5, 2}, Case{-45, 7}, Case{720 + 135, 3}, Case{337.6, 0}})
        EXPECT_EQ(SpinPopUp::PointedIndex(c.angle, 8), c.pointed) << c.angle;
}

TEST_F(Spin, SpinsLeftLabelTooltipAndButtonFollowTheCount) {
    Launch();
    struct Case {
        int left, max;
        const char* text;
        bool tooltip, interactable;
    };
    // The tooltip hides only at the full count, where the next spin is free. At 0 of 3 it still
    // shows although the button is disabled.
    for (const Case& c : {Case{0, 3, "0/3", true, false}, Case{3, 3, "3/3", false, true}, Case{1, 3, "1/3", true, true}}) {
        PopUp()->SetSpinsLeft(c.left, c.max);
        EXPECT_EQ(PopUp()->SpinsLeftText()->Text(), c.text);
        EXPECT_EQ(PopUp()->AdTooltip()->ActiveSelf(), c.tooltip) << c.text;
        EXPECT_EQ(PopUp()->SpinButton()->Interactable(), c.interactable) << c.text;
    }
    // Hours and minutes are padded to two digits, and the 30 seconds are dropped rather than
    // rounded up.
    PopUp()->UpdateTimeBeforeRerolls(Engine::TimeSpan{5 * 3600 + 7 * 60 + 30});
    EXPECT_EQ(PopUp()->TimeBeforeRerollsText()->Text(), "05:07");
}

TEST_F(Spin, MisusesLogAndChangeNothing) {
    Launch();
    Engine::LogCapture log;
    PopUp()->AddReward(nullptr, "extra", false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Not enough reward renderers for all rewards"));
    EXPECT_EQ(PopUp()->SegmentCount(), 8);
    // The two values just outside the valid range 0 to 7. The log is cleared for each, so the
    // first error cannot satisfy the check for the second.
    for (int bad : {-1, 8}) {
        log.Clear();
        PopUp()->UpdateReward(bad, nullptr, "bad", true);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Index out of range")) << bad;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_NE(SlotText(i), "bad");
        EXPECT_FALSE(PopUp()->IsSkinReward(i));
    }
}

TEST_F(Spin, SlotsAreLabelledBySecondsOfIncomeOrAmount) {
    Launch();
    // Soft slots show their multiplier as seconds, while ticket and hard slots show the plain
    // amount.
    const char* labels[8] = {"30s", "1", "60s", "2", "120s", "2", "300s", "5"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(SlotText(i), labels[i]) << i;
}

TEST(SpinDraw, ChancesPickTheFirstSlotWhoseRunningSumExceedsTheDraw) {
    SpinOfferData data;
    for (int chance : {1, 1, 2}) data._commonRewards.push_back({nullptr, ResourceType::Soft, 30, chance});
    // The running sums are 1, 2 and 4. Draw 0 is below 1 and gives slot 0, draw 1 gives slot 1,
    // and draws 2 and 3 both fall to slot 2, which therefore has half the weight.
    const int expected[4] = {0, 1, 2, 2};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(data.IndexForDraw(r), expected[r]) << r;
    Engine::Random random(3);
    int third = 0;
    for (int i = 0; i < 4000; ++i) third += data.GetRandomRewardIndex(random) == 2;
    // With 4000 draws the standard deviation of the share is about 0.008, so the tolerance of 0.04
    // is roughly five of them.
    EXPECT_NEAR(third / 4000.0, 0.5, 0.04);
    for (auto& slot : data._commonRewards) slot.Chance = 0;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(data.GetRandomRewardIndex(random));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "without chances every slot is drawn uniformly";
}

TEST_F(Spin, FiveSpinsADayMultiplyOneToFiveAndTheSixthPressDoesNothing) {
    // A single non-zero chance forces slot 0 on every spin, which makes each prize predictable.
    chances = {1, 0, 0, 0, 0, 0, 0, 0};
    Launch();
    EXPECT_TRUE(mark->ActiveSelf());
    Open();
    EXPECT_EQ(PopUp()->MultiplierText()->Text(), "x1");
    for (int spin = 1; spin <= 5; ++spin) {
        const double before = Amount(ResourceType::Soft);
        SpinOnce();
        // The prize is 30 seconds × income 2 × the spin's number: 60, 120, 180, 240 and 300.
        EXPECT_NEAR(Amount(ResourceType::Soft) - before, 60.0 * spin, 0.01) << spin;
        EXPECT_EQ(offer->SpinsLeft(), 5 - spin);
        EXPECT_EQ(PopUp()->SpinsLeftText()->Text(), std::to_string(5 - spin) + "/5");
    }
    EXPECT_EQ(broker->requests.size(), 4u) << "the first spin of the day is free";
    EXPECT_FALSE(PopUp()->SpinButton()->Interactable());
    EXPECT_FALSE(mark->ActiveSelf());
    const double before = Amount(ResourceType::Soft);
    PopUp()->SpinButton()->onClick.Invoke();
    EXPECT_FALSE(PopUp()->IsSpinning());
    EXPECT_EQ(broker->requests.size(), 4u);
    EXPECT_DOUBLE_EQ(Amount(ResourceType::Soft), before);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], R"(spin_offer["free",1,"resource-Soft","60"])");
    // The third spin paid 180, yet its event carries 60: analytics record the prize before the
    // multiplier.
    EXPECT_EQ(events[2], R"(spin_offer["ad",3,"resource-Soft","60"])");
}

// The wallet holds the prize as soon as the wheel stops, while the reward list is still
// open: a quit then (the list never closed) keeps it.
TEST_F(Spin, ThePrizeIsPaidWhenTheWheelStopsBeforeTheListCloses) {
    chances = {0, 0, 0, 1, 0, 0, 0, 0};
    // Adds the save observer for the wallet, which the balance check after the relaunch depends
    // on.
    persistWallet = true;
    Launch();
    Open();
    PopUp()->SpinButton()->onClick.Invoke();
    // A tenth of a second, far too short for the wheel to stop, so the balance is read in the
    // middle of the spin.
    Frames(3, 1.0f / 30);
    EXPECT_NEAR(Amount(ResourceType::Hard), 0, 0.01) << "nothing before the wheel stops";
    SpinOut();
    ASSERT_TRUE(rewardList->gameObject()->ActiveSelf());
    EXPECT_NEAR(Amount(ResourceType::Hard), 2, 0.01);
    EXPECT_EQ(events, (std::vector<std::string>{R"(spin_offer["free",1,"resource-Hard","2"])"}));
    // Quit with the list still open: the next start holds the prize in its wallet.
    Relaunch(1);
    EXPECT_EQ(offer->SpinsLeft(), 4);
    EXPECT_NEAR(Amount(ResourceType::Hard), 2, 0.01);
}

TEST_F(Spin, WithoutAnAdBrokerAPaidSpinDoesNothing) {
    chances = {1, 0, 0, 0, 0, 0, 0, 0};
    Launch();
    Open();
    // Uses up the free spin, so that the next press needs an ad.
    SpinOnce();
    // With no listener left, nobody answers the ad request. The press must neither turn the wheel
    // nor use up a spin.
    offer->OnRewardADRequest().Clear();
    PopUp()->SpinButton()->onClick.Invoke();
    EXPECT_FALSE(PopUp()->IsSpinning());
    EXPECT_EQ(offer->SpinsLeft(), 4);
}

TEST_F(Spin, TheSkinSlotPaysAHatUntilNoneIsLeftThenItsOrdinaryPrize) {
    chances = {0, 0, 1, 0, 0, 0, 0, 0};
    withShop = true;
    shop->lockedHats = {"CROWN", "CAP"};
    Launch();
    ASSERT_EQ(offer->SkinSlot(), 2);
    EXPECT_TRUE(PopUp()->IsSkinReward(2));
    // The skin replaces the slot's usual label "60s" with a count of one hat.
    EXPECT_EQ(SlotText(2), "1");
    Open();
    EXPECT_EQ(SlotText(2), "1") << "the opening refresh leaves the skin slot";
    const double soft = Amount(ResourceType::Soft);
    SpinOnce();
    EXPECT_EQ(shop->unlocked, (std::vector<std::string>{"CROWN"}));
    EXPECT_TRUE(PopUp()->IsSkinReward(2));
    SpinOnce();
    EXPECT_EQ(shop->unlocked, (std::vector<std::string>{"CROWN", "CAP"}));
    EXPECT_FALSE(PopUp()->IsSkinReward(2));
    EXPECT_EQ(SlotText(2), "60s");
    // Two spins landed on a soft slot without moving the soft balance, so a hat is paid instead of
    // the resource, not on top of it.
    EXPECT_DOUBLE_EQ(Amount(ResourceType::Soft), soft);
    SpinOnce();
    // The slot is ordinary again, but the two hat spins still count for the multiplier: 60 seconds
    // × 2 × 3 = 360.
    EXPECT_NEAR(Amount(ResourceType::Soft) - soft, 120.0 * 3, 0.01);
    EXPECT_EQ(shop->unlocked.size(), 2u);
    EXPECT_EQ(events[0], R"(spin_offer["free",1,"skin-Hat",1])");
}

TEST_F(Spin, NoSkinSlotWithoutLockedHats) {
    // The shop is registered but its list is empty, which separates having no hats from having no
    // shop.
    withShop = true;
    Launch();
    EXPECT_EQ(offer->SkinSlot(), -1);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(PopUp()->IsSkinReward(i));
}

TEST_F(Spin, TheDayCountSurvivesARestartAndTheNextDateRefills) {
    chances = {1, 0, 0, 0, 0, 0, 0, 0};
    Launch();
    Open();
    SpinOnce();
    SpinOnce();
    // Reads the save cache directly, which shows that the count is stored by the spins themselves
    // and not at shutdown. The default −1 would reveal a missing key.
    EXPECT_EQ(Saves().Load<int>(SpinOffer::SpinsLeftKey, -1, Saves().DefaultCacheSettings()), 3);
    Relaunch(1);
    EXPECT_EQ(offer->SpinsLeft(), 3);
    // The mark is off although three spins remain, because each of those needs an ad.
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_EQ(PopUp()->SpinsLeftText()->Text(), "3/5");
    Open();
    // The multiplier is derived from the restored count: two of five spins are used, so the next
    // is the third.
    EXPECT_EQ(PopUp()->MultiplierText()->Text(), "x3");
    // Created before the relaunch because the message is logged during start-up.
    Engine::LogCapture log;
    Relaunch(24);
    EXPECT_TRUE(log.Contains("SpinsOffer-LastActivity updated"));
    EXPECT_EQ(offer->SpinsLeft(), 5);
    EXPECT_TRUE(mark->ActiveSelf());
}

TEST_F(Spin, AnUnreadableDateLogsAndRefillsAndTheNextSpinStoresTodayWithItsCount) {
    Launch();
    Open();
    SpinOnce();
    // Overwrites the date stored by the spin with text the offer cannot parse. The stored count of
    // 4 stays, so the 5 seen after the relaunch can only come from a refill.
    Saves().Save<std::string>(SpinOffer::LastActivityKey, "28.12.2026", Saves().DefaultCacheSettings());
    Engine::LogCapture log;
    Relaunch(0);
    EXPECT_TRUE(log.Contains("SpinsOffer-LastActivity is not a valid date"));
    EXPECT_EQ(offer->SpinsLeft(), 5);
    EXPECT_EQ(Saves().Load<std::string>(SpinOffer::LastActivityKey, "", Saves().DefaultCacheSettings()), "28.12.2026")
        << "a start writes nothing";
    Open();
    SpinOnce();
    const std::string stored = Saves().Load<std::string>(SpinOffer::LastActivityKey, "", Saves().DefaultCacheSettings());
    EXPECT_EQ(stored, TQ::Offers::TodayLocalDate());
    // The spin writes date and count together. Were the date stored alone, the old count would be
    // read as today's at the next start.
    EXPECT_EQ(Saves().Load<int>(SpinOffer::SpinsLeftKey, -1, Saves().DefaultCacheSettings()), 4);
}

TEST_F(Spin, TheButtonShowsAboveFourRegions) {
    Launch();
    EXPECT_FALSE(button->ActiveSelf()) << "three regions";
    GiveRegions(4);
    Step(2);
    EXPECT_FALSE(button->ActiveSelf());
    // Four regions were not enough; the fifth brings the button up. The steps after each change
    // give the game frames in which to react.
    GiveRegions(5);
    Step(2);
    EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(Spin, ACloseDuringASpinDoesNothing) {
    Launch();
    Open();
    PopUp()->SpinButton()->onClick.Invoke();
    ASSERT_TRUE(PopUp()->IsSpinning());
    PopUp()->RejectButton()->onClick.Invoke();
    Step(3);
    EXPECT_EQ(queue->CurrentOffer(), offer);
    SpinOut();
    // The reward list is closed first; only then does the same reject press end the offer.
    rewardList->Hide();
    PopUp()->RejectButton()->onClick.Invoke();
    Step(3);
    EXPECT_NE(queue->CurrentOffer(), offer);
}

TEST_F(Spin, AWheelHiddenDuringASpinStillEndsItAndPays) {
    chances = {0, 0, 0, 1, 0, 0, 0, 0};
    Launch();
    Open();
    PopUp()->SpinButton()->onClick.Invoke();
    Frames(2, 1.0f / 30);
    // From here the pop-up's object is inactive, so the spin has to reach its end and pay without
    // relying on that object being active.
    PopUp()->gameObject()->SetActive(false);
    SpinOut();
    EXPECT_EQ(PopUp()->GetPointedRewardIndex(), 3);
    EXPECT_NEAR(Amount(ResourceType::Hard), 2, 0.01);
    EXPECT_TRUE(PopUp()->RejectButton()->Interactable());
}

// Fifty spins in a row at each frame rate: the pointer rests on every target with no
// overshoot building up, and the last pointer report is the target.
TEST_F(Spin, FiftySpinsInARowRestOnTheirTargets) {
    Launch();
    Open();
    auto* wheel = PopUp();
    // A separate generator for the targets, so they do not depend on how many draws the offer has
    // made.
    Engine::Random targets(11);
    for (float rate : {30.0f, 144.0f})
        for (int spin = 0; spin < 50; ++spin) {
            const int target = targets.Range(0, 8);
            int reported = -1;
            // Starts the wheel directly, past the offer's count and ads, so more than five spins
            // are possible. The callback holds a reference to a local, which is sound because
            // SpinOut ends the spin within the same pass. The initial −1 exposes a callback that
            // never came.
            wheel->StartSpinning(target, [&reported](int pointed) { reported = pointed; });
            SpinOut(1.0f / rate);
            ASSERT_EQ(wheel->GetPointedRewardIndex(), target) << rate << " fps, spin " << spin;
            ASSERT_EQ(SpinPopUp::PointedIndex(wheel->WheelAngle(), 8), target) << rate << " fps, spin " << spin;
            // Stricter than the index checks above, which round to the nearest segment and would
            // hide an error of several degrees.
            ASSERT_NEAR(std::fmod(wheel->WheelAngle(), 360.0), target * 45.0, 1e-6) << rate << " fps, spin " << spin;
            ASSERT_EQ(reported, target);
        }
}

TEST_F(Spin, OneSpinTakesTheSameTimeAtThirtyAndAtOneHundredFortyFourFramesASecond) {
    Launch();
    Open();
    auto* wheel = PopUp();
    double seconds[2] = {0, 0};
    const float rates[2] = {30.0f, 144.0f};
    for (int run = 0; run < 2; ++run) {
        // Brings the wheel to segment 0 first, so both timed spins cover the same way from 0 to 3.
        wheel->StartSpinning(0, nullptr);
        SpinOut(1.0f / rates[run]);
        ASSERT_EQ(wheel->GetPointedRewardIndex(), 0);
        wheel->StartSpinning(3, nullptr);
        seconds[run] = SpinOut(1.0f / rates[run]) / double(rates[run]);
    }
    // Rules out a wheel that stops at once, for which the ratio below would mean little. The 5%
    // tolerance there leaves room for whole-frame counting: one frame at 30 fps is 0.033 s.
    EXPECT_GT(seconds[0], 1.0);
    EXPECT_NEAR(seconds[1] / seconds[0], 1.0, 0.05) << seconds[0] << " s at 30 fps, " << seconds[1] << " s at 144 fps";
}

TEST_F(Spin, ThePulseWrapsWithoutAJumpInScale) {
    Launch();
    Open();
    auto* label = PopUp()->MultiplierText()->gameObject()->GetComponent<Engine::RectTransform>();
    // Continues from the current phase and is never wrapped. Forty steps of 0.37 add 14.8 seconds,
    // so the phase, held to at most 2, must wrap several times.
    double time = PopUp()->PulsePhase();
    for (int i = 0; i < 40; ++i) {
        Frames(1, 0.37f);
        time += 0.37f;
        // The factor 9.42477 is about 3π, so two seconds hold three whole sine periods. A time of
        // 2.22 therefore gives the same scale as a phase of 0.22, and wrapping at another length
        // would make the label jump.
        EXPECT_LE(PopUp()->PulsePhase(), 2.0f);
        // The scale is that of the unwrapped time: wrapping never moves it.
        EXPECT_NEAR(label->Scale().x, 1.0 + std::sin(time * 9.42477) / 10.0, 2e-3) << time;
    }
}

}  // namespace
}  // namespace GameplayTest

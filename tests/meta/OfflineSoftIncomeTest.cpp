// The offline soft-income offer on the economy fixture: two starts of the scene over one
// data folder with the manual clock moved between them, an income of 10 per second.
#include "gameplay/EconomyFixture.h"

#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "meta/Offers/OfferSystem.h"
#include "meta/Offers/OfflineSoftIncomeOffer.h"
#include "screens/Offers/OfflineSoftIncomePopUp.h"
#include "screens/Rewards/RewardListPanel.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Offers::OfferSystem;

// The names of the children serve the tests too: Text() looks labels up by them, and the Choice
// table names the button to press. The format puts the amount in place of {0}, so 600 reads
// "600<sprite=0>".
std::shared_ptr<const Engine::Template> SoftPopUp() {
    return std::make_shared<Engine::Template>(Engine::Json::parse(R"({"name": "Soft", "components": [
        {"$type": "Engine.RectTransform"},
        {"$type": "OfflineSoftIncomePopUp", "rejectButton": {"$ref": "Soft/Close"}, "_adsButton": {"$ref": "Soft/Ads"},
         "_hardCurrencyButton": {"$ref": "Soft/Hard"}, "_rewardText": {"$ref": "Soft/Reward"},
         "_rewardAwaitTimeText": {"$ref": "Soft/Time"}, "_rewardAwaitTimeFill": {"$ref": "Soft/Fill"},
         "_rewardTextFormat": "{0}<sprite=0>"}],
      "children": [
        {"name": "Close", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Ads", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Hard", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Reward", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]},
        {"name": "Time", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]},
        {"name": "Fill", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Image", "_type": "Filled"}]}]})"));
}

// The first Launch() stores a starting moment and Relaunch() returns later over the same saves.
// The offer decides at the start whether the absence earned a reward.
class OfflineSoftIncome : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The fixture planet lives with the gameplay tests.
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
    }
    // One start of the game scene; the queue is white-listed for every state.
    void Launch() {
        // The callback reads hardAtStart when BuildEconomy() runs it, so a value set between two
        // launches affects the later one alone. Income and wallet are filled before the offer
        // joins the host, since the offer works out its reward at the start.
        afterEconomy = [this] {
            income->SetIncome(BigNumber(10.0f));
            if (hardAtStart > 0) TheWallet().Add(ResourceType::Hard, hardAtStart);
            OfferTest::AddIdleStates(*host);
            auto* ui = runtime->Find("UI");
            rewardList = OfferTest::AddRewardList(*runtime, ui);
            queue = OfferTest::AddQueue(*host, *runtime, ui);
            auto o = std::make_shared<OfflineSoftIncomeOffer>();
            offer = o.get();
            offer->SetPopUpTemplate(SoftPopUp());
            host->AddEntityComponent(o);
        };
        BuildEconomy();
    }
    // The quit writes what is queued; the next start reads it.
    void Relaunch(double minutesLater) {
        // Saving comes before the restart and the clock moves before the launch; otherwise the new
        // start would miss the stored moment or the time away.
        Saves().SaveCacheToDisk();
        Restart();
        clock->AdvanceSeconds(minutesLater * 60);
        Launch();
    }
    OfflineSoftIncomePopUp* PopUp() const { return dynamic_cast<OfflineSoftIncomePopUp*>(offer->PopUp()); }
    std::string Text(const char* child) const {
        return PopUp()->gameObject()->FindChild(child)->GetComponent<Engine::Label>()->Text();
    }
    static double Plain(const BigNumber& b) { return double(b.Number()) * std::pow(1000.0, b.PrefixIndex()); }
    double Soft() { return Plain(TheWallet().Get(ResourceType::Soft).Value()); }
    double Hard() { return Plain(TheWallet().Get(ResourceType::Hard).Value()); }
    // Frames until the queue's next tick has run.
    void Tick() { Step(5, 0.25f); }
    // Hiding the list is the step that completes a choice: the tests see the payment and the end
    // of the offer after it.
    void CloseRewardList() { rewardList->Hide(); }

    // Hard currency added to the wallet by each start; zero adds nothing.
    float hardAtStart = 0;
    OfferSystem* queue = nullptr;
    OfflineSoftIncomeOffer* offer = nullptr;
    TQ::UI::RewardListPanel* rewardList = nullptr;
};

TEST_F(OfflineSoftIncome, TheFirstStartGivesNoneAndThreeHoursLaterTheFullRewardShows) {
    // The capture must exist before Launch(), because the message is logged during the start.
    Engine::LogCapture log;
    Launch();
    EXPECT_EQ(queue->QueueLength(), 0);
    // With no stored moment the time away counts as zero minutes, so a new player gets no offer.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, "Not enough time passed: 0 minutes"));

    // 180 minutes exceed the two-hour limit, so the progress stops at 1. The full reward is 60
    // times the income of 10 per second, 600.
    Relaunch(180);
    EXPECT_FLOAT_EQ(offer->RewardAwaitProgress(), 1.0f);
    EXPECT_NEAR(Plain(offer->RewardBase()), 600, 0.01);
    EXPECT_EQ(Text("Reward"), "600<sprite=0>");
    EXPECT_EQ(Text("Time"), "2H 0M/2H 0M");
    // No queue tick has run yet, so the offer is still waiting in the queue.
    EXPECT_EQ(queue->QueueLength(), 1);
    Saves().SaveCacheToDisk();
    const std::string stored = Saves().Load<std::string>(OfflineSoftIncomeOffer::LastActivityKey, "");
    EXPECT_EQ(Engine::ParseIso8601(stored), clock->UtcNow() - std::chrono::seconds(1));  // the moment of the start
}

TEST_F(OfflineSoftIncome, SixtyMinutesGiveHalfAndNineGiveNoneButMoveTheStoredMoment) {
    Launch();
    Relaunch(60);
    // 60 of the 120 minutes fill half, and half of the full 600 is 300.
    EXPECT_FLOAT_EQ(offer->RewardAwaitProgress(), 0.5f);
    EXPECT_NEAR(Plain(offer->RewardBase()), 10 * 30, 0.01);
    Engine::LogCapture log;
    Relaunch(9);
    EXPECT_EQ(queue->QueueLength(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, "Not enough time passed: 9 minutes"));
    // A start that gives no offer still stores its moment. Without that, this start would count 18
    // minutes instead of 9.
    Relaunch(9);  // 18 minutes after the start before last, 9 after the last
    EXPECT_EQ(queue->QueueLength(), 0);
}

// One button of the pop-up: its child name, the hard currency held at the second start, the soft
// currency gained and the hard currency left.
struct Choice {
    const char* name;
    int hard;
    double soft;
    double hardLeft;
};

TEST_F(OfflineSoftIncome, EachChoicePaysWhenTheRewardListCloses) {
    // The base reward is 600. Closing pays it once, the ad doubles it to 1200, and 20 hard
    // currency triples it to 1800.
    const std::vector<Choice> choices = {{"Close", 0, 600, 0}, {"Ads", 0, 1200, 0}, {"Hard", 20, 1800, 0}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.name);
        Launch();
        // Set after the first Launch(), so the currency is added once, at the second start. The
        // value stays for the first launch of the next round, which is harmless here because the
        // round with 20 comes last.
        hardAtStart = float(c.hard);
        Relaunch(180);
        const double before = Soft();
        Tick();
        ASSERT_EQ(queue->CurrentOffer(), offer);
        PopUp()->gameObject()->FindChild(c.name)->GetComponent<Engine::Button>()->onClick.Invoke();
        if (std::string(c.name) == "Ads") {
            ASSERT_EQ(broker->requests.size(), 1u);
            EXPECT_EQ(broker->requests[0]->PlacementName, "offline_soft_income_offer");
            // The request alone pays nothing; the broker's reward callback stands for an ad
            // watched to the end.
            broker->requests[0]->OnReward.Invoke();
        }
        EXPECT_EQ(queue->CurrentOffer(), offer);  // the pop-up stays until the list closes
        EXPECT_TRUE(rewardList->gameObject()->ActiveSelf());
        CloseRewardList();
        EXPECT_EQ(queue->CurrentOffer(), nullptr);
        EXPECT_NEAR(Soft() - before, c.soft, 0.01);
        // The price is the whole 20, so nothing may remain.
        EXPECT_DOUBLE_EQ(Hard(), c.hardLeft);
    }
}

TEST_F(OfflineSoftIncome, TooLittleHardCurrencyLogsAndKeepsThePopUp) {
    Launch();
    // One less than the price of 20.
    hardAtStart = 19;
    Relaunch(180);
    Tick();
    EXPECT_FALSE(PopUp()->HardCurrencyButton()->Interactable());
    Engine::LogCapture log;
    // Invoking onClick reaches the handler although the button is not interactable, so this tests
    // the handler's own balance check.
    PopUp()->HardCurrencyButton()->onClick.Invoke();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Not enough hard currency!"));
    EXPECT_EQ(queue->CurrentOffer(), offer);
    // A refused purchase opens no reward list and, as checked next, spends nothing.
    EXPECT_FALSE(rewardList->gameObject()->ActiveSelf());
    EXPECT_DOUBLE_EQ(Hard(), 19);
}

}  // namespace
}  // namespace GameplayTest

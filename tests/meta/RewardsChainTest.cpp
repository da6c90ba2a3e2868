// The rewards chain on the economy fixture with the shipped pop-up: three links (soft 60 s
// of income; soft 60 s and 5 hard; one ticket), a HUD button with its attention mark, a
// recording ad broker and a manual clock.
#include "gameplay/EconomyFixture.h"

#include <cstdlib>

#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "meta/Offers/OfferSystem.h"
#include "meta/Offers/RewardsChainOffer.h"
#include "screens/Offers/RewardsChainPopUp.h"
#include "screens/Rewards/RewardListPanel.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Offers::OfferSystem;

// Launch builds the scene and fills the raw pointers below, which own nothing. A test calls it
// first, and after a Relaunch it has to go through these members again instead of a pointer it
// copied earlier.
class RewardsChain : public EconomyFixture {
protected:
    // The pop-up comes from the shipped assets and the rest of the scene from the test fixtures,
    // so the template is loaded first and the root is switched afterwards.
    void SetUp() override {
        EconomyFixture::SetUp();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        popUpTemplate = Engine::Template::Load("UI/Offers/RewardsChainPopUp");
        ASSERT_NE(popUpTemplate, nullptr);
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
    }
    // Stores the set-up of queue, offer and button as a hook, which has to be in place before
    // BuildEconomy runs. An empty country skips the approval, so a test can look at the button
    // before the player has a country.
    void Launch(const std::string& country = "BB") {
        afterEconomy = [this] {
            income->SetIncome(BigNumber(incomePerSecond));
            OfferTest::AddIdleStates(*host);
            auto* ui = runtime->Find("UI");
            rewardList = OfferTest::AddRewardList(*runtime, ui);
            queue = OfferTest::AddQueue(*host, *runtime, ui);
            // The shared_ptr takes over the object the registry created and goes to the host at
            // the end of the hook; `offer` is a plain view of the same object.
            auto o = std::shared_ptr<RewardsChainOffer>(Engine::TypeRegistry::Instance().CreateAs<RewardsChainOffer>("RewardsChainOffer", Engine::Json::parse(R"({
                "_data": {"_chainOfRewards": [
                  {"Rewards": [{"ResourceType": 0, "ResourceMultiplicator": 60, "ResourceIconCode": "<sprite=0>"}]},
                  {"Rewards": [{"ResourceType": 0, "ResourceMultiplicator": 60, "ResourceIconCode": "<sprite=0>"},
                               {"ResourceType": 1, "ResourceMultiplicator": 5, "ResourceIconCode": "<sprite=1>"}]},
                  {"Rewards": [{"ResourceType": 2, "ResourceMultiplicator": 1, "ResourceIconCode": "<sprite=2>"}]}]}})")));
            offer = o.get();
            offer->SetPopUpTemplate(popUpTemplate);
            auto open = OfferTest::AddOpenButton(*runtime, "ChainButton", ui);
            button = open.object, mark = open.mark;
            offer->SetShowButton(open.button, mark);
            OfferTest::RecordAnalytics(*offer, events);
            host->AddEntityComponent(o);
        };
        BuildEconomy();
        if (!country.empty()) Approve(country);
    }
    // The order matters: the cache is flushed before the restart so that the claims reach the
    // disk, and the clock moves before Launch so that the new offer already loads at the later
    // time.
    void Relaunch(double hoursLater, const std::string& country = "BB") {
        Saves().SaveCacheToDisk();
        Restart();
        clock->AdvanceSeconds(hoursLater * 3600);
        Launch(country);
    }
    RewardsChainPopUp* PopUp() const { return dynamic_cast<RewardsChainPopUp*>(offer->PopUp()); }
    std::string LinkText(int i) const {
        return PopUp()->Links()[size_t(i)]->gameObject()->FindChild("Reward")->GetComponent<Engine::Label>()->Text();
    }
    // 2 claimed, 1 available, 0 locked, read from the link's mask and group.
    int Status(int i) const {
        auto* link = PopUp()->Links()[size_t(i)]->gameObject();
        // The mask is looked at first, so a claimed link counts as claimed whatever its group
        // says.
        if (link->FindChild("Claimed")->ActiveSelf()) return 2;
        return link->GetComponent<Engine::CanvasGroup>()->Interactable() ? 1 : 0;
    }
    // The income handler recomputes the income from the buildings each second; the tests
    // hold it at their own value.
    void Open() {
        // Set before the press so that the opening works with the test's income, and again after
        // the steps, during which the handler may have replaced it.
        income->SetIncome(BigNumber(incomePerSecond));
        button->GetComponent<Engine::Button>()->onClick.Invoke();
        Step(5);
        income->SetIncome(BigNumber(incomePerSecond));
        ASSERT_EQ(queue->CurrentOffer(), offer);
    }
    // A press on link i and the watched ad.
    void Claim(int i) {
        // The count taken before the press proves that this press asked for exactly one advert.
        // The link is paid when the test invokes OnReward, which stands for an advert watched to
        // its end.
        const size_t asked = broker->requests.size();
        PopUp()->Links()[size_t(i)]->ForceClaim();
        ASSERT_EQ(broker->requests.size(), asked + 1);
        EXPECT_EQ(broker->requests.back()->PlacementName, "rewards_chain_offer");
        broker->requests.back()->OnReward.Invoke();
    }
    // Undoes the split into number and thousands prefix: 1.5 with prefix index 1 gives 1500. That
    // lets balances be subtracted from each other.
    static double Plain(const BigNumber& b) { return double(b.Number()) * std::pow(1000.0, b.PrefixIndex()); }
    double Amount(ResourceType type) { return Plain(TheWallet().Get(type).Value()); }

    // Soft pieces are worth this times their multiplier: 5 a second times 60 is 300. A test that
    // changes it sees the effect at its next Open.
    float incomePerSecond = 5;
    std::shared_ptr<const Engine::Template> popUpTemplate;
    OfferSystem* queue = nullptr;
    RewardsChainOffer* offer = nullptr;
    TQ::UI::RewardListPanel* rewardList = nullptr;
    Engine::GameObject* button = nullptr;
    Engine::GameObject* mark = nullptr;
    std::vector<std::string> events;
};

TEST_F(RewardsChain, ASoftPieceScalesWithTheIncomeAndALinkOfTwoPiecesReadsTwoLines) {
    Launch();
    ASSERT_EQ(PopUp()->Links().size(), 3u);
    // Just the soft pieces scale: 5 * 60 gives 300, while the 5 hard and the single ticket are
    // shown as written in the chain. From the second piece on, a line starts with a plus sign.
    EXPECT_EQ(LinkText(0), "300<sprite=0>\n");
    EXPECT_EQ(LinkText(1), "300<sprite=0>\n+5<sprite=1>\n");
    EXPECT_EQ(LinkText(2), "1<sprite=2>\n");
    Open();
    const double soft = Amount(ResourceType::Soft);
    Claim(0);
    EXPECT_NEAR(Amount(ResourceType::Soft) - soft, 300, 0.01);
    EXPECT_TRUE(rewardList->gameObject()->ActiveSelf());
    EXPECT_EQ(queue->CurrentOffer(), offer) << "the pop-up stays after a claim";
    EXPECT_EQ(Status(0), 2);
    EXPECT_EQ(Status(1), 1);

    PopUp()->RejectButton()->onClick.Invoke();
    Step(5);
    // With the income doubled, the next opening writes 10 * 60 = 600 even on link 0, which is
    // already claimed: the texts are made anew at each opening and not kept from the first.
    incomePerSecond = 10;
    Open();
    EXPECT_EQ(LinkText(0), "600<sprite=0>\n");
    EXPECT_EQ(events, (std::vector<std::string>{"rewards_chain_offer_opened[]", "rewards_chain_offer_claimed[0,3]",
                                                "rewards_chain_offer_opened[]"}));
}

TEST_F(RewardsChain, ClaimsLastTheDayAndTheNextDateStartsAgain) {
    Launch();
    Open();
    Claim(0);
    Claim(1);
    EXPECT_NEAR(Amount(ResourceType::Hard), 5, 0.01);
    // One hour on, the date is still the same, so both claims are read back and link 2 is the next
    // to take. The mark is lit because that link is waiting.
    Relaunch(1);
    EXPECT_EQ(Status(0), 2);
    EXPECT_EQ(Status(1), 2);
    EXPECT_EQ(Status(2), 1);
    EXPECT_EQ(RewardsChainData::ActiveReward(), 2);
    EXPECT_TRUE(mark->ActiveSelf());
    // Another 24 hours bring a new date: the index returns to 0 and link 1 is locked again,
    // although it was claimed the day before.
    Relaunch(24);
    EXPECT_EQ(RewardsChainData::ActiveReward(), 0);
    EXPECT_EQ(Status(0), 1);
    EXPECT_EQ(Status(1), 0);
}

TEST_F(RewardsChain, AfterTheLastLinkTheButtonStaysHiddenUntilTheNextDay) {
    Launch();
    EXPECT_TRUE(button->ActiveSelf());
    Open();
    for (int i = 0; i < 3; ++i) Claim(i);
    EXPECT_TRUE(offer->LastChainLinkClaimed());
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(mark->ActiveSelf());
    // The offer gets time to update itself, which must not bring the button back on the same date.
    Step(8);
    EXPECT_FALSE(button->ActiveSelf());
    Relaunch(2);
    Step(4);
    EXPECT_FALSE(button->ActiveSelf());
    Relaunch(24);
    Step(4);
    EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(RewardsChain, TheButtonStaysHiddenAtTwoRegions) {
    Launch("");
    EXPECT_FALSE(button->ActiveSelf());
    // AA leaves the player with two regions, one short of what the button needs; the steps give a
    // late refresh the chance to show it wrongly.
    Approve("AA");
    Step(2);
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(RewardsChain, TheButtonShowsOnceTheChosenCountryHoldsThreeRegions) {
    Launch("");
    EXPECT_FALSE(button->ActiveSelf());
    Approve("BB");
    // No step in between: the approval itself has to show the button.
    EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(RewardsChain, WithoutAnAdBrokerAClaimPaysNothingAndTheOfferStays) {
    Launch();
    Open();
    // Without listeners the request reaches nobody. The press is made directly because Claim would
    // fail on the missing request.
    offer->OnRewardADRequest().Clear();
    const double soft = Amount(ResourceType::Soft);
    PopUp()->Links()[0]->ForceClaim();
    EXPECT_EQ(queue->CurrentOffer(), offer);
    EXPECT_DOUBLE_EQ(Amount(ResourceType::Soft), soft);
    EXPECT_EQ(RewardsChainData::ActiveReward(), 0);
}

}  // namespace
}  // namespace GameplayTest

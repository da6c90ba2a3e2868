// The offline income entries on the economy fixture: soft 10 every 60 minutes and hard 1
// every 240 minutes, the HUD button with its attention mark, two starts over one data folder.
#include "gameplay/EconomyFixture.h"

#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "meta/Offers/OfferSystem.h"
#include "meta/Offers/OfflineIncomeOffer.h"
#include "screens/Offers/OfflineIncomePopUp.h"
#include "screens/Rewards/RewardListPanel.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Offers::OfferSystem;

// Builds the pop-up as a small scene tree whose "$ref" paths tie each field to a child object. Row
// is the prefab for the entry rows and starts inactive, so the template row itself does not show.
// The child names matter: Progress() finds its label by the name "Progress" inside each row.
std::shared_ptr<const Engine::Template> EntriesPopUp() {
    return std::make_shared<Engine::Template>(Engine::Json::parse(R"({"name": "Entries", "components": [
        {"$type": "Engine.RectTransform"},
        {"$type": "OfflineIncomePopUp", "rejectButton": {"$ref": "Entries/Close"}, "_entriesParent": {"$ref": "Entries/List"},
         "_claimAllButton": {"$ref": "Entries/ClaimAll"}, "_entryPrefab": {"$ref": "Entries/Row"}}],
      "children": [
        {"name": "Close", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "ClaimAll", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "List", "components": [{"$type": "Engine.RectTransform"}]},
        {"name": "Row", "active": false, "components": [
          {"$type": "Engine.RectTransform"},
          {"$type": "OfflineIncomeEntryView", "_prizeAmount": {"$ref": "Entries/Row/Prize"}, "_claimButton": {"$ref": "Entries/Row/Claim"},
           "_entryProgressText": {"$ref": "Entries/Row/Progress"}, "_entryProgressFill": {"$ref": "Entries/Row/Fill"}}],
         "children": [
          {"name": "Prize", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]},
          {"name": "Progress", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]},
          {"name": "Fill", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Image", "_type": "Filled"}]},
          {"name": "Claim", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]}]}]})"));
}

// Each test starts the scene with Launch() and moves time with Relaunch(). The pointers below
// belong to the latest start, so read them again after every relaunch.
class OfflineIncomeEntries : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The fixture planet lives with the gameplay tests.
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
    }
    // The scene parts are built in a callback that must be set before BuildEconomy(), which runs
    // it. When Launch() returns, the queue, the offer and the button are filled in.
    void Launch() {
        afterEconomy = [this] {
            OfferTest::AddIdleStates(*host);
            auto* ui = runtime->Find("UI");
            rewardList = OfferTest::AddRewardList(*runtime, ui);
            openButton = runtime->CreateObject("OfflineIncomeButton", ui)->AddComponent<Engine::Button>();
            mark = runtime->CreateObject("Attention", openButton->gameObject());
            queue = OfferTest::AddQueue(*host, *runtime, ui);
            // The host takes the shared pointer at the end of the callback; the fixture keeps a
            // raw pointer for the tests. The template, the button and the incomes are set first,
            // so the offer is complete when it joins the host.
            auto o = std::make_shared<OfflineIncomeOffer>();
            offer = o.get();
            offer->SetPopUpTemplate(EntriesPopUp());
            offer->SetOpenButton(openButton, mark);
            // The soft entry keeps the defaults of OfflineIncome, which give the save key
            // OfflineIncome_Soft_10 used below. The hard entry overrides all three values.
            OfflineIncome soft;
            OfflineIncome hard;
            hard.ResourceType = ResourceType::Hard;
            hard.MaxIncome = 1;
            hard.MaxIncomeTimeInMinutes = 240;
            offer->Data()._offlineIncomes = {soft, hard};
            // Records an event as its code, followed by the JSON array of its arguments if there
            // are any. An event without arguments is stored as the bare code.
            offer->OnAnaliticsEventSendingRequested() += [this](const std::string& code, const std::vector<Engine::Json>& args) {
                events.push_back(code + (args.empty() ? "" : " " + Engine::Json(args).dump()));
            };
            host->AddEntityComponent(o);
        };
        BuildEconomy();
    }
    // The order matters: the saves reach the disk before the restart, and the clock moves before
    // Launch(), so the new start already sees the time away.
    void Relaunch(double minutesLater) {
        Saves().SaveCacheToDisk();
        Restart();
        clock->AdvanceSeconds(minutesLater * 60);
        Launch();
    }
    OfflineIncomePopUp* PopUp() const { return dynamic_cast<OfflineIncomePopUp*>(offer->PopUp()); }
    // at() throws for a row that does not exist, which fails the test instead of reading past the
    // list.
    std::string Progress(int row) const {
        return PopUp()->Entries().at(size_t(row))->gameObject()->FindChild("Progress")->GetComponent<Engine::Label>()->Text();
    }
    // Turns a prefixed number into a plain one, a factor of 1000 for each prefix step: 1.2 with
    // prefix index 1 becomes 1200.
    static double Plain(const BigNumber& b) { return double(b.Number()) * std::pow(1000.0, b.PrefixIndex()); }
    double Amount(ResourceType type) { return Plain(TheWallet().Get(type).Value()); }
    // Opens the offer through the HUD button and gives the queue five steps to show it. A failed
    // ASSERT here leaves this helper but not the calling test.
    void Open() {
        openButton->onClick.Invoke();
        Step(5);
        ASSERT_EQ(queue->CurrentOffer(), offer);
    }

    OfferSystem* queue = nullptr;
    OfflineIncomeOffer* offer = nullptr;
    TQ::UI::RewardListPanel* rewardList = nullptr;
    Engine::Button* openButton = nullptr;
    Engine::GameObject* mark = nullptr;
    // Collected over all starts of one test, as nothing clears it between launches.
    std::vector<std::string> events;
};

TEST(OfflineIncomeKeys, CurrencyNameAndShortestDecimalAmount) {
    struct Case {
        ResourceType type;
        float amount;
        const char* key;
    };
    // The amount is written without trailing zeros: 10 gives "10" and 2.5 gives "2.5". The
    // underscore in the currency name stays as it is.
    for (const Case& c : std::vector<Case>{{ResourceType::Soft, 10, "OfflineIncome_Soft_10"},
                                           {ResourceType::Soft, 2.5f, "OfflineIncome_Soft_2.5"},
                                           {ResourceType::Advertise_skip, 1, "OfflineIncome_Advertise_skip_1"}}) {
        OfflineIncome entry;
        entry.ResourceType = c.type;
        entry.MaxIncome = c.amount;
        EXPECT_EQ(entry.Key(), c.key);
    }
}

// The remaining time is the period times the unfilled share: 240 minutes at 0.25 leave 180, shown
// as "3H 0M". 1500 minutes are 1440 + 60, so one day and one hour. Leading zero units are dropped,
// trailing ones stay, and a full row has no text.
TEST(OfflineIncomeRows, TheTimeTextCountsTheRemainingMinutes) {
    EXPECT_EQ(OfflineIncomeEntryView::TimeText(1500, 0), "1D 1H 0M");
    EXPECT_EQ(OfflineIncomeEntryView::TimeText(90, 0.5f), "45M");
    EXPECT_EQ(OfflineIncomeEntryView::TimeText(240, 0.25f), "3H 0M");
    EXPECT_EQ(OfflineIncomeEntryView::TimeText(60, 1), "");
}

TEST_F(OfflineIncomeEntries, AFullRowIsClaimedPaidListedAndRestartsItsFill) {
    Launch();
    // The clock stands one second past the moment the entry stored, because Launch() itself moves
    // it on.
    const Engine::TimePoint firstStart = clock->UtcNow() - std::chrono::seconds(1);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Engine::ParseIso8601(Saves().Load<std::string>("OfflineIncome_Soft_10", "")), firstStart);
    EXPECT_FALSE(mark->ActiveSelf());

    // After 60 minutes the soft row is full, while the hard row has 60 of its 240 minutes, a
    // quarter.
    Relaunch(60);
    Approve("AA");
    Step(2);
    EXPECT_TRUE(mark->ActiveSelf());  // the soft row is full
    Open();
    for (int i = 0; i < 2; ++i) runtime->Step(0.25);  // the look-up of the ready text completes
    EXPECT_TRUE(PopUp()->Entries()[0]->IsReadyToBeClaimed());
    EXPECT_EQ(Progress(0), "[ReadyToClaim]");
    EXPECT_TRUE(PopUp()->Entries()[0]->ClaimButton()->Interactable());
    EXPECT_FALSE(PopUp()->Entries()[1]->ClaimButton()->Interactable());
    EXPECT_EQ(Progress(1), "[ClaimIn]");  // the fixture has no texts: the fetched format is the key

    // The wallet is compared by difference, so its starting balance does not matter.
    const double soft = Amount(ResourceType::Soft);
    PopUp()->Entries()[0]->ClaimButton()->Press();
    EXPECT_NEAR(Amount(ResourceType::Soft) - soft, 10, 1e-3);
    EXPECT_TRUE(rewardList->gameObject()->ActiveSelf());
    EXPECT_EQ(queue->CurrentOffer(), offer);  // the pop-up stays for more claims
    EXPECT_FALSE(PopUp()->Entries()[0]->ClaimButton()->Interactable());
    // The hard row is still filling, so nothing is left to claim and the mark goes out.
    EXPECT_FALSE(mark->ActiveSelf());
    Saves().SaveCacheToDisk();
    // The fill restarts from the claim. No frame ran since the press, so the stored moment equals
    // the clock exactly.
    EXPECT_EQ(Engine::ParseIso8601(Saves().Load<std::string>("OfflineIncome_Soft_10", "")), clock->UtcNow());
    // The whole list is compared, so this also shows that the first start sent no event.
    EXPECT_EQ(events, (std::vector<std::string>{"offline_income_offer_opened", R"(offline_income_offer_claimed ["Soft",10.0,2])"}));

    PopUp()->RejectButton()->Press();
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
}

// 240 minutes are four soft periods, yet the soft row pays 10 and not 40: income stops growing
// once a row is full. The hard row has just reached its full period and pays 1.
TEST_F(OfflineIncomeEntries, ClaimAllClaimsEveryFullRowInOnePress) {
    Launch();
    Relaunch(240);
    Open();
    EXPECT_TRUE(PopUp()->ClaimAllButton()->Interactable());
    const double soft = Amount(ResourceType::Soft), hard = Amount(ResourceType::Hard);
    PopUp()->ClaimAllButton()->Press();
    EXPECT_NEAR(Amount(ResourceType::Soft) - soft, 10, 1e-3);
    EXPECT_NEAR(Amount(ResourceType::Hard) - hard, 1, 1e-3);
    // With both rows emptied there is nothing left to claim, so the common button locks as well.
    EXPECT_FALSE(PopUp()->ClaimAllButton()->Interactable());
    EXPECT_FALSE(mark->ActiveSelf());
}

}  // namespace
}  // namespace GameplayTest

// The chain offer on the economy fixture with the shipped pop-up and the shipped chain (six
// links, free and sold), a purchase side of its own that records the purchase buttons and
// raises the results the test asks for, a HUD button with its attention mark.
#include "gameplay/EconomyFixture.h"

#include <cstdlib>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "meta/Offers/ChainOffer.h"
#include "meta/Offers/IInAppPurchases.h"
#include "meta/Offers/OfferSystem.h"
#include "screens/Offers/ChainOfferPopUp.h"
#include "screens/Rewards/RewardListPanel.h"
#include "world/Countries/Region.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Offers::IInAppPurchases;
using TQ::Offers::OfferSystem;

// The store as the tests control it: prices come from a fixed table, readiness and gaps from
// fields a test sets, and each attached button is recorded. Purchase results are raised by the
// test through results, the event the offer gets from OnPurchaseResult.
class FakePurchases : public IInAppPurchases {
public:
    std::optional<Product> GetProduct(const std::string& sku, std::string& error) const override {
        // Readiness is checked first, so a store that is not up gives this error for every
        // product, even one listed as missing.
        if (!ready) {
            error = "the store is not initialized";
            return std::nullopt;
        }
        if (missing.count(sku)) {
            error = "no product " + sku;
            return std::nullopt;
        }
        if (sku == "tq.chain_pack_1") return Product{"$1.99", "USD"};
        if (sku == "tq.chain_pack_2") return Product{"$4.99", "USD"};
        if (sku == "tq.chain_pack_3") return Product{"$9.99", "USD"};
        error = "no product " + sku;
        return std::nullopt;
    }
    void AttachIAPButton(Engine::GameObject& buttonObject, const std::string& sku) override {
        // Appends without looking for duplicates, so wiring the same link twice makes the list
        // longer and the size checks catch it.
        buttons.emplace_back(buttonObject.Name(), sku);
    }
    PurchaseResultEvent& OnPurchaseResult() override { return results; }
    bool StoreReady() const override { return ready; }

    bool ready = true;
    std::set<std::string> missing;
    std::vector<std::pair<std::string, std::string>> buttons;
    PurchaseResultEvent results;
};

// The chain as the game scene ships it.
Engine::Json ShippedChainOffer() {
    const char* root = std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets";
    std::ifstream in(std::filesystem::path(root) / "Scenes" / "Game.json");
    // Stays null until the walk finds a match, and a null result tells the caller that the scene
    // holds none.
    Engine::Json found;
    std::function<void(const Engine::Json&)> walk = [&](const Engine::Json& j) {
        // Ends the rest of the recursion once there is a match, so the first chain offer in
        // walking order wins.
        if (!found.is_null()) return;
        if (j.is_object()) {
            if (j.value("$type", std::string()) == "ChainOffer") {
                found = j;
                return;
            }
            for (const auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        }
    };
    walk(Engine::Json::parse(in));
    return found;
}

class ChainOfferTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The shipped assets have to be the root while the pop-up template is loaded; the root
        // then moves to the fixtures for the rest of the test. ShippedChainOffer builds its path
        // itself and does not depend on the root.
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        popUpTemplate = Engine::Template::Load("UI/Offers/ChainOfferPopUp");
        ASSERT_NE(popUpTemplate, nullptr);
        shipped = ShippedChainOffer();
        ASSERT_FALSE(shipped.is_null()) << "the game scene holds no chain offer";
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
        IInAppPurchases::Install(&purchases);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it must not stay installed
        // once the fixture is gone.
        IInAppPurchases::Uninstall(&purchases);
        EconomyFixture::TearDown();
    }
    // The defaults give a country that just qualifies, since the button appears at seven regions.
    // An empty country name skips both the regions and the choice, which leaves the scene without
    // a player country.
    void Launch(const std::string& country = "BB", int regions = 7) {
        afterEconomy = [this] {
            OfferTest::AddIdleStates(*host);
            auto* ui = runtime->Find("UI");
            rewardList = OfferTest::AddRewardList(*runtime, ui);
            queue = OfferTest::AddQueue(*host, *runtime, ui);
            Engine::Json fields = {{"_data", shipped["_data"]}};
            // Created through the type registry, so the shipped _data is read as serialized
            // fields. The offer joins the host last, with its template, open button and analytics
            // already set.
            auto o = std::shared_ptr<ChainOffer>(Engine::TypeRegistry::Instance().CreateAs<ChainOffer>("ChainOffer", fields));
            offer = o.get();
            offer->SetPopUpTemplate(popUpTemplate);
            auto open = OfferTest::AddOpenButton(*runtime, "ChainButton", ui);
            button = open.object, mark = open.mark;
            offer->SetOpenButton(open.button, mark);
            OfferTest::RecordAnalytics(*offer, events);
            host->AddEntityComponent(o);
        };
        BuildEconomy();
        if (!country.empty()) {
            GiveRegions(country, regions);
            Approve(country);
        }
    }
    void Relaunch() {
        Saves().SaveCacheToDisk();
        Restart();
        Launch();
    }
    // The country holds exactly count regions (new ones made up when the planet runs out).
    void GiveRegions(const std::string& key, int count) {
        // Surplus regions go from the back and missing ones are appended: a country with 2 regions
        // and a count of 7 gains five, extra0 to extra4.
        auto target = Country(key);
        while (int(target->Regions().size()) > count) target->RemoveRegion(target->Regions().back());
        for (int i = 0; int(target->Regions().size()) < count; ++i)
            target->AddRegion(std::make_shared<::Region>(key + "-extra" + std::to_string(i)));
    }
    ChainOfferPopUp* PopUp() const { return dynamic_cast<ChainOfferPopUp*>(offer->PopUp()); }
    ChainOfferLinkView* View(int i) const { return PopUp()->GetViewInUse(i); }
    std::string ButtonText(int i) const {
        return View(i)->gameObject()->FindChild("Claim")->FindChild("Text")->GetComponent<Engine::Label>()->Text();
    }
    std::string RewardText(int i) const {
        return View(i)->gameObject()->FindChild("Reward")->GetComponent<Engine::Label>()->Text();
    }
    // 2 claimed, 1 available, 0 locked, as the view shows it.
    int Shown(int i) const {
        // The Done mark is asked first, so a claimed link counts as 2 whatever its button says.
        // The numbers are the same as those of Stored and of the saved status.
        if (View(i)->gameObject()->FindChild("Done")->ActiveSelf()) return 2;
        return View(i)->IsInteractable() ? 1 : 0;
    }
    // Asks the link's data and not its view, so checking it next to Shown reveals a view that was
    // not refreshed.
    int Stored(int i) const { return offer->Data().GetDataAtIndex(i)->Status(); }
    // Raises the click without looking at IsInteractable; what the press leads to is up to the
    // listeners.
    void Press(int i) { View(i)->ButtonObject()->GetComponent<Engine::Button>()->onClick.Invoke(); }
    void Open() {
        button->GetComponent<Engine::Button>()->onClick.Invoke();
        // The click puts the offer in the queue; five frames take the queue past its next look,
        // when it shows the offer.
        Step(5);
        ASSERT_EQ(queue->CurrentOffer(), offer);
    }
    // A BigNumber holds a mantissa and a power of 1000: 5000 is 5 with index 1, and 5 * 1000^1
    // gives it back. As plain doubles, balances can be subtracted even when their prefixes differ.
    static double Plain(const BigNumber& b) { return double(b.Number()) * std::pow(1000.0, b.PrefixIndex()); }
    double Amount(ResourceType type) { return Plain(TheWallet().Get(type).Value()); }

    FakePurchases purchases;
    Engine::Json shipped;
    std::shared_ptr<const Engine::Template> popUpTemplate;
    OfferSystem* queue = nullptr;
    ChainOffer* offer = nullptr;
    TQ::UI::RewardListPanel* rewardList = nullptr;
    Engine::GameObject* button = nullptr;
    Engine::GameObject* mark = nullptr;
    std::vector<std::string> events;
};

ChainOfferData::ChainOfferLink Link(std::vector<std::pair<ResourceType, float>> rewards) {
    ChainOfferData::ChainOfferLink link;
    for (auto [type, amount] : rewards) {
        ChainOfferData::ChainOfferLinkReward r;
        r.ResourceType = type;
        r.ResourceAmount = BigNumber(amount);
        link.Rewards.push_back(r);
    }
    return link;
}

TEST(ChainOfferIdentity, CurrencyNumbersPlusRoundedMantissas) {
    struct Case {
        std::vector<std::pair<ResourceType, float>> rewards;
        int identity;
    };
    // Soft counts as 0 and Hard as 1, so 100 Soft and 5 Hard give 0 + 100 + 1 + 5 = 106. Halves go
    // to the even neighbour, which turns 2.5 into 2 and 3.5 into 4; the fourth case adds up to 9.
    const Case cases[] = {
        {{{ResourceType::Soft, 100}, {ResourceType::Hard, 5}}, 106},
        {{{ResourceType::Soft, 2.5f}}, 2},
        {{{ResourceType::Soft, 3.5f}}, 4},
        {{{ResourceType::Advertise_skip, 2.5f}, {ResourceType::Hard, 3.5f}}, 2 + 2 + 1 + 4},
        // 5000 is 5 K: the mantissa counts, not the whole amount.
        {{{ResourceType::Soft, 5000}}, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(Link(c.rewards).Identity(), c.identity);
    EXPECT_EQ(ChainOfferData::KeyOf(106), "ChainOffer106Status");
}

TEST_F(ChainOfferTest, TheShippedChainHasSixDistinctLinksFreeAndSold) {
    Launch();
    const auto& links = offer->Data()._chainOfOffers;
    ASSERT_EQ(links.size(), 6u);
    std::set<int> identities;
    // Adding the bool counts the sold links; the bounds 0 and 6 demand at least one link of each
    // kind without fixing how many.
    int sold = 0;
    for (const auto& l : links) {
        EXPECT_FALSE(l.Rewards.empty());
        identities.insert(l.Identity());
        sold += l.IsIAP();
    }
    EXPECT_EQ(identities.size(), 6u) << "two links would share their stored status";
    EXPECT_GT(sold, 0);
    EXPECT_LT(sold, 6);
    EXPECT_FALSE(links[0].IsIAP());
    // Ties the shipped data to the test that reads the save under ChainOffer106Status, the key
    // KeyOf makes from this number.
    EXPECT_EQ(links[0].Identity(), 106);
    ASSERT_EQ(PopUp()->ViewsInUse(), 6) << "every link has a view";
}

TEST_F(ChainOfferTest, AFreshSaveShowsTheFirstLinkAvailableAndItsClaimUnlocksTheNext) {
    Launch();
    // The default -1 is not a status, so getting it back shows that nothing is stored; a default
    // of 0 could not be told from a locked link.
    EXPECT_EQ(Saves().Load<int>("ChainOffer106Status", -1, Saves().DefaultCacheSettings()), -1) << "a start writes nothing";
    EXPECT_EQ(Shown(0), 1);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(Shown(i), 0) << i;
    EXPECT_EQ(RewardText(0), "100<sprite=0>+5<sprite=1>");
    EXPECT_EQ(ButtonText(1), "$1.99 USD");
    EXPECT_TRUE(mark->ActiveSelf());

    Open();
    // Read after Open, so income from the frames it runs is not mistaken for part of the reward.
    const double soft = Amount(ResourceType::Soft), hard = Amount(ResourceType::Hard);
    Press(0);
    EXPECT_NEAR(Amount(ResourceType::Soft) - soft, 100, 0.01);
    EXPECT_NEAR(Amount(ResourceType::Hard) - hard, 5, 0.01);
    EXPECT_TRUE(rewardList->gameObject()->ActiveSelf());
    EXPECT_EQ(rewardList->Rewards().size(), 2u);
    EXPECT_EQ(Shown(0), 2);
    EXPECT_EQ(Shown(1), 1);
    EXPECT_EQ(Saves().Load<int>("ChainOffer106Status", -1, Saves().DefaultCacheSettings()), 2);
    EXPECT_EQ(Stored(1), 1);
    EXPECT_EQ(Stored(2), 0);
    EXPECT_TRUE(log.Contains("0 offer claimed"));
    EXPECT_EQ(events, (std::vector<std::string>{"chain_offer_opened[]", R"(chain_offer_claimed["free",0,7])"}));

    // The new scene has the save alone to go by: claimed, available and locked have to come back
    // as 2, 1 and 0.
    Relaunch();
    EXPECT_EQ(Shown(0), 2);
    EXPECT_EQ(Shown(1), 1);
    EXPECT_EQ(Shown(2), 0);
    EXPECT_TRUE(mark->ActiveSelf()) << "link 1 waits for its purchase";
}

TEST_F(ChainOfferTest, AStoreLinkIsClaimedOnlyBySuccessForExactlyItsProduct) {
    Launch();
    Open();
    Press(0);
    ASSERT_EQ(Shown(1), 1);
    EXPECT_EQ(purchases.buttons, (std::vector<std::pair<std::string, std::string>>{
                                     {"Claim", "tq.chain_pack_1"}, {"Claim", "tq.chain_pack_2"}, {"Claim", "tq.chain_pack_3"}}));
    const double hard = Amount(ResourceType::Hard);
    // The press only buys (through the purchase button): nothing is claimed yet.
    Press(1);
    EXPECT_EQ(Shown(1), 1);
    // Three results that must change nothing: a failure for the right product, a success for
    // another one, and a success whose name merely begins with tq.chain_pack_1, which a prefix
    // comparison would let through.
    purchases.results.Invoke("tq.chain_pack_1", false);
    purchases.results.Invoke("tq.skips_pack_1", true);
    purchases.results.Invoke("tq.chain_pack_10", true);
    EXPECT_EQ(Shown(1), 1);
    EXPECT_EQ(Stored(1), 1);
    EXPECT_DOUBLE_EQ(Amount(ResourceType::Hard), hard);
    purchases.results.Invoke("tq.chain_pack_1", true);
    EXPECT_EQ(Shown(1), 2);
    EXPECT_EQ(Stored(1), 2);
    EXPECT_EQ(Stored(2), 1);
    EXPECT_NEAR(Amount(ResourceType::Hard) - hard, 50, 0.01);
    EXPECT_EQ(events.back(), R"(chain_offer_claimed["iap",1,7])");
}

TEST_F(ChainOfferTest, AnUnreadablePriceShowsQuestionMarksWithoutAPurchaseButton) {
    // Set before Launch, because the offer already meets the store while the scene starts.
    purchases.ready = false;
    Launch();
    EXPECT_EQ(ButtonText(1), "???$");
    EXPECT_FALSE(log.Contains("Fail when loading iap product price!")) << "a start before the store is ready reads no price";
    // The opening reads the prices even though the store never came up.
    Open();
    EXPECT_EQ(ButtonText(1), "???$");
    EXPECT_TRUE(log.Contains("Fail when loading iap product price! Token: tq.chain_pack_1, error: the store is not initialized"));
    EXPECT_TRUE(purchases.buttons.empty());
    // A delivered purchase still claims its link.
    Press(0);
    // Link 1 has neither price nor purchase button here, but claiming link 0 made it available,
    // and that is enough for a success to claim it.
    purchases.results.Invoke("tq.chain_pack_1", true);
    EXPECT_EQ(Stored(1), 2);
}

TEST_F(ChainOfferTest, AStoreThatComesUpLaterPricesTheLinksAtTheNextOpening) {
    purchases.ready = false;
    Launch();
    ASSERT_EQ(ButtonText(3), "???$");
    purchases.ready = true;
    Open();
    EXPECT_EQ(ButtonText(3), "$4.99 USD");
    // One button for each of the three sold links: the start with the store down attached none.
    EXPECT_EQ(purchases.buttons.size(), 3u);
}

// Lines of the price failure for token.
int PriceFailures(const Engine::LogCapture& log, const std::string& token) {
    int n = 0;
    // Counts lines, because Contains could not tell one failure from a repeated one. The comma
    // after the token keeps tq.chain_pack_1 from matching tq.chain_pack_10.
    for (const auto& line : log.Lines())
        n += line.text.find("Fail when loading iap product price! Token: " + token + ",") != std::string::npos;
    return n;
}

TEST_F(ChainOfferTest, TheStoreGettingReadyReadsThePricesOnceWithoutAnyFailureLogged) {
    purchases.ready = false;
    Launch();
    Step(3);
    EXPECT_TRUE(purchases.buttons.empty());
    purchases.ready = true;
    // One frame is enough and no opening is needed: the offer notices by itself that the store is
    // ready. The later frames and the opening must not attach the buttons again.
    Step(1);
    EXPECT_EQ(ButtonText(1), "$1.99 USD");
    EXPECT_EQ(ButtonText(3), "$4.99 USD");
    EXPECT_EQ(purchases.buttons.size(), 3u);
    Step(3);
    Open();
    EXPECT_EQ(purchases.buttons.size(), 3u) << "a priced link is wired once";
    EXPECT_FALSE(log.Contains("Fail when loading iap product price!"));
}

TEST_F(ChainOfferTest, AProductTheReadyStoreLacksIsLoggedAsBefore) {
    purchases.ready = false;
    purchases.missing = {"tq.chain_pack_2"};
    Launch();
    // The failure lines for the missing product go from 0 while the store is down to 1 over three
    // ready frames and 2 after the opening. The two priced links stay wired once, so the button
    // list ends at 2.
    Step(2);
    EXPECT_EQ(PriceFailures(log, "tq.chain_pack_2"), 0);
    purchases.ready = true;
    Step(3);
    EXPECT_EQ(PriceFailures(log, "tq.chain_pack_2"), 1) << "the ready store is asked once, not every frame";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Fail when loading iap product price! Token: tq.chain_pack_2, error: no product tq.chain_pack_2"));
    EXPECT_EQ(PriceFailures(log, "tq.chain_pack_1"), 0);
    EXPECT_EQ(ButtonText(3), "???$");
    EXPECT_EQ(ButtonText(1), "$1.99 USD");
    // Each opening tries the missing one again, as it did before.
    Open();
    EXPECT_EQ(PriceFailures(log, "tq.chain_pack_2"), 2);
    EXPECT_EQ(purchases.buttons.size(), 2u);
}

TEST_F(ChainOfferTest, TheButtonIsHiddenAtSixRegionsAndShownAtTheSeventh) {
    Launch("BB", 6);
    EXPECT_FALSE(button->ActiveSelf());
    Step(2);
    EXPECT_FALSE(button->ActiveSelf());
    Country("BB")->AddRegion(std::make_shared<::Region>("BB-seventh"));
    // The button may take a frame to follow the new region count, so the check comes after one
    // Step.
    Step(1);
    EXPECT_TRUE(button->ActiveSelf());
}

// The regions are in place before Approve and the test runs no frame of its own afterwards, so the
// choice of the country has to bring the button up.
TEST_F(ChainOfferTest, WithoutACountryTheButtonWaitsForTheChoice) {
    Launch("");
    EXPECT_FALSE(button->ActiveSelf());
    GiveRegions("BB", 7);
    Approve("BB");
    EXPECT_TRUE(button->ActiveSelf());
}

}  // namespace
}  // namespace GameplayTest

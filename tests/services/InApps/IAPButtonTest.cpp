// Store buttons: the click buys through the purchase front, the view shows the store's texts,
// the old price and the pack's rows, and a pack with nothing left cannot be bought.
#include "PurchaseFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "meta/Offers/IInAppPurchases.h"
#include "services/UI/IAPButton.h"
#include "services/UI/IAPButtonView.h"

using namespace PurchaseTest;
using TQ::UI::IAPButton;
using TQ::UI::IAPButtonView;

// Checks the store button from its price text to the purchase result, and the interface through
// which the offers use the same store. A button made from the store template gets its sku through
// Setup, and its view fills the texts from the product once frames are pumped. A click goes to the
// purchase side that the fixture started, and the result comes back after a Frame. The purchase
// side has to be started before a button is made for the store's texts to appear.
TEST(IAPButtonViewTest, OldPriceIsTwiceTheRoundedPriceLessACent) {
    struct Case {
        float price;
        const char* shown;
    };
    // 149 gives 2 * 149 - 0.01 = 297.99, and 0.99 rounds to 1 and gives 1.99. Both 1.45 and 2.45
    // count as 2 and give 3.99, so the rounding is not plain rounding to the nearest whole number:
    // std::round would turn 1.45 into 1 and show 1.99. A price of 0 is not held at zero and shows
    // -0.01.
    for (const Case& c : {Case{149, "297.99"}, Case{0.99f, "1.99"}, Case{1.45f, "3.99"}, Case{2.45f, "3.99"},
                          Case{2.99f, "5.99"}, Case{0, "-0.01"}})
        EXPECT_EQ(IAPButtonView::OldPrice(c.price), c.shown) << c.price;
}

namespace {

class IAPButtonTest : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        runtime = std::make_unique<Engine::Runtime>();
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
    }
    void TearDown() override {
        // The driver was built on the runtime, so it goes first; the runtime and its buttons go
        // before the base class takes the purchase side down.
        driver.reset();
        runtime.reset();
        Engine::UIScreen::Reset();
        PurchaseFixture::TearDown();
    }
    // A store button for the sku, set up before it starts.
    Engine::GameObject* Button(const std::string& sku, bool purchaseOnClick) {
        auto* root = runtime->Instantiate("Store/IAPButton");
        EXPECT_NE(root, nullptr);
        // Setup has to come before the first pumped frame, in which the button starts with the sku
        // it was given.
        root->GetComponent<IAPButton>()->Setup(sku, purchaseOnClick);
        driver->PumpFrames(1);
        return root;
    }
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
};

}  // namespace

TEST_F(IAPButtonTest, AClickBuysTheProductOnlyWithPurchaseOnClick) {
    Start(Engine::StoreScript{true, {}, {Engine::StoreOutcome::Buy}});
    auto* quiet = Button("tq.skips_pack_1", false);
    // Both buttons come from one template and share a path, so the component's event is invoked
    // directly instead of clicking by path.
    quiet->GetComponent<Engine::Button>()->onClick.Invoke();
    Frame();
    EXPECT_TRUE(results.empty());
    auto* buying = Button("tq.skips_pack_1", true);
    buying->GetComponent<Engine::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", true}}));
}

TEST_F(IAPButtonTest, TheViewShowsTheStoreTextsAndOldPrice) {
    Start();
    Button("tq.hard_pack_rub", false);
    EXPECT_EQ(driver->Text("IAPButton/Title"), "Crystals");
    EXPECT_EQ(driver->Text("IAPButton/Price"), "149 ₽");
    // Worked out from the numeric price 149, so it carries no currency sign, unlike the price
    // text, which is the store's own string.
    EXPECT_EQ(driver->Text("IAPButton/OldPrice"), "297.99");
    EXPECT_TRUE(runtime->Find("IAPButton/OldPrice")->GetComponent<Engine::Label>()->Strikethrough()) << "the old price is crossed out";
    EXPECT_FALSE(runtime->Find("IAPButton/Price")->GetComponent<Engine::Label>()->Strikethrough());
}

TEST_F(IAPButtonTest, AProductTheStoreDoesNotKnowKeepsTheDesignedTexts) {
    // The sku is in the catalogue, but the purchaser is told not to initialise, so no product is
    // known and the view leaves the template's texts, here empty ones.
    Start({}, false);
    Button("tq.skips_pack_1", false);
    EXPECT_EQ(driver->Text("IAPButton/Title"), "");
    EXPECT_EQ(driver->Text("IAPButton/OldPrice"), "");
}

TEST_F(IAPButtonTest, RewardRowsAreRebuiltAndAnEmptyPackCannotBeBought) {
    Start();
    auto* button = Button("tq.skips_pack_1", true);
    auto* view = button->GetComponent<IAPButtonView>();
    TQ::UI::RewardData a, b;
    a.Text = "10";
    b.Text = "500";
    // The flag alone decides whether the button can be pressed: two rows are listed, yet false
    // disables it.
    view->GenerateRewards({a, b}, false);
    auto* rows = runtime->Find("IAPButton/Rewards");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->Children().size(), 2u);
    auto* second = rows->Children()[1]->GetComponentInChildren<Engine::Label>(true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Text(), "500");
    EXPECT_FALSE(driver->Interactable("IAPButton"));
    // Replaces the rows and does not add to them: the count goes from 2 to 1 at once, with no
    // frame pumped in between.
    view->GenerateRewards({a}, true);
    EXPECT_EQ(rows->Children().size(), 1u);
    EXPECT_TRUE(driver->Interactable("IAPButton"));
}

TEST_F(IAPButtonTest, TheOffersSeeTheStoresPricesButtonsAndResults) {
    // Fetched before Start and used after it: the same pointer first reports no store and then a
    // ready one, so it answers from the current state.
    auto* offers = TQ::Offers::IInAppPurchases::Current();
    ASSERT_NE(offers, nullptr) << "the purchase side is not installed for the offers";
    std::string error;
    EXPECT_FALSE(offers->GetProduct("tq.skips_pack_1", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(offers->StoreReady());
    Start(Engine::StoreScript{true, {}, {Engine::StoreOutcome::Buy}});
    EXPECT_TRUE(offers->StoreReady());
    auto product = offers->GetProduct("tq.skips_pack_1", error);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->localizedPriceString, "$1.99");
    EXPECT_EQ(product->isoCurrencyCode, "USD");
    // The string may still hold the text of the failed lookup above; clearing it ties the next
    // check to the unknown sku alone.
    error.clear();
    EXPECT_FALSE(offers->GetProduct("tq.unknown", error));
    EXPECT_NE(error.find("tq.unknown"), std::string::npos);

    // The attached button buys its product on a click; the result arrives on the offers' event.
    auto* object = runtime->CreateObject("Link");
    // A bare object with an engine button and no store view; the attachment has to supply the
    // purchase on its own.
    object->AddComponent<Engine::Button>();
    offers->AttachIAPButton(*object, "tq.skips_pack_1");
    driver->PumpFrames(1);
    std::vector<std::pair<std::string, bool>> seen;
    auto id = offers->OnPurchaseResult().Add([&](const std::string& sku, bool ok) { seen.emplace_back(sku, ok); });
    object->GetComponent<Engine::Button>()->onClick.Invoke();
    Frame();
    // The listener holds a reference to the local list, so it must be gone before the test
    // returns.
    offers->OnPurchaseResult().Remove(id);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", true}}));
}

TEST_F(IAPButtonTest, APurchaserThatDoesNotInitialiseIsNoReadyStoreForTheOffers) {
    Start({}, false);
    Frame();
    EXPECT_FALSE(TQ::Offers::IInAppPurchases::Current()->StoreReady());
}

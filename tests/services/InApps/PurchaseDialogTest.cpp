// The store's purchase dialog pressed through the UI: Buy grants, Cancel fails, once each.
#include "PurchaseFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "services/InApps/StorePurchaseDialog.h"

using namespace PurchaseTest;
using Vostrand::InApps::StorePurchaseDialog;

namespace {

// Presses the store's own purchase dialog through the UI and checks that one press gives one
// result. With a dialog set, the store shows it for an order and waits for Buy or Cancel instead
// of following a script. Pump runs the UI first and the store after it, so a press is answered in
// the same step. The dialog belongs to the runtime, while the store only points to it, which fixes
// the order of the teardown.
class PurchaseDialogTest : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        runtime = std::make_unique<Engine::Runtime>();
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
        auto* root = runtime->Instantiate(StorePurchaseDialog::TemplatePath);
        ASSERT_NE(root, nullptr);
        dialog = root->GetComponent<StorePurchaseDialog>();
        ASSERT_NE(dialog, nullptr);
        driver->PumpFrames(1);
        Start();
        // Only possible after Start, which creates the store; before it the pointer is null.
        store->SetDialog(dialog);
    }
    void TearDown() override {
        // A failed assertion in SetUp can end it before the store exists, and TearDown still runs.
        // The dialog is detached before the runtime that owns it is destroyed.
        if (store) store->SetDialog(nullptr);
        driver.reset();
        runtime.reset();
        Engine::UIScreen::Reset();
        PurchaseFixture::TearDown();
    }
    // One frame of the UI, then the store's answers.
    void Pump() {
        driver->PumpFrames(1);
        Frame();
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    StorePurchaseDialog* dialog = nullptr;
};

}  // namespace

TEST_F(PurchaseDialogTest, BuyGrantsOnceAndCancelFails) {
    const std::string box = "StorePurchaseDialog/Dialog/Box/";
    EXPECT_TRUE(PurchaseManager::BuyProduct("tq.skips_pack_1"));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(driver->Text(box + "Title"), "Skip tickets");
    EXPECT_EQ(driver->Text(box + "Price"), "$1.99");
    EXPECT_TRUE(driver->Click(box + "Buy"));
    Pump();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", true}}));
    EXPECT_EQ(CountNamed("payment_succeed"), 1);

    EXPECT_TRUE(PurchaseManager::BuyProduct("tq.noads"));
    EXPECT_EQ(driver->Text(box + "Price"), "$3.99");
    EXPECT_TRUE(driver->Click(box + "Cancel"));
    Pump();
    // A second step gives a repeated answer the chance to show; the results must still hold a
    // single failure.
    Pump();
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", true}, {"tq.noads", false}}));
    // Still 1, from the first purchase: a cancelled order sends no payment event.
    EXPECT_EQ(CountNamed("payment_succeed"), 1);
    EXPECT_FALSE(store->Owns("tq.noads"));
}

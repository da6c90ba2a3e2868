// The purchase side of the shipped game scene, headless, each start in a process of its own:
// the store screen's packs show their rows, a press of a pack's button buys it through the
// store's dialog (or its script) and pays the pack once, a purchase left pending is paid at
// the next start, and the ad-free product is known as owned across starts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/services/LocalStore.h"
#include "engine/ui/UITestDriver.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "screens/Rewards/RewardListPanel.h"
#include "screens/Store/StorePanel.h"
#include "gameplay/SaveClearer.h"
#include "services/InApps/GrantLedger.h"
#include "services/InApps/MobileInAppPurchaser.h"
#include "services/InApps/PurchaseManager.h"
#include "services/InApps/PurchaseServices.h"
#include "services/SDK/AdRemoval.h"
#include "services/Vostrand/PayDesk.h"
#include "support/GameSceneSession.h"
#include "support/OwnProcess.h"
#include "support/TempDir.h"

using TestSupport::Findings;
using TestSupport::InOwnProcess;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using Vostrand::InApps::PurchaseManager;
using Vostrand::InApps::PurchaseServices;

namespace {

// Every path to a pack's button starts with this prefix, which is why it ends in a slash: adding
// "PackSkips1" names the button itself, and "/Price" after that names a label beneath it.
constexpr const char* Packs = "UI/Content/StorePanel/Window/Packs/";
// The skip tickets pack pays ten; a developer build's purchase hook adds its own ten.
#ifdef ORB_CHEATS
constexpr double PackTickets = 20;
#else
// The balance checks compare exactly against this amount, so it must be what one grant adds in
// this build and nothing more.
constexpr double PackTickets = 10;
#endif

// Replaces the whole config file, so a second call drops the outcomes of the first. The purchases
// text is pasted in as it is and must be a JSON array, such as ["pending"] or []. Call it before
// the process whose game should read it is started.
void WriteStoreScript(const std::filesystem::path& dir, const std::string& purchases) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so a process started afterwards reads it complete.
    std::ofstream(dir / "platform-config.json") << R"({"store_purchases": )" << purchases << "}";
}

// One start of the game over a data directory. Building another Session over the same directory in
// a new process is what these tests call the next start: whatever carries over must have gone
// through files there.
struct Session : TestSupport::GameSceneSession {
    explicit Session(const std::filesystem::path& dataDir) : GameSceneSession(dataDir, 3) {}
    // Gives the ticket balance as a plain number, or -1 without a wallet, so that a missing wallet
    // is not mistaken for an empty one.
    double Skips() const {
        auto* wallet = Wallet::Instance();
        if (!wallet) return -1;
        const auto& value = wallet->Get(ResourceType::Advertise_skip).Value();
        // The wallet splits an amount into a number and a prefix index, and each step of the index
        // is a factor of a thousand: 1.5 with index 1 is 1500, and with index 0 it is 1.5.
        return value.Number() * std::pow(1000.0, value.PrefixIndex());
    }
    // Shows the store panel directly and returns true only if the driver finds it active one frame
    // later; a scene without the panel gives false. The packs' buttons are pressed only after this
    // call.
    bool OpenStore() {
        auto* store = View<TQ::UI::StorePanel>();
        if (!store) return false;
        // Opened by hand over a fresh player's country choice, which the game would have
        // closed before its HUD could open the store: the choice lies over the lower packs.
        if (auto* choice = runtime.Find("UI/Content/SelectCountryPanel")) choice->SetActive(false);
        store->Show();
        Frames(1);
        return driver.Active("UI/Content/StorePanel");
    }
    // Checks each link before following it, so a scene without the services or the purchaser gives
    // false instead of a null access. Purchases go to the store only once the purchaser is
    // initialised; before that they are routed to the web flow.
    bool Ready() const {
        auto* services = PurchaseServices::Instance();
        return services && services->Purchaser() && services->Purchaser()->IsInitialized();
    }
};

}  // namespace

// Presses the same pack twice in one session, first cancelling and then buying. One balance read
// before both presses serves both checks: from 0 tickets it must still be 0 after Cancel and
// exactly PackTickets after Buy.
TEST(PurchasesInTheGameScene, APacksButtonBuysThroughTheDialogAndPaysOnce) {
    TestSupport::TempDir temp("orb-purchase-scene");
    // The body runs in another process, so its failures are collected in f and come back as text.
    // An empty string at the end means that every expectation held.
    std::string run = InOwnProcess([&](Findings& f) {
        Session game(temp.Path());
        f.Expect(game.loaded, "the game scene did not load");
        // Without a scene there is nothing to press, and the steps below would use objects that do
        // not exist; the failure is already recorded above.
        if (!game.loaded) return;
        f.Expect(game.Ready(), "the store did not initialise in the game scene");
        f.Expect(game.OpenStore(), "the store screen did not open");
        const std::string skips = std::string(Packs) + "PackSkips1";
        f.Expect(game.driver.Text(skips + "/Title") == "Skip tickets", "the pack's title: " + game.driver.Text(skips + "/Title"));
        f.Expect(game.driver.Text(skips + "/Price") == "$1.99", "the pack's price: " + game.driver.Text(skips + "/Price"));
        f.Expect(game.driver.Text(skips + "/OldPrice") == "3.99", "the pack's old price: " + game.driver.Text(skips + "/OldPrice"));
        // Either sign of a row is enough: the row object being active, or its label carrying text.
        f.Expect(game.driver.Active(skips + "/Rewards/Row") || !game.driver.Text(skips + "/Rewards/Row/Text").empty(),
                 "the pack shows no reward row");
        f.Expect(game.driver.Interactable(skips), "the pack's button cannot be pressed");

        std::vector<std::pair<std::string, bool>> results;
        // Results are kept in order with their product id, so comparing the whole list also
        // catches a result reported twice or for another product.
        PurchaseManager::e_onPurchaseResult.Add([&](const std::string& sku, bool ok) { results.emplace_back(sku, ok); });
        const double before = game.Skips();
        // Cancel first: nothing is paid.
        f.Expect(game.driver.Click(skips), "the pack's button took no click");
        game.Frames(2);
        f.Expect(game.driver.Active("StorePurchaseDialog/Dialog"), "the purchase dialog is not shown");
        f.Expect(game.driver.Text("StorePurchaseDialog/Dialog/Box/Title") == "Skip tickets", "the dialog's title");
        f.Expect(game.driver.Click("StorePurchaseDialog/Dialog/Box/Cancel"), "Cancel took no click");
        game.Frames(2);
        // The list must hold exactly this one entry: a cancel has to end in a failed result,
        // because a listener waiting for the outcome would otherwise never hear of it.
        f.Expect(results == std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", false}}, "the cancel's result");
        // This is the line the reward packs log on a failed result, so it also shows that the
        // result reached the side that pays.
        f.Expect(game.log.Contains("ERROR PURCHASING!"), "the cancel was not logged");
        f.Expect(game.Skips() == before, "a cancelled purchase paid");

        // Then Buy: ten tickets, once, and the reward list shows them.
        f.Expect(game.driver.Click(skips), "the pack's button took no second click");
        game.Frames(2);
        f.Expect(game.driver.Click("StorePurchaseDialog/Dialog/Box/Buy"), "Buy took no click");
        game.Frames(3);
        // The first entry is still the cancel from above, so two entries mean that Buy reported
        // once; a repeated report would make three.
        f.Expect(results.size() == 2 && results.back() == std::make_pair(std::string("tq.skips_pack_1"), true), "the buy's result");
        // The exact comparison catches both a missing and a double payment: with ten tickets a
        // pack, a gain of 0 or 20 fails.
        f.Expect(game.Skips() == before + PackTickets, "the pack did not pay its tickets once: " + std::to_string(game.Skips() - before));
        auto* list = game.View<TQ::UI::RewardListPanel>();
        f.Expect(list && list->gameObject()->ActiveSelf(), "the reward list is not shown");
        auto* store = PurchaseServices::Instance()->Store();
        // A purchase stays in this list until the store is told that it is complete. One left here
        // would be delivered again at the next start, although its tickets are already paid.
        f.Expect(store && store->UnfinishedTransactions().empty(), "the granted purchase was not confirmed to the store");
    });
    EXPECT_EQ(run, "");
}

// Uses three processes over one directory: the first leaves the purchase pending, the second must
// pay it, and the third must not pay it again. With ten tickets a pack and a first balance of 0,
// the balances are 0, 10 and 10.
TEST(PurchasesInTheGameScene, APurchaseLeftPendingIsPaidOnceAtTheNextStart) {
    TestSupport::TempDir temp("orb-purchase-pending");
    WriteStoreScript(temp.Path(), R"(["pending"])");
    std::string first = InOwnProcess([&](Findings& f) {
        Session game(temp.Path());
        f.Expect(game.loaded && game.Ready(), "the game scene or its store did not start");
        if (!game.loaded) return;
        const double before = game.Skips();
        game.OpenStore();
        f.Expect(game.driver.Click(std::string(Packs) + "PackSkips1"), "the pack's button took no click");
        game.Frames(3);
        // The purchase has been made but not granted, so the balance must not move in this
        // process.
        f.Expect(game.Skips() == before, "a pending purchase paid at once");
        // This one stored transaction is what the next start has to pick up; without it the later
        // checks would have nothing to pay.
        f.Expect(PurchaseServices::Instance()->Store()->UnfinishedTransactions().size() == 1, "the store holds no unfinished purchase");
        // The processes share no memory, so each balance travels to the final comparison through a
        // small file. Default stream formatting keeps six significant digits, which is plenty for
        // these ticket counts.
        std::ofstream(temp.Path() / "skips_first") << game.Skips();
        game.Frames(310);  // the game writes its save
    });
    EXPECT_EQ(first, "");
    // The later starts press nothing and have no scripted outcome, so tickets that appear there
    // can only come from the transaction left by the first process.
    WriteStoreScript(temp.Path(), "[]");
    // The index names the files skips0 and skips1. The failure message adds two to it because the
    // process above was the first start.
    for (int start = 0; start < 2; ++start) {
        std::string next = InOwnProcess([&](Findings& f) {
            Session game(temp.Path());
            f.Expect(game.loaded && game.Ready(), "the game scene or its store did not start again");
            // Gives the stored purchase a few frames to be delivered and granted before the
            // balance is read.
            game.Frames(3);
            auto* wallet = Wallet::Instance();
            f.Expect(wallet != nullptr, "no wallet");
            f.Expect(PurchaseServices::Instance()->Store()->UnfinishedTransactions().empty(), "the delivered purchase is still unfinished");
            std::ofstream(temp.Path() / ("skips" + std::to_string(start))) << game.Skips();
            // The tickets paid in this start must reach the save before the process ends. The
            // store no longer holds the purchase, so the following start can know them only from
            // the save.
            game.Frames(310);
        });
        EXPECT_EQ(next, "") << "start " << start + 2;
    }
    // A file that was never written leaves its variable at -1, so a process that failed early
    // shows up in the range check below instead of passing as a balance of 0.
    double first_ = -1, second = -1, third = -1;
    std::ifstream(temp.Path() / "skips_first") >> first_;
    std::ifstream(temp.Path() / "skips0") >> second;
    std::ifstream(temp.Path() / "skips1") >> third;
    // The next start pays the pack's ten tickets, the start after that nothing more.
    EXPECT_GE(first_, 0);
    EXPECT_EQ(second, first_ + PackTickets);
    EXPECT_EQ(third, second);
}

// Buys the ad-free product in one process and looks for it in a second one. Both ends are asked
// each time, the purchase side and the ads side, because the ads side has to follow what the
// purchase side knows.
TEST(PurchasesInTheGameScene, TheAdFreeProductIsKnownOwnedAcrossStarts) {
    TestSupport::TempDir temp("orb-purchase-noads");
    // The scripted "buy" answers in place of the dialog, so pressing the pack's button is enough
    // and no Buy click follows.
    WriteStoreScript(temp.Path(), R"(["buy"])");
    std::string first = InOwnProcess([&](Findings& f) {
        Session game(temp.Path());
        f.Expect(game.loaded && game.Ready(), "the game scene or its store did not start");
        if (!game.loaded) return;
        // The directory is new, so nothing may be owned yet. Without this check, an answer that
        // was true from the beginning would pass everything below.
        f.Expect(!PurchaseManager::AdsRemoved(), "ads removed before any purchase");
        f.Expect(!TQ::SDK::AdRemoval::AdsRemoved(), "the ads side sees an ad removal before any purchase");
        int raised = 0;
        // Counts the calls instead of setting a flag, so a removal announced twice fails as well.
        // It subscribes before the press so as not to miss the event.
        PurchaseManager::e_onAdsRemoved.Add([&] { ++raised; });
        game.OpenStore();
        f.Expect(game.driver.Click(std::string(Packs) + "PackNoAds"), "the ad-free button took no click");
        game.Frames(3);
        f.Expect(PurchaseManager::AdsRemoved(), "the ad-free product bought, ads are not removed");
        f.Expect(TQ::SDK::AdRemoval::AdsRemoved(), "the ads side does not see the bought ad removal");
        f.Expect(raised == 1, "the removal was raised " + std::to_string(raised) + " times");
    });
    EXPECT_EQ(first, "");
    WriteStoreScript(temp.Path(), "[]");
    std::string next = InOwnProcess([&](Findings& f) {
        Session game(temp.Path());
        f.Expect(game.loaded, "the game scene did not load again");
        // Nothing is pressed in this process, so the answer has to come from what the first one
        // left on disk.
        f.Expect(PurchaseManager::AdsRemoved(), "the ad removal was forgotten at the next start");
        f.Expect(TQ::SDK::AdRemoval::AdsRemoved(), "the ads side forgot the ad removal at the next start");
    });
    EXPECT_EQ(next, "");
}

// Follows a pack priced in roubles: the routing must pass over the store's dialog and open the
// payment overlay, and cancelling there must come back through the same result event as a store
// purchase.
TEST(PurchasesInTheGameScene, TheRoublePackGoesToTheWebFlowWhoseOverlayAsksForAContact) {
    TestSupport::TempDir temp("orb-purchase-web");
    std::string run = InOwnProcess([&](Findings& f) {
        Session game(temp.Path());
        f.Expect(game.loaded && game.Ready(), "the game scene or its store did not start");
        if (!game.loaded) return;
        // Without a seller a web purchase also ends in one failed result, which would look just
        // like the cancel expected below, so its presence is checked first.
        f.Expect(PurchaseServices::Instance()->Seller() != nullptr, "no web payment flow in the scene");
        std::vector<std::pair<std::string, bool>> results;
        PurchaseManager::e_onPurchaseResult.Add([&](const std::string& sku, bool ok) { results.emplace_back(sku, ok); });
        game.OpenStore();
        f.Expect(game.driver.Click(std::string(Packs) + "PackHardRub"), "the rouble pack's button took no click");
        game.Frames(2);
        f.Expect(!game.driver.Active("StorePurchaseDialog/Dialog"), "the store's dialog opened for a rouble price");
        f.Expect(game.driver.Active("PayDeskOverlay"), "the payment overlay is not shown");
        f.Expect(game.driver.Active("PayDeskOverlay/Box/Contact"), "the overlay does not ask for a contact");
        f.Expect(game.driver.Click("PayDeskOverlay/Box/Cancel"), "the overlay's cancel took no click");
        game.Frames(1);
        f.Expect(results == std::vector<std::pair<std::string, bool>>{{"tq.hard_pack_rub", false}}, "the cancel's result");
        f.Expect(!game.driver.Active("PayDeskOverlay"), "the overlay stayed after the cancel");
    });
    EXPECT_EQ(run, "");
}

// Plants two things that a reset must spare, an ad removal paid on the web and a ledger entry,
// then clears the save and looks for both in a new process.
TEST(PurchasesInTheGameScene, ASaveResetKeepsTheWebPaidAdRemovalAndTheGrants) {
    TestSupport::TempDir temp("orb-purchase-reset");
    std::string first = InOwnProcess([&](Findings& f) {
        Session game(temp.Path());
        f.Expect(game.loaded && game.Ready(), "the game scene or its store did not start");
        if (!game.loaded) return;
        // Raising the pay desk's result directly stands for a finished web payment. The store has
        // no transaction for it, so it could not restore the ownership later; only saved data can.
        Vostrand::PayDesk::e_onPurchaseResult.Invoke("tq.noads", true);
        f.Expect(PurchaseManager::AdsRemoved(), "the web-paid ad removal did not remove ads");
        auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
        f.Expect(saves != nullptr, "no save store");
        if (!saves) return;
        // Writes the ledger's text straight into the save: a JSON array with one transaction id.
        // The "web:" prefix keeps such ids apart from the "store:" ids that store purchases leave
        // in the ledger.
        saves->Save<std::string>(Vostrand::InApps::GrantLedger::SaveKey, R"(["web:paid-1"])", saves->DefaultCacheSettings());
        auto* clearer = game.Controller<TQ::Gameplay::SaveClearer>();
        f.Expect(clearer != nullptr, "no save clearer");
        if (!clearer) return;
        clearer->ClearSaveFromOffer();
        game.Frames(3);
        // No quit: what the reset kept must already be on disk.
    });
    EXPECT_EQ(first, "");
    std::string next = InOwnProcess([&](Findings& f) {
        Session game(temp.Path());
        f.Expect(game.loaded, "the game scene did not load after the reset");
        auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
        f.Expect(PurchaseManager::AdsRemoved(), "the reset forgot the web-paid ad removal");
        // The default is an empty string, so a wiped ledger cannot match. The comparison is on the
        // exact text, so an added or lost entry fails too.
        f.Expect(saves && saves->Load<std::string>(Vostrand::InApps::GrantLedger::SaveKey, "") == R"(["web:paid-1"])",
                 "the reset wiped the grant ledger");
    });
    EXPECT_EQ(next, "");
}

// The local store: catalogue, initialisation, scripted purchases, signed receipts and the
// transactions kept on disk until the game confirms them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/services/LocalStore.h"
#include "support/TempDir.h"

using namespace Engine;
using TestSupport::TempDir;

namespace {

// Checks the local store from catalogue to confirmed purchase. A test creates a LocalStore on a
// temporary directory, calls Initialize with a listener, and then Update, which is where results
// reach that listener. Purchases follow the same two steps: InitiatePurchase starts one, a
// StoreScript or a dialog decides it, and the next Update reports it. Transactions and the signing
// key live in the directory, so a second store on the same path stands for a restart.
// TestCatalogue gives a small fixed catalogue in which only one product has a Russian title.
StoreCatalogue TestCatalogue() {
    std::string error;
    auto c = StoreCatalogue::Parse(R"({"products": [
      {"id": "pack", "type": "Consumable", "title": {"en": "Pack", "ru": "Набор"}, "price": 1.99, "currency": "USD", "priceString": "$1.99"},
      {"id": "noads", "type": "NonConsumable", "title": {"en": "No ads"}, "price": 3.99, "currency": "USD", "priceString": "$3.99"}]})",
                                   error);
    EXPECT_TRUE(c) << error;
    return *c;
}

// The products the game asks for. The last one is absent from the test catalogue on purpose, to
// show that unknown ids are left out while the rest still initialise.
const std::vector<std::pair<std::string, StoreProductType>> Products = {
    {"pack", StoreProductType::Consumable}, {"noads", StoreProductType::NonConsumable}, {"missing", StoreProductType::Consumable}};

// Records every callback so tests can count and compare them. The answer field decides what
// ProcessPurchase returns: Complete confirms the transaction, while Pending leaves it to be
// delivered again at a later initialisation.
struct Listener : IStoreListener {
    int initialized = 0;
    std::vector<StoreInitFailure> initFailures;
    std::vector<StoreProduct> delivered;
    std::vector<std::pair<std::string, StorePurchaseFailure>> failures;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    void OnInitialized() override { ++initialized; }
    void OnInitializeFailed(StoreInitFailure r) override { initFailures.push_back(r); }
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& p) override {
        delivered.push_back(p);
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& p, StorePurchaseFailure r) override { failures.emplace_back(p.id, r); }
};

// Keeps the answer callback instead of calling it, so the test chooses when the player replies and
// can look at the store while the question is open.
struct FakeDialog : IStorePurchaseDialog {
    std::string title, price;
    std::function<void(bool)> answer;
    int hidden = 0;
    void Show(const std::string& t, const std::string& p, std::function<void(bool)> a) override {
        title = t, price = p, answer = std::move(a);
    }
    void Hide() override { ++hidden; }
};

// The signed purchase text and signature inside a receipt.
std::pair<std::string, std::string> Signed(const std::string& receipt) {
    // The receipt is JSON inside JSON: Payload is a string that must be parsed again to reach the
    // signed text. That text is returned exactly as it was signed, because rebuilding it from
    // parsed values could change its bytes and break the signature.
    auto r = nlohmann::json::parse(receipt);
    auto payload = nlohmann::json::parse(r["Payload"].get<std::string>());
    return {payload["json"].get<std::string>(), payload["signature"].get<std::string>()};
}

}  // namespace

// Covers empty text, a wrong top-level type, an entry without an id, one without a price, an
// unknown type and a repeated id. Every refusal must also fill in the error message.
TEST(LocalStoreTest, CatalogueRefusesBrokenEntries) {
    for (const char* text : {"", "[]", R"({"products": [{"price": 1}]})", R"({"products": [{"id": "a"}]})",
                             R"({"products": [{"id": "a", "price": 1, "type": "Gift"}]})",
                             R"({"products": [{"id": "a", "price": 1}, {"id": "a", "price": 2}]})"}) {
        std::string error;
        EXPECT_FALSE(StoreCatalogue::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(LocalStoreTest, TheShippedCatalogueParses) {
    // The shipped file is found through the ORB_ASSETS variable, so the test fails at once when
    // that is not set.
    const char* root = std::getenv("ORB_ASSETS");
    ASSERT_TRUE(root);
    std::ifstream in(std::string(root) + "/Store/Catalogue.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto c = StoreCatalogue::Parse(text.str(), error);
    ASSERT_TRUE(c) << error;
    ASSERT_TRUE(c->Find("tq.skips_pack_1"));
    bool rub = false;
    for (const auto& p : c->products) {
        // Set once any product is priced in roubles and never cleared again, so one such product
        // is enough. The titles, in contrast, are required of every product in all five languages.
        rub = rub || p.currency == "RUB";
        for (const char* locale : {"en", "de", "fr", "es", "ru"}) EXPECT_TRUE(p.titles.count(locale)) << p.id << locale;
    }
    EXPECT_TRUE(rub);
}

TEST(LocalStoreTest, InitialisesOnlyOnUpdateWithTheKnownProducts) {
    TempDir dir("orb-store");
    LocalStore store(TestCatalogue(), dir.Path(), "ru");
    Listener l;
    // Initialize must not call the listener itself. The count stays 0 until Update, so the caller
    // is never re-entered from its own call.
    store.Initialize(Products, &l);
    EXPECT_EQ(l.initialized, 0);
    store.Update();
    EXPECT_EQ(l.initialized, 1);
    ASSERT_EQ(store.Products().size(), 2u);
    EXPECT_EQ(store.Find("pack")->title, "Набор");
    EXPECT_EQ(store.Find("noads")->title, "No ads");  // English when the locale has none
    EXPECT_EQ(store.Find("pack")->isoCurrencyCode, "USD");
    EXPECT_EQ(store.Find("missing"), nullptr);
}

// Two ways to fail: a scripted reason, which must reach the listener unchanged, and a request in
// which no product is known to the catalogue. One unknown id among known ones is not a failure.
TEST(LocalStoreTest, InitialisationFailures) {
    TempDir dir("orb-store");
    {
        StoreScript script;
        script.initSucceeds = false;
        script.initFailure = StoreInitFailure::AppNotKnown;
        LocalStore store(TestCatalogue(), dir.Path(), "en", script);
        Listener l;
        store.Initialize(Products, &l);
        store.Update();
        EXPECT_EQ(l.initFailures, std::vector<StoreInitFailure>{StoreInitFailure::AppNotKnown});
        EXPECT_FALSE(store.Initialized());
    }
    LocalStore store(TestCatalogue(), dir.Path());
    Listener l;
    store.Initialize({{"nothing", StoreProductType::Consumable}}, &l);
    store.Update();
    EXPECT_EQ(l.initFailures, std::vector<StoreInitFailure>{StoreInitFailure::NoProductsAvailable});
}

TEST(LocalStoreTest, ScriptedOutcomes) {
    // One row per scripted outcome, with what the listener should have received after a single
    // Update.
    struct Case {
        StoreOutcome outcome;
        int deliveries;
        std::vector<std::pair<std::string, StorePurchaseFailure>> failures;
        std::size_t unfinished;  // after the listener answered Complete
    };
    // Twice delivers one purchase two times under the same transaction id, which lets a game's
    // duplicate check be exercised. Pending delivers nothing but leaves one unfinished
    // transaction, while Cancel and Decline leave only a failure.
    for (const Case& c : {Case{StoreOutcome::Buy, 1, {}, 0}, Case{StoreOutcome::Twice, 2, {}, 0},
                          Case{StoreOutcome::Pending, 0, {}, 1},
                          Case{StoreOutcome::Cancel, 0, {{"pack", StorePurchaseFailure::UserCancelled}}, 0},
                          Case{StoreOutcome::Decline, 0, {{"pack", StorePurchaseFailure::PaymentDeclined}}, 0}}) {
        // A new directory for each row keeps the transactions of one outcome from being delivered
        // in the next.
        TempDir dir("orb-store");
        StoreScript script;
        script.purchases = {c.outcome};
        LocalStore store(TestCatalogue(), dir.Path(), "en", script);
        Listener l;
        store.Initialize(Products, &l);
        store.Update();
        store.InitiatePurchase("pack");
        EXPECT_TRUE(l.delivered.empty());  // never from the call itself
        store.Update();
        EXPECT_EQ(static_cast<int>(l.delivered.size()), c.deliveries) << static_cast<int>(c.outcome);
        EXPECT_EQ(l.failures, c.failures) << static_cast<int>(c.outcome);
        EXPECT_EQ(store.UnfinishedTransactions().size(), c.unfinished) << static_cast<int>(c.outcome);
        if (c.deliveries == 2) {
            EXPECT_EQ(l.delivered[0].transactionId, l.delivered[1].transactionId);
        }
    }
}

TEST(LocalStoreTest, ReceiptIsSignedByThePersistentPrivateKey) {
    TempDir dir("orb-store");
    StoreScript script;
    script.purchases = {StoreOutcome::Buy};
    // Key and receipt are copied out of the block so they can be checked after the store that made
    // them is gone.
    LocalStore::PublicKey key{};
    std::string receipt, transaction;
    {
        LocalStore store(TestCatalogue(), dir.Path(), "en", script);
        Listener l;
        store.Initialize(Products, &l);
        store.Update();
        store.InitiatePurchase("pack");
        store.Update();
        ASSERT_EQ(l.delivered.size(), 1u);
        receipt = l.delivered[0].receipt;
        transaction = l.delivered[0].transactionId;
        key = store.StoreKey();
    }
    struct stat st {};
    ASSERT_EQ(::stat((dir.Path() / LocalStore::KeyFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto r = nlohmann::json::parse(receipt);
    EXPECT_EQ(r["TransactionID"], transaction);
    auto [text, signature] = Signed(receipt);
    auto purchase = nlohmann::json::parse(text);
    EXPECT_EQ(purchase["productId"], "pack");
    EXPECT_EQ(purchase["orderId"], transaction);
    EXPECT_TRUE(LocalStore::Verify(key, text, signature));
    // A single added space must break the signature, and a signature that cannot be decoded must
    // give false rather than an exception.
    EXPECT_FALSE(LocalStore::Verify(key, text + " ", signature));
    EXPECT_FALSE(LocalStore::Verify(key, text, "not base64!"));

    // The same installation keeps its key; another one has its own.
    LocalStore again(TestCatalogue(), dir.Path());
    EXPECT_EQ(again.StoreKey(), key);
    TempDir other("orb-store");
    // A store in another directory makes its own key, so a receipt from the first installation
    // must not verify against it.
    LocalStore stranger(TestCatalogue(), other.Path());
    EXPECT_NE(stranger.StoreKey(), key);
    EXPECT_FALSE(LocalStore::Verify(stranger.StoreKey(), text, signature));
}

TEST(LocalStoreTest, UnconfirmedTransactionsComeBackAtEveryInitialisationUntilConfirmed) {
    TempDir dir("orb-store");
    std::string transaction;
    {
        StoreScript script;
        script.purchases = {StoreOutcome::Buy};
        LocalStore store(TestCatalogue(), dir.Path(), "en", script);
        Listener l;
        // The listener does not confirm the purchase, so the transaction must stay on disk when
        // this store is destroyed.
        l.answer = PurchaseProcessingResult::Pending;
        store.Initialize(Products, &l);
        store.Update();
        store.InitiatePurchase("pack");
        store.Update();
        ASSERT_EQ(l.delivered.size(), 1u);
        transaction = l.delivered[0].transactionId;
    }
    // Two restarts in a row, both still unconfirmed, show that delivering a transaction does not
    // by itself remove it. These stores have no script, so what arrives can only come from disk.
    for (int run = 0; run < 2; ++run) {
        LocalStore store(TestCatalogue(), dir.Path());
        Listener l;
        l.answer = PurchaseProcessingResult::Pending;
        store.Initialize(Products, &l);
        store.Update();
        ASSERT_EQ(l.delivered.size(), 1u) << run;
        EXPECT_EQ(l.delivered[0].transactionId, transaction);
    }
    {
        LocalStore store(TestCatalogue(), dir.Path());
        Listener l;
        store.Initialize(Products, &l);
        store.Update();  // answered Complete this time
        EXPECT_EQ(l.delivered.size(), 1u);
    }
    // After the Complete answer a further restart must deliver nothing.
    LocalStore store(TestCatalogue(), dir.Path());
    Listener l;
    store.Initialize(Products, &l);
    store.Update();
    EXPECT_TRUE(l.delivered.empty());
}

// Ownership outlives the confirmed transaction and the restart. The second store is scripted to
// sell, so the refusal must come from the ownership check and not from the lack of a purchase
// outcome.
TEST(LocalStoreTest, NonConsumableIsOwnedAndNotSoldAgain) {
    TempDir dir("orb-store");
    {
        StoreScript script;
        script.purchases = {StoreOutcome::Buy};
        LocalStore store(TestCatalogue(), dir.Path(), "en", script);
        Listener l;
        store.Initialize(Products, &l);
        store.Update();
        store.InitiatePurchase("noads");
        store.Update();
        EXPECT_TRUE(store.Owns("noads"));
    }
    StoreScript script;
    script.purchases = {StoreOutcome::Buy};
    LocalStore store(TestCatalogue(), dir.Path(), "en", script);
    Listener l;
    store.Initialize(Products, &l);
    store.Update();
    EXPECT_TRUE(store.Owns("noads"));
    store.InitiatePurchase("noads");
    store.Update();
    EXPECT_TRUE(l.delivered.empty());
    EXPECT_EQ(l.failures, (std::vector<std::pair<std::string, StorePurchaseFailure>>{
                              {"noads", StorePurchaseFailure::DuplicateTransaction}}));
}

TEST(LocalStoreTest, RefusedPurchases) {
    TempDir dir("orb-store");
    // Declared before the store, which is handed a pointer to it, so the dialog is destroyed after
    // the store.
    FakeDialog dialog;
    LocalStore store(TestCatalogue(), dir.Path());
    store.SetDialog(&dialog);
    Listener l;
    // No listener has been given yet, so this failure has to be kept until one is. It must still
    // arrive, and as the first of the three.
    store.InitiatePurchase("pack");  // not initialised
    store.Initialize(Products, &l);
    store.Update();
    store.InitiatePurchase("missing");
    store.InitiatePurchase("pack");  // waits in the dialog
    // Only one purchase may be open at a time. The second is refused although it names the same
    // product, and the first goes on waiting without a result.
    store.InitiatePurchase("pack");  // a second while the first waits
    store.Update();
    using F = StorePurchaseFailure;
    EXPECT_EQ(l.failures, (std::vector<std::pair<std::string, F>>{
                              {"pack", F::PurchasingUnavailable}, {"missing", F::ProductUnavailable}, {"pack", F::ExistingPurchasePending}}));
}

TEST(LocalStoreTest, DialogShowsTitleAndPriceAndItsAnswerArrivesOnUpdate) {
    TempDir dir("orb-store");
    FakeDialog dialog;
    LocalStore store(TestCatalogue(), dir.Path());
    store.SetDialog(&dialog);
    Listener l;
    store.Initialize(Products, &l);
    store.Update();
    store.InitiatePurchase("pack");
    EXPECT_EQ(dialog.title, "Pack");
    EXPECT_EQ(dialog.price, "$1.99");
    EXPECT_TRUE(store.PurchaseInProgress());
    // Answering does not call the listener directly. The refusal is passed on by the next Update,
    // which also hides the dialog.
    dialog.answer(false);
    EXPECT_TRUE(l.failures.empty());
    store.Update();
    EXPECT_EQ(dialog.hidden, 1);
    EXPECT_EQ(l.failures.size(), 1u);
    // A refused purchase must leave the store ready for another, so the same product can be bought
    // straight away.
    store.InitiatePurchase("pack");
    dialog.answer(true);
    store.Update();
    EXPECT_EQ(l.delivered.size(), 1u);
    EXPECT_FALSE(store.PurchaseInProgress());
}

// With nothing to decide the purchase it must fail instead of staying open, because a purchase
// left in progress would block later ones.
TEST(LocalStoreTest, WithoutDialogOrScriptPurchasingIsUnavailable) {
    TempDir dir("orb-store");
    LocalStore store(TestCatalogue(), dir.Path());
    Listener l;
    store.Initialize(Products, &l);
    store.Update();
    store.InitiatePurchase("pack");
    store.Update();
    EXPECT_EQ(l.failures, (std::vector<std::pair<std::string, StorePurchaseFailure>>{
                              {"pack", StorePurchaseFailure::PurchasingUnavailable}}));
    EXPECT_FALSE(store.PurchaseInProgress());
}

// The transaction must be stored before the game hears of it, otherwise a crash could lose a paid
// purchase. When storing fails, the listener gets Unknown and neither ownership nor an unfinished
// transaction may remain in memory.
TEST(LocalStoreTest, APurchaseThatCannotBeKeptOnDiskIsNotMade) {
    TempDir dir("orb-store");
    StoreScript script;
    script.purchases = {StoreOutcome::Buy};
    LocalStore store(TestCatalogue(), dir.Path(), "en", script);
    Listener l;
    store.Initialize(Products, &l);
    store.Update();
    // A folder where the transactions file belongs: the write cannot replace it.
    std::filesystem::create_directory(dir.Path() / LocalStore::LedgerFileName);
    // The file inside keeps the folder from being empty, so it cannot simply be replaced by a
    // renamed file.
    std::ofstream(dir.Path() / LocalStore::LedgerFileName / "keep") << "x";
    store.InitiatePurchase("noads");
    store.Update();
    EXPECT_TRUE(l.delivered.empty());
    EXPECT_EQ(l.failures, (std::vector<std::pair<std::string, StorePurchaseFailure>>{{"noads", StorePurchaseFailure::Unknown}}));
    EXPECT_FALSE(store.Owns("noads"));
    EXPECT_TRUE(store.UnfinishedTransactions().empty());
}

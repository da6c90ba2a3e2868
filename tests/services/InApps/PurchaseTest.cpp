// The purchase front and the store purchaser: routing, granting only on a receipt that holds
// up, once per transaction, and what stays pending for the next start.
#include "PurchaseFixture.h"

#include "services/Vostrand/ExtensionMethods.h"
#include "services/Vostrand/PayDesk.h"
#include "services/Startup/GamingServices.h"

using namespace PurchaseTest;
using Engine::PurchaseProcessingResult;
using Engine::StoreOutcome;
using Vostrand::ExtensionMethods;
using Vostrand::PayDesk;

namespace {

// Builds a store script whose outcomes are used up in order, one for each purchase: with Cancel
// and Decline, the first purchase is cancelled and the second declined.
Engine::StoreScript Outcomes(std::initializer_list<StoreOutcome> outcomes) {
    Engine::StoreScript s;
    s.purchases = outcomes;
    return s;
}

// Sells through a recording web flow for the life of the object.
struct RecordingWebFlow {
    std::vector<std::string> skus;
    // The installed function keeps a pointer to this object, so the object must stay where it was
    // built, neither copied nor moved, until its destructor clears the seller.
    RecordingWebFlow() {
        PayDesk::SetSeller([this](const std::string& sku) {
            skus.push_back(sku);
            return true;
        });
    }
    // The seller is shared by the whole program. Left in place, it would write into a destroyed
    // object when a later test buys through the web.
    ~RecordingWebFlow() { PayDesk::SetSeller({}); }
};

}  // namespace

// Checks the routing rule on its own, without a store. A missing product, a price in RUB or the
// country RU is each enough for the web flow. The codes are compared with their case, so "rub"
// with "ru" stays with the store.
TEST(PurchaseRoutingTest, WhichPurchasesGoToTheWebFlow) {
    Engine::StoreProduct usd;
    usd.isoCurrencyCode = "USD";
    Engine::StoreProduct rub;
    rub.isoCurrencyCode = "RUB";
    Engine::StoreProduct lowerRub;
    lowerRub.isoCurrencyCode = "rub";
    struct Case {
        const Engine::StoreProduct* product;
        const char* country;
        bool web;
    };
    for (const Case& c : {Case{nullptr, "", true}, Case{&rub, "DE", true}, Case{&usd, "RU", true}, Case{&usd, "DE", false},
                          Case{&usd, "", false}, Case{&lowerRub, "ru", false}})
        EXPECT_EQ(PurchaseManager::UsesWebFlow(c.product, c.country), c.web)
            << (c.product ? c.product->isoCurrencyCode : "none") << " " << c.country;
}

// Covers three ways into the web flow: a purchaser that is not initialised, a rouble price and an
// id the store does not know. The recorder belongs to the test and not to the fixture, so it
// outlives Drop and collects the ids of both starts.
TEST_F(PurchaseFixture, UnknownRoubleAndUninitialisedPurchasesGoToTheWebFlow) {
    RecordingWebFlow web;
    Start({}, false);  // never initialised
    EXPECT_TRUE(PurchaseManager::BuyProduct("tq.skips_pack_1"));
    Drop();
    Start(Outcomes({StoreOutcome::Buy}));
    ASSERT_TRUE(purchaser->IsInitialized());
    EXPECT_TRUE(PurchaseManager::BuyProduct("tq.hard_pack_rub"));
    EXPECT_TRUE(PurchaseManager::BuyProduct("tq.unknown"));
    // An empty id is refused outright, so it must not appear in the recorded list below.
    EXPECT_FALSE(PurchaseManager::BuyProduct(""));
    EXPECT_EQ(web.skus, (std::vector<std::string>{"tq.skips_pack_1", "tq.hard_pack_rub", "tq.unknown"}));
    EXPECT_TRUE(results.empty());
    // The store answers on a later frame, so an empty result list alone would not reveal a
    // purchase that had begun there.
    EXPECT_FALSE(store->PurchaseInProgress());
}

TEST_F(PurchaseFixture, WithoutAWebFlowAPurchaseStillEndsInOneFailedResult) {
    Start({}, false);
    // True does not mean that the product was bought: here it comes together with a failed result,
    // raised within the call and without a frame in between. Callers have to go by the result
    // event.
    EXPECT_TRUE(PurchaseManager::BuyProduct("tq.skips_pack_1"));
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", false}}));
}

// Buys the same pack twice. Each purchase is a transaction of its own, so both are granted and
// "payment_succeed" reaches 2, while "Unique_PU" is sent for the first purchase only and stays at
// 1.
TEST_F(PurchaseFixture, ABoughtPackIsGrantedOnceAndReported) {
    Start(Outcomes({StoreOutcome::Buy, StoreOutcome::Buy}));
    EXPECT_TRUE(PurchaseManager::BuyProduct("tq.skips_pack_1"));
    EXPECT_TRUE(results.empty());  // the store answers on a later frame
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", true}}));
    EXPECT_EQ(CountNamed("payment_succeed"), 1);
    EXPECT_EQ(CountNamed("Unique_PU"), 1);
    EXPECT_TRUE(store->UnfinishedTransactions().empty());
    EXPECT_TRUE(PurchaseManager::BuyProduct("tq.skips_pack_1"));
    Frame();
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(CountNamed("payment_succeed"), 2);
    EXPECT_EQ(CountNamed("Unique_PU"), 1);
    // The receipt proves the purchase: it is not in the log.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("Payload"), std::string::npos) << line.text;
}

TEST_F(PurchaseFixture, CancelAndDeclineEndInAFailedResultWithTheSku) {
    Start(Outcomes({StoreOutcome::Cancel, StoreOutcome::Decline}));
    PurchaseManager::BuyProduct("tq.skips_pack_1");
    // Finishes the first purchase before the second starts, so each takes its own outcome from the
    // script.
    Frame();
    PurchaseManager::BuyProduct("tq.noads");
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", false}, {"tq.noads", false}}));
    EXPECT_EQ(CountNamed("payment_succeed"), 0);
}

// Takes one genuine receipt from the store, spoils it in five ways and hands each copy to the
// purchaser. Every copy must be left pending, and the untouched receipt must still be granted
// afterwards.
TEST_F(PurchaseFixture, AReceiptThatDoesNotHoldUpIsNotGrantedAndStaysPending) {
    // The Pending outcome leaves a receipt behind without granting it, so the transaction is still
    // new to the ledger.
    Start(Outcomes({StoreOutcome::Pending}));
    PurchaseManager::BuyProduct("tq.skips_pack_1");
    Frame();
    // This is a copy, so the second purchase below cannot change the receipt that the cases start
    // from.
    const Engine::StoreProduct good = *store->Find("tq.skips_pack_1");
    ASSERT_TRUE(good.hasReceipt());
    auto receipt = nlohmann::json::parse(good.receipt);
    // The receipt is JSON within JSON: "Payload" is a string that holds an object, and its "json"
    // field is again a string that holds the purchase. Each layer needs its own parse.
    auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
    auto withPayload = [&](const nlohmann::json& p) {
        auto r = receipt;
        r["Payload"] = p.dump();
        return r.dump();
    };
    auto otherJson = payload;
    // Indenting changes the text but not the data. The signature covers the exact text, so this
    // must fail although it parses to the same purchase.
    otherJson["json"] = nlohmann::json::parse(payload["json"].get<std::string>()).dump(1);  // same purchase, other text
    auto noSignature = payload;
    noSignature.erase("signature");
    // Signed correctly by this store, but for another product.
    store->Script().purchases = {StoreOutcome::Pending};
    PurchaseManager::BuyProduct("tq.noads");
    Frame();
    auto noadsPayload = nlohmann::json::parse(nlohmann::json::parse(store->Find("tq.noads")->receipt)["Payload"].get<std::string>());

    auto foreign = receipt;
    // The signature is valid here and only the product differs, so a purchaser that checked
    // nothing but the signature would pay a ticket pack for another purchase.
    foreign["Payload"] = noadsPayload.dump();
    struct Case {
        const char* what;
        std::string receipt;
    };
    auto notJson = receipt;
    notJson["Payload"] = "{not json";
    for (const Case& c : {Case{"malformed receipt", "{\"Payload\": "}, Case{"payload not JSON", notJson.dump()},
                          Case{"no signature", withPayload(noSignature)}, Case{"another json's signature", withPayload(otherJson)},
                          Case{"another product id", foreign.dump()}}) {
        auto product = good;
        product.receipt = c.receipt;
        // Pending tells the store to keep the transaction. Complete would close it, and a receipt
        // that could not be confirmed now would not be delivered again.
        EXPECT_EQ(purchaser->ProcessPurchase(product), PurchaseProcessingResult::Pending) << c.what;
    }
    // A refused receipt raises no failed result either: the purchase is still open, not ended.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(CountNamed("payment_succeed"), 0);
    // The genuine one is granted.
    EXPECT_EQ(purchaser->ProcessPurchase(good), PurchaseProcessingResult::Complete);
    // The refused copies carried the same transaction id, so this grant also shows that a refusal
    // leaves no mark in the ledger that would block the genuine receipt.
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", true}}));
}

TEST_F(PurchaseFixture, AReplayedTransactionIsCompletedWithoutASecondGrant) {
    // With this outcome the store delivers one transaction twice. The second delivery must find it
    // in the ledger and be answered with Complete, so that it leaves the store's list without
    // being paid again.
    Start(Outcomes({StoreOutcome::Twice}));
    PurchaseManager::BuyProduct("tq.skips_pack_1");
    Frame();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(CountNamed("payment_succeed"), 1);
    EXPECT_TRUE(store->UnfinishedTransactions().empty());
}

// The order matters: if Complete came first and the program died before the ledger was written,
// nothing would record that this transaction had been granted.
TEST_F(PurchaseFixture, TheGrantReachesTheSaveFileBeforeTheStoreHearsComplete) {
    Start(Outcomes({StoreOutcome::Buy}));
    PurchaseManager::BuyProduct("tq.skips_pack_1");
    Frame();
    ASSERT_EQ(results.size(), 1u);
    // Copied out now, because Drop takes the store and its products away.
    std::string transaction = store->Find("tq.skips_pack_1")->transactionId;
    // The program is dropped: the ledger was written by the grant itself.
    Drop();
    // A new save manager has nothing in memory from the run above, so whatever the ledger finds
    // through it was read from disk.
    Game::SaveSystem::Core::SaveManager fresh;
    GrantLedger again(fresh);
    EXPECT_TRUE(again.Contains("store:" + transaction));
}

TEST_F(PurchaseFixture, AGrantedTransactionDeliveredAgainAfterACrashIsNotGrantedTwice) {
    Start(Outcomes({StoreOutcome::Pending}));
    PurchaseManager::BuyProduct("tq.skips_pack_1");
    Frame();
    // The store must still hold the transaction here. The call below returns Complete to the test
    // and not to the store, which leaves exactly the state of a crash between the two.
    ASSERT_EQ(store->UnfinishedTransactions().size(), 1u);
    // Granted, then the program dies before the store hears Complete.
    EXPECT_EQ(purchaser->ProcessPurchase(*store->Find("tq.skips_pack_1")), PurchaseProcessingResult::Complete);
    EXPECT_EQ(results.size(), 1u);
    Drop();
    // This start delivers the transaction once more. The list of results outlives Drop, so a
    // second grant would raise its size from 1 to 2.
    Start();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(CountNamed("payment_succeed"), 1);
    EXPECT_TRUE(store->UnfinishedTransactions().empty());  // completed without a second grant
}

TEST_F(PurchaseFixture, DeliveredBeforeInitialisationStaysPendingAndArrivesOnceAtTheNextStart) {
    Start(Outcomes({StoreOutcome::Pending}));
    PurchaseManager::BuyProduct("tq.skips_pack_1");
    Frame();
    EXPECT_TRUE(results.empty());
    ASSERT_EQ(store->UnfinishedTransactions().size(), 1u);
    Drop();
    {
        // A purchaser that is not initialised leaves a delivery pending.
        Engine::LocalStore probe(Catalogue(), dir.Path());
        // Built only after Drop, since a second purchaser beside a living one refuses to work, and
        // never given an Init call.
        MobileInAppPurchaser cold(&probe);
        Engine::StoreProduct p;
        p.id = "tq.skips_pack_1";
        // The product has no receipt, which would also keep it from being granted; the warning
        // checked next shows that the missing initialisation was noticed.
        EXPECT_EQ(cold.ProcessPurchase(p), PurchaseProcessingResult::Pending);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "not initialized"));
    }
    Start();
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", true}}));
    EXPECT_TRUE(store->UnfinishedTransactions().empty());
    Drop();
    // The fixture keeps results across starts. Clearing them makes the next check count only what
    // the last start reports.
    results.clear();
    Start();
    EXPECT_TRUE(results.empty());
}

// Builds the parts by hand because the purchaser has to be given the game services. It must stay
// uninitialised, however many frames pass, until those services have loaded.
TEST_F(PurchaseFixture, InitialisationWaitsForTheGameServicesAndAddsTheAdFreeProductOnce) {
    TQ::SDK::LocalGameServices platform;
    TQ::SDK::GamingServices services(platform.Starter());
    saves = std::make_unique<Game::SaveSystem::Core::SaveManager>();
    store = std::make_unique<Engine::LocalStore>(Catalogue(), dir.Path());
    purchaser = std::make_unique<MobileInAppPurchaser>(store.get(), &services);
    purchaser->m_debugLogsOn = true;
    // The ad-free product is named twice, by itself and in the list of lasting products, yet it
    // may be registered only once.
    purchaser->Init("tq.noads", {"tq.skips_pack_1"}, {"tq.noads"}, {});
    Frame();
    Frame();
    EXPECT_FALSE(purchaser->IsInitialized());  // the game services are still loading
    platform.Update();
    Frame();
    EXPECT_TRUE(purchaser->IsInitialized());
    int added = 0;
    // Each comparison adds 1 or 0, and the whole line must match, so this is the number of times
    // the product was registered.
    for (const auto& line : log.Lines()) added += line.text == "Added product: tq.noads, type; NonConsumable";
    EXPECT_EQ(added, 1);
    EXPECT_EQ(purchaser->GetProductPriceString("tq.skips_pack_1"), "$1.99");
    EXPECT_EQ(purchaser->GetProductPriceString(""), "");
    EXPECT_EQ(purchaser->GetProduct("tq.unknown"), nullptr);
}

// An Init without a single product leaves the purchaser uninitialised. Its own BuyProduct then
// returns false with an error; it does not turn to the web flow, since that choice is made by
// PurchaseManager.
TEST_F(PurchaseFixture, NothingToRegisterOnlyWarns) {
    store = std::make_unique<Engine::LocalStore>(Catalogue(), dir.Path());
    purchaser = std::make_unique<MobileInAppPurchaser>(store.get());
    purchaser->Init();
    Frame();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Cant init InApps with null Data!"));
    EXPECT_FALSE(purchaser->IsInitialized());
    EXPECT_FALSE(MobileInAppPurchaser::BuyProduct("tq.skips_pack_1"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[MobileInAppPurchaser] BuyProductID FAIL. Not initialized."));
}

TEST_F(PurchaseFixture, ASecondPurchaserRefusesAndTheFirstKeepsWorking) {
    Start(Outcomes({StoreOutcome::Buy}));
    // Stays alive to the end of the test, so the purchase below runs with both purchasers present.
    // It must neither replace the instance nor cause a second grant.
    MobileInAppPurchaser second(store.get());
    EXPECT_TRUE(second.Refused());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Already have MobileInAppPurchaser on scene!"));
    EXPECT_EQ(&MobileInAppPurchaser::Instance(), purchaser.get());
    PurchaseManager::BuyProduct("tq.skips_pack_1");
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.skips_pack_1", true}}));
}

// An owner torn down at exit, after the statics made later than it, clears its web flow.
TEST(PayDeskSellerTest, AWebFlowClearedAtExitByAnOlderStaticOwnerDoesNotCrash) {
    // In this style the child process runs the test program anew, so its statics are built in the
    // order set by the block below and not by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Owner {
        ~Owner() { PayDesk::SetSeller(nullptr); }
    };
    // Statics are destroyed in the reverse order of their construction, so the owner, built first,
    // clears the seller last. A crash there would end the child with something other than code 0.
    EXPECT_EXIT(
        {
            static Owner owner;
            auto alive = std::make_shared<int>(0);
            std::weak_ptr<int> weak = alive;
            PayDesk::SetSeller([weak](const std::string&) { return !weak.expired(); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ExtensionMethodsTest, RemoveQuotesAndWhitespace) {
    Engine::LogOutput::SetConsole(false);
    Engine::LogCapture log;
    struct Case {
        const char* in;
        const char* out;
    };
    // A quote is removed only at either end, and one end is enough: the quote inside a"b stays. An
    // empty input gives the word "empty" and an error in the log, while a lone quote gives an
    // empty string.
    for (const Case& c : {Case{"\"abc\"", "abc"}, Case{"", "empty"}, Case{"\"", ""}, Case{"a\"b", "a\"b"}, Case{"\"ab", "ab"}})
        EXPECT_EQ(ExtensionMethods::RemoveQuotes(c.in), c.out) << c.in;
    EXPECT_TRUE(log.Contains("ERROR! RemoveQuotes: string is null or empty!"));
    // Spaces, carriage returns and line feeds go, but the tab stays, in spite of the method's
    // name.
    EXPECT_EQ(ExtensionMethods::RemoveAllWhitespacesAndNewLines(" a b\r\n c\t"), "abc\t");
    EXPECT_EQ(ExtensionMethods::RemoveAllWhitespacesAndNewLines(""), "");
    Engine::LogOutput::SetConsole(true);
}

TEST(ExtensionMethodsTest, ReceiptRecord) {
    Engine::StoreProduct p;
    p.id = "tq.skips_pack_1";
    // The backslashes belong to the nested JSON strings. Parsing the outer object gives the
    // payload, and parsing that gives {"productId":1} as the data and c2ln as the signature.
    p.receipt = R"({"Payload": "{\"json\": \"{\\\"productId\\\":1}\", \"signature\": \"c2ln\"}"})";
    auto r = ExtensionMethods::GetReceipt(p);
    EXPECT_EQ(r.SKU, "tq.skips_pack_1");
    EXPECT_EQ(r.Data, "{\"productId\":1}");
    EXPECT_EQ(r.Signature, "c2ln");
    // Covers no text, cut-off JSON, a payload that is not JSON and a missing payload. Each gives
    // "empty" in both fields, so callers meet a fixed word and not an exception.
    for (const char* bad : {"", "{", R"({"Payload": "nope"})", R"({"Other": 1})"}) {
        p.receipt = bad;
        auto e = ExtensionMethods::GetReceipt(p);
        EXPECT_EQ(e.Data, "empty") << bad;
        EXPECT_EQ(e.Signature, "empty") << bad;
    }
}

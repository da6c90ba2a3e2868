// The web payment flow against the development payment server on a loopback port: contact
// entry, the purchase stored before its page opens, polling until paid, one grant through the
// ledger, consume, analytics; failed creates, cancels, foreign pages and products; and new
// starts over the same data directory that pick up what the last one left.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "PaymentServerProcess.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/net/Http.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AnalyticsBackend.h"
#include "framework/SaveSystem/SaveManager.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/InApps/GrantLedger.h"
#include "services/Vostrand/NimbusCloudFunctions.h"
#include "services/Vostrand/PayDesk.h"
#include "services/Vostrand/PayDeskSeller.h"

using nlohmann::json;
using namespace Vostrand;

namespace {

constexpr const char* Contact = "8 (912) 345-67-89";
constexpr const char* Sku = "tq.hard_pack_rub";
// In seconds, the unit of the clock given to the flow.
constexpr std::int64_t Day = 24 * 3600;

// Names a folder by process and test and clears what an earlier run left. The server creates it on
// Start and removes it at the end, and the game's data directory lies inside it.
std::filesystem::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() / ("webpay-" + std::to_string(getpid())) /
               (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir);
    return dir;
}

// Stands in for the overlay on screen. It records what the flow asked for and keeps the input
// callback, so a test can enter a contact by calling it. Each Toggle clears waiting, as the real
// overlay does.
class RecordingOverlay : public IPayDeskOverlay {
public:
    void Toggle(bool on, const std::string& sku, InputCallback inputCallback) override {
        shown = on;
        // Must be read before the move below, after which the parameter's content is unspecified.
        asksContact = on && static_cast<bool>(inputCallback);
        input = std::move(inputCallback);
        this->sku = sku;
        waiting = false;
    }
    void WaitingConfirmation() override { waiting = true; }
    bool shown = false, asksContact = false, waiting = false;
    std::string sku;
    InputCallback input;
};

// One start of the program: its save store, ledger, analytics, cloud caller and flow.
struct Start {
    // The members are built in the order they are declared, not in the order written here, so
    // saves must stay above ledger, and http above cloud. The seller is declared last and
    // therefore destroyed first, while everything it refers to still exists.
    Start(const std::filesystem::path& data, const CloudFunctionsConfig& config, std::int64_t now)
        : backend(data), ledger(saves), cloud(http, config), clock(now) {
        backend.SetCollection(true);
        beacon.OnDependencies(true);
        analytics.SetBeacon(&beacon);
        seller = std::make_unique<PayDeskSeller>(
            cloud, ledger, saves, PayDeskSeller::Identity{"device-1", "com.orbconquest.game"},
            [this](const std::string& url) {
                // Records the page address in place of opening a browser, and reports success so
                // that the flow goes on to wait for the payment.
                opened.push_back(url);
                return true;
            },
            [this] { return clock; });
        seller->SetOverlay(&overlay);
        // From here on the static PayDesk calls used by the tests reach this seller.
        seller->Install();
    }
    // One frame: the HTTP poll, the caller's answers, the flow's quarter second.
    void Frame() {
        http.Poll();
        cloud.Update();
        seller->Update(0.25);
    }

    Game::SaveSystem::Core::SaveManager saves;
    Engine::AnalyticsBackend backend;
    TQ::SDK::EventMeterComp eventMeter{backend};
    TQ::SDK::AttributorComp attributor{backend};
    TQ::SDK::BeaconComp beacon{backend};
    TQ::SDK::AnalyticsManager analytics{backend, &eventMeter, &attributor};
    InApps::GrantLedger ledger;
    Engine::CurlHttpClient http;
    NimbusCloudFunctions cloud;
    std::int64_t clock;
    RecordingOverlay overlay;
    std::vector<std::string> opened;
    std::unique_ptr<PayDeskSeller> seller;
};

// The server, the data folder and the recorded results last for the whole test, while game is
// replaced for every start. This is what lets a test check that a purchase is granted once across
// several starts.
class WebPaymentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        ASSERT_TRUE(server.Start());
        data = server.dir / "data";
        std::filesystem::create_directories(data);
        Engine::DataDirectory::Set(data);
        Engine::Prefs::SetDataDirectory(data);
        control = std::make_unique<httplib::Client>("127.0.0.1", server.port);
        // The events are static and belong to no start, so these listeners stay through each
        // Launch and Crash. They capture the fixture and must be removed in TearDown.
        results = PayDesk::e_onPurchaseResult.Add([this](const std::string& sku, bool ok) { seen.emplace_back(sku, ok); });
        errors = PayDesk::e_onError.Add([this](const std::string& m) { errorTexts.push_back(m); });
    }
    void TearDown() override {
        // The game goes first, while the listeners and the server it may still use are in place.
        game.reset();
        PayDesk::e_onPurchaseResult.Remove(results);
        PayDesk::e_onError.Remove(errors);
        Engine::LogOutput::SetConsole(true);
    }
    // Needs a started server, since the port and the public key come from it. Only the server's
    // own origin is allowed for payment pages.
    CloudFunctionsConfig Config() const {
        CloudFunctionsConfig c;
        c.baseUrl = server.Origin() + "/";
        c.purchasesNewId = PaymentServerProcess::FunctionNew;
        c.purchasesGetId = PaymentServerProcess::FunctionGet;
        c.purchasesConsumeId = PaymentServerProcess::FunctionConsume;
        c.apiKey = PaymentServerProcess::ApiKey;
        c.serverKey = server.publicKey;
        c.pageOrigins = {server.Origin()};
        return c;
    }
    void Launch(std::int64_t now = 1'800'000'000) {
        // The old start must be gone before the new one is built. The assignment alone would build
        // the new one first, and both would then use the same data directory.
        game.reset();
        game = std::make_unique<Start>(data, Config(), now);
    }
    // A crash: the start goes without writing anything more.
    void Crash() { game.reset(); }
    // Frames until the condition holds; bounded by frames, not by time.
    bool FramesUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            game->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    json Recorded() { return json::parse(control->Get("/test-control/requests")->body); }
    int Calls(const char* function) {
        int n = 0;
        // Each comparison adds 1 or 0. Calls answered with a fault count too, since the log is of
        // requests and not of results.
        for (const auto& r : Recorded()) n += r["path"] == std::string("/") + function;
        return n;
    }
    void Fault(const json& fault) {
        auto r = control->Post("/test-control/fault", fault.dump(), "application/json");
        ASSERT_TRUE(r && r->status == 200);
    }
    void Pay(const std::string& id) { ASSERT_TRUE(control->Post("/pay/" + id + "/pay")); }
    // Stores a valid contact and buys until the page is open; the purchase id.
    std::string OpenPage(const std::string& sku = Sku) {
        Engine::Prefs::SetString(PayDeskSeller::ContactKey, Contact);
        EXPECT_TRUE(PayDesk::BuyProduct(sku));
        // Also stops when a result arrives, so a create that fails ends the wait at once. The id
        // may then be empty, and tests that need a page check it.
        EXPECT_TRUE(FramesUntil([&] { return !game->opened.empty() || !seen.empty(); }));
        return game->seller->Poller().CurrentPurchaseId();
    }
    // Counts the successful results since seen was last cleared, over all starts, so a second
    // grant after a restart shows up as 2.
    int Granted(const std::string& sku = Sku) {
        int n = 0;
        for (const auto& [s, ok] : seen) n += ok && s == sku;
        return n;
    }
    std::string AnalyticsText() {
        // Events may still be held in memory, so they are written out before the file is read.
        game->backend.Flush();
        std::ifstream in(game->backend.FilePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared first and so destroyed last: the folder is removed only after the game and the log
    // capture are gone.
    PaymentServerProcess server{TestFolder()};
    std::filesystem::path data;
    std::unique_ptr<httplib::Client> control;
    std::unique_ptr<Start> game;
    Engine::LogCapture log;
    std::vector<std::pair<std::string, bool>> seen;
    std::vector<std::string> errorTexts;
    Engine::ListenerId results = 0, errors = 0;
};

// The whole path in one test: no stored contact, so the overlay asks; a valid contact is stored
// and the create is sent; the purchase is pending when its page opens; polling finds it paid; one
// grant, one consume, and the pending entry goes.
TEST_F(WebPaymentTest, AskedContactPagePollsAndOneGrant) {
    Launch();
    Engine::Prefs::DeleteKey(PayDeskSeller::ContactKey);
    ASSERT_TRUE(PayDesk::BuyProduct(Sku));
    ASSERT_TRUE(game->overlay.shown && game->overlay.asksContact);
    // Nothing may reach the server before a contact is known.
    EXPECT_EQ(Calls(PaymentServerProcess::FunctionNew), 0);
    game->overlay.input(Sku, "12345");  // refused by the flow, nothing sent
    game->overlay.input(Sku, Contact);
    EXPECT_EQ(Engine::Prefs::GetString(PayDeskSeller::ContactKey), Contact);
    ASSERT_TRUE(FramesUntil([&] { return !game->opened.empty(); }));
    const std::string id = game->seller->Poller().CurrentPurchaseId();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(game->opened, std::vector<std::string>{server.Origin() + "/pay/" + id});
    EXPECT_TRUE(game->overlay.waiting);
    ASSERT_EQ(game->seller->PendingPurchases().size(), 1u);
    EXPECT_EQ(game->seller->PendingPurchases()[0].sku, Sku);

    json create = json::parse(Recorded()[0]["body"].get<std::string>());
    EXPECT_EQ(create.size(), 6u);
    EXPECT_TRUE(create["PurchaseId"].is_null());
    EXPECT_EQ(create["PurchaseStatus"], 0);
    json payload = json::parse(create["Payload"].get<std::string>());
    // Payload is a JSON text inside the JSON request, so it is parsed separately. The contact goes
    // out as typed, not normalised.
    EXPECT_EQ(payload, (json{{"returnUrl", "com.orbconquest.game://payment/return"}, {"emailOrPhone", Contact}}));

    // Two unpaid reads change nothing; then the page's Pay.
    ASSERT_TRUE(FramesUntil([&] { return Calls(PaymentServerProcess::FunctionGet) >= 2; }));
    EXPECT_TRUE(seen.empty());
    Pay(id);
    // This only proves that the consume request has reached the server. The frames after it let
    // its answer come back, which is what clears the pending entry.
    ASSERT_TRUE(FramesUntil([&] { return !seen.empty() && Calls(PaymentServerProcess::FunctionConsume) == 1; }));
    FramesUntil([&] { return game->seller->PendingPurchases().empty(); });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{Sku, true}}));
    EXPECT_FALSE(game->overlay.shown);
    EXPECT_TRUE(game->seller->PendingPurchases().empty());
    EXPECT_FALSE(game->seller->Poller().Polling());
    for (const auto& r : Recorded())
        if (r["path"] == std::string("/") + PaymentServerProcess::FunctionConsume)
            EXPECT_EQ(json::parse(r["body"].get<std::string>())["PurchaseId"], id);

    const std::string analytics = AnalyticsText();
    EXPECT_NE(analytics.find("\"EventMeter\""), std::string::npos);
    int paydesk = 0;
    // Counts each occurrence of the text, also inside longer names such as paydesk_payment_cancel.
    // The result of 2 therefore rules out extra events that begin with it.
    for (std::size_t at = analytics.find("paydesk_payment"); at != std::string::npos; at = analytics.find("paydesk_payment", at + 1))
        ++paydesk;
    EXPECT_EQ(paydesk, 2);
    EXPECT_NE(analytics.find("at_purchase"), std::string::npos);
    EXPECT_NE(analytics.find("RUB"), std::string::npos);
    // A part of the typed contact is searched for, in the analytics file and then in the log;
    // neither may contain it.
    EXPECT_EQ(analytics.find("345-67-89"), std::string::npos);
    EXPECT_FALSE(log.Contains("345-67-89"));

    // More frames, more answers: no second grant.
    for (int i = 0; i < 40; ++i) game->Frame();
    EXPECT_EQ(Granted(), 1);
}

TEST_F(WebPaymentTest, FailedCreatesEndWithTheirSkuAndTheOverlayHidden) {
    struct Case {
        json fault;
        const char* error;  // nullptr: no error raised
    };
    // A server error and an unreadable body look the same to the flow, a null response. A refusal
    // passes the server's own message on. An empty answer and a page on a foreign origin fail
    // without an error event, so there the false result is all a listener gets.
    const Case cases[] = {
        {{{"function", "new"}, {"kind", "http500"}}, "Response is null!"},
        {{{"function", "new"}, {"kind", "malformed"}}, "Response is null!"},
        {{{"function", "new"}, {"kind", "status"}, {"statusCode", 400}, {"message", "no stock"}}, "no stock"},
        {{{"function", "new"}, {"kind", "empty"}}, nullptr},
        {{{"function", "new"}, {"kind", "url"}, {"url", "https://pay.example.org/pay/1"}}, nullptr},
    };
    for (const auto& c : cases) {
        // Must be cleared for each case: OpenPage stops as soon as seen holds something, so an old
        // result would end the wait before this purchase was tried.
        seen.clear();
        errorTexts.clear();
        Launch();
        Fault(c.fault);
        OpenPage();
        ASSERT_TRUE(FramesUntil([&] { return !seen.empty(); })) << c.fault.dump();
        EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{Sku, false}})) << c.fault.dump();
        EXPECT_TRUE(game->opened.empty()) << c.fault.dump();
        EXPECT_FALSE(game->overlay.shown) << c.fault.dump();
        if (c.error) EXPECT_EQ(errorTexts, std::vector<std::string>{c.error}) << c.fault.dump();
        else EXPECT_TRUE(errorTexts.empty()) << c.fault.dump();
    }
}

// A second server is started only to learn a port that was just in use. Once it is stopped nothing
// answers there, so the connection fails instead of returning an HTTP error, and the flow must
// treat both alike.
TEST_F(WebPaymentTest, AClosedPortIsANullResponse) {
    PaymentServerProcess closed(server.dir / "closed");
    ASSERT_TRUE(closed.Start());
    auto config = Config();
    config.baseUrl = closed.Origin() + "/";
    closed.Stop();
    game = std::make_unique<Start>(data, config, 1'800'000'000);
    Engine::Prefs::SetString(PayDeskSeller::ContactKey, Contact);
    ASSERT_TRUE(PayDesk::BuyProduct(Sku));
    ASSERT_TRUE(FramesUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{Sku, false}}));
    EXPECT_EQ(errorTexts, std::vector<std::string>{"Response is null!"});
}

// Being paid is not enough: the product in the answer must also match the one that was bought. The
// purchase is neither consumed nor forgotten, so the payment can still be traced.
TEST_F(WebPaymentTest, PaidForAnotherProductIsNotGrantedAndStaysPending) {
    Launch();
    const std::string id = OpenPage();
    ASSERT_FALSE(id.empty());
    // No frame runs between this and Pay, so the flow does not move on in between and the next
    // read shows the purchase both paid and with the wrong product.
    Fault({{"function", "get"}, {"kind", "sku"}, {"sku", "tq.skips_pack_1"}});
    Pay(id);
    ASSERT_TRUE(FramesUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{Sku, false}}));
    EXPECT_EQ(game->seller->PendingPurchases().size(), 1u);
    EXPECT_EQ(Calls(PaymentServerProcess::FunctionConsume), 0);
}

TEST_F(WebPaymentTest, UnsignedOrReplayedReadsAreIgnoredAndTheNextPollGrants) {
    Launch();
    const std::string id = OpenPage();
    Pay(id);
    for (const char* kind : {"unsigned", "bad_signature", "replay"}) Fault({{"function", "get"}, {"kind", kind}});
    ASSERT_TRUE(FramesUntil([&] { return !seen.empty(); }));
    // Three spoiled reads and at least one sound one. The purchase was already paid during the
    // spoiled ones, so an earlier grant would mean that an unverified answer was believed.
    EXPECT_GE(Calls(PaymentServerProcess::FunctionGet), 4);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{Sku, true}}));
}

TEST_F(WebPaymentTest, ACancelEndsTheFlowAndALaterPaymentArrivesOnceAtTheNextStart) {
    Launch();
    const std::string id = OpenPage();
    game->seller->CancelPaymentRoutine();
    // The result is there without another frame, so cancelling reports within the call itself.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{Sku, false}}));
    EXPECT_FALSE(game->overlay.shown);
    EXPECT_FALSE(game->seller->Poller().Polling());
    EXPECT_NE(AnalyticsText().find("paydesk_payment_cancel"), std::string::npos);
    Pay(id);
    // A read sent before the cancel may still land: wait until nothing is in flight.
    ASSERT_TRUE(FramesUntil([&] { return game->http.Pending() == 0; }));
    const int reads = Calls(PaymentServerProcess::FunctionGet);
    for (int i = 0; i < 20; ++i) game->Frame();
    // No poll after the cancel: nothing sent, nothing more arrived.
    EXPECT_EQ(game->http.Pending(), 0);
    EXPECT_EQ(Calls(PaymentServerProcess::FunctionGet), reads);
    EXPECT_EQ(Granted(), 0);
    Crash();
    seen.clear();
    Launch();
    // The cancelled purchase was still stored as pending. The new start reads it, finds it paid
    // and grants it without the player buying again.
    ASSERT_TRUE(FramesUntil([&] { return Granted() == 1 && game->seller->PendingPurchases().empty(); }));
    Crash();
    Launch();
    for (int i = 0; i < 40; ++i) game->Frame();
    // The third start finds nothing pending, so the count stays at 1.
    EXPECT_EQ(Granted(), 1);
}

TEST_F(WebPaymentTest, PaidWhileTheGameWasGoneIsGrantedOnceAtTheNextStart) {
    Launch();
    const std::string id = OpenPage();
    ASSERT_FALSE(id.empty());
    // The page is open only after the purchase was stored, which is why a crash at this point
    // loses nothing.
    Crash();  // before any poll
    Pay(id);
    Launch();
    ASSERT_TRUE(FramesUntil([&] { return Granted() == 1; }));
    // The ledger knows a web purchase by the prefix web: and its id. This entry stops a later
    // start from granting it again.
    EXPECT_TRUE(game->ledger.Contains("web:" + id));
    Crash();  // while the consume may still run: the ledger keeps the grant
    Launch();
    ASSERT_TRUE(FramesUntil([&] { return game->seller->PendingPurchases().empty(); }));
    for (int i = 0; i < 40; ++i) game->Frame();
    EXPECT_EQ(Granted(), 1);
}

// The grant comes before the consume, so a failed consume must not undo or repeat it. The pending
// entry remains as the reminder to try again, and the ledger turns the next attempt into a consume
// without a grant.
TEST_F(WebPaymentTest, AFailedConsumeGrantsOnceAndConsumesAtTheNextStart) {
    Launch();
    const std::string id = OpenPage();
    Fault({{"function", "consume"}, {"kind", "http500"}});
    Pay(id);
    ASSERT_TRUE(FramesUntil([&] { return Granted() == 1 && log.Contains("Unable to consume purchase!"); }));
    EXPECT_EQ(game->seller->PendingPurchases().size(), 1u);
    Crash();
    Launch();
    ASSERT_TRUE(FramesUntil([&] { return game->seller->PendingPurchases().empty(); }));
    // One call that met the fault and one from the second start.
    EXPECT_EQ(Calls(PaymentServerProcess::FunctionConsume), 2);
    EXPECT_EQ(Granted(), 1);
}

// If a reset wiped the ledger but kept the pending purchase, the next start would grant it twice.
// If it wiped the pending entry, the purchase would never be consumed. Both must survive together.
TEST_F(WebPaymentTest, ASaveResetKeepsTheGrantAndThePendingPurchase) {
    Launch();
    const std::string id = OpenPage();
    Fault({{"function", "consume"}, {"kind", "http500"}});
    Pay(id);
    ASSERT_TRUE(FramesUntil([&] { return Granted() == 1 && log.Contains("Unable to consume purchase!"); }));
    ASSERT_EQ(game->seller->PendingPurchases().size(), 1u);
    // The player resets the game: progress goes, the purchase records stay.
    game->saves.Save<int>("SomeProgress", 7);
    game->saves.DeleteAllButKept();
    // The default of 0 comes back, which shows that the reset really deleted ordinary values and
    // the checks below are not passing by chance.
    EXPECT_EQ(game->saves.Load<int>("SomeProgress", 0), 0);
    Crash();
    Launch();
    EXPECT_TRUE(game->ledger.Contains("web:" + id));
    EXPECT_EQ(game->seller->PendingPurchases().size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return game->seller->PendingPurchases().empty(); }));
    for (int i = 0; i < 40; ++i) game->Frame();
    EXPECT_EQ(Calls(PaymentServerProcess::FunctionConsume), 2);
    EXPECT_EQ(Granted(), 1);
}

TEST_F(WebPaymentTest, PendingPurchasesOlderThanThirtyDaysAreDropped) {
    Launch(1'800'000'000);
    const std::string id = OpenPage();
    Crash();
    Pay(id);
    // 31 days later is one day past the limit. The purchase was paid in the meantime, yet it is
    // dropped and not granted, so age is what decides here.
    Launch(1'800'000'000 + 31 * Day);
    game->Frame();
    EXPECT_TRUE(log.Contains("older than 30 days"));
    EXPECT_TRUE(game->seller->PendingPurchases().empty());
    for (int i = 0; i < 40; ++i) game->Frame();
    EXPECT_EQ(Granted(), 0);
}

// An origin is scheme, host and port. Path and query are cut off, the scheme is put in lower case
// so that HTTP and http compare equal, and an address without a scheme gives an empty origin. The
// contact check takes a Russian phone or a bare email address: ten digits, or eleven beginning
// with 7 or 8, pass, while nine or twelve do not.
TEST(WebPaymentRules, PagesOpenOnlyOnAllowedOriginsAndContactsAreChecked) {
    EXPECT_EQ(PayDeskSeller::OriginOf("https://pay.example.com/pay/1?x=2"), "https://pay.example.com");
    EXPECT_EQ(PayDeskSeller::OriginOf("HTTP://127.0.0.1:8080/pay"), "http://127.0.0.1:8080");
    EXPECT_EQ(PayDeskSeller::OriginOf("no-scheme"), "");
    struct Case {
        const char* contact;
        bool valid;
    };
    for (const Case& c : {Case{"8 (912) 345-67-89", true}, Case{"+7 912 345 67 89", true}, Case{"9123456789", true},
                          Case{"912345678", false}, Case{"891234567890", false}, Case{"a@b.c", true},
                          Case{"Name <a@b.c>", false}, Case{"", false}})
        EXPECT_EQ(PayDeskSeller::IsValidPhoneOrEmail(c.contact), c.valid) << c.contact;
}

}  // namespace

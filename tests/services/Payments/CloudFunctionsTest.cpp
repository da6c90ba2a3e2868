// The cloud-function caller against the development payment server on a loopback port.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "PaymentServerProcess.h"
#include "engine/core/LogCapture.h"
#include "engine/net/Http.h"
#include "engine/services/LocalStore.h"
#include "services/Vostrand/NimbusCloudFunctions.h"

using nlohmann::json;
using namespace Vostrand;
using namespace PayDeskCloudTypeDefs;

namespace {

// Drives NimbusCloudFunctions over real HTTP against a payment server on the loopback. New and Get
// build a function object, Send hands it to Call, and Pump polls the HTTP client and the caller
// until the callback has filled the shared Answer. A second client, control, plants faults, pays
// on the page and reads back what the server recorded. Only one NimbusCloudFunctions may exist at
// a time, so a test that needs another configuration resets cloud first. TestFolder gives a path
// named after process and test and removes what was there, so runs do not mix.
std::filesystem::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() / ("paydesk-" + std::to_string(getpid())) /
               (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir);
    return dir;
}

// Written with spaces and punctuation on purpose of the checks: it must reach the server unchanged
// and must not turn up in the log.
constexpr const char* Contact = "8 (912) 345-67-89";

class CloudFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server comes first because its port, origin and public key go into the client and
        // the configuration. A failed start ends SetUp here, and the test body does not run.
        ASSERT_TRUE(server.Start());
        control = std::make_unique<httplib::Client>("127.0.0.1", server.port);
        cloud = std::make_unique<NimbusCloudFunctions>(http, Config());
    }
    CloudFunctionsConfig Config() const {
        CloudFunctionsConfig c;
        // The function id is appended straight to this address, so the closing slash is needed.
        c.baseUrl = server.Origin() + "/";
        c.purchasesNewId = PaymentServerProcess::FunctionNew;
        c.purchasesGetId = PaymentServerProcess::FunctionGet;
        c.purchasesConsumeId = PaymentServerProcess::FunctionConsume;
        c.apiKey = PaymentServerProcess::ApiKey;
        // The public half of the server's key, against which answers are checked.
        c.serverKey = server.publicKey;
        return c;
    }
    static ProductPurchaseRequest Create(const std::string& sku) {
        ProductPurchaseRequest r;
        r.UserUid = "device-1";
        r.BundleId = "com.orbconquest.game";
        r.SKU = sku;
        json payload = {{"returnUrl", "com.orbconquest.game://payment/return"}, {"emailOrPhone", Contact}};
        // The payload travels as a string holding JSON, so a reader has to parse it separately
        // from the body around it.
        r.Payload = payload.dump();
        return r;
    }
    static ProductPurchaseRequest Read(const std::string& id) {
        ProductPurchaseRequest r;
        r.UserUid = "device-1";
        r.BundleId = "com.orbconquest.game";
        r.PurchaseId = id;
        return r;
    }
    // Polls like the frame loop until the call ended; bounded by polls, not by time.
    void Pump(const bool& done) {
        // With a sleep of 1 ms per round, a stuck call fails after a minute or more instead of
        // hanging the run. done is a plain bool, so the callback has to run on this thread, from
        // within Poll or Update.
        for (int i = 0; i < 60000 && !done; ++i) {
            http.Poll();
            cloud->Update();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done);
    }
    // done with an empty response means that the callback ran and was given null, which is how a
    // failed call looks.
    struct Answer {
        bool done = false;
        std::optional<ProductPurchaseResponse> response;
    };
    std::shared_ptr<Answer> Send(const std::function<std::shared_ptr<NcFunctionBase>(PurchaseFunction::Callback)>& make) {
        // Shared with the callback, so one that arrives after Pump has given up still writes to
        // live memory.
        auto answer = std::make_shared<Answer>();
        auto f = make([answer](const ProductPurchaseResponse* r) {
            answer->done = true;
            // Copied, so that the tests can read the response after the callback has returned.
            if (r) answer->response = *r;
        });
        // Not an ASSERT, which needs a void function. If Call refuses, the callback does not come
        // and Pump uses up all its rounds.
        EXPECT_TRUE(NimbusCloudFunctions::Call(f));
        Pump(answer->done);
        return answer;
    }
    std::shared_ptr<Answer> New(const std::string& sku) {
        return Send([&](auto cb) { return std::make_shared<PayDesk_Purchases_New>(cloud->Config(), Create(sku), cb); });
    }
    std::shared_ptr<Answer> Get(const std::string& id) {
        return Send([&](auto cb) { return std::make_shared<PayDesk_Purchases_Get>(cloud->Config(), Read(id), cb); });
    }
    // Plants a fault for the named function. The tests rely on one call using it up, so that the
    // next answer is sound again.
    void Fault(const json& fault) {
        auto r = control->Post("/test-control/fault", fault.dump(), "application/json");
        ASSERT_TRUE(r && r->status == 200);
    }
    // The list grows over the whole test and leaves out the control client's own requests.
    json Recorded() { return json::parse(control->Get("/test-control/requests")->body); }

    PaymentServerProcess server{TestFolder()};
    std::unique_ptr<httplib::Client> control;
    // Declared before cloud, which is built on it, so that cloud is destroyed first.
    Engine::CurlHttpClient http;
    std::unique_ptr<NimbusCloudFunctions> cloud;
};

TEST_F(CloudFunctionsTest, ACreateGoesOutOnceWithTheWireTheServerExpects) {
    bool first = false;
    auto f = std::make_shared<PayDesk_Purchases_New>(cloud->Config(), Create("tq.hard_pack_rub"),
                                                     [&](const ProductPurchaseResponse* r) {
                                                         // Set before the checks: a failing ASSERT leaves the
                                                         // lambda at once, and Pump would then wait in vain.
                                                         first = true;
                                                         ASSERT_NE(r, nullptr);
                                                         EXPECT_EQ(r->StatusCode, 200);
                                                     });
    EXPECT_TRUE(NimbusCloudFunctions::Call(f));
    auto again = std::make_shared<PayDesk_Purchases_New>(cloud->Config(), Create("tq.hard_pack_rub"),
                                                         [](const ProductPurchaseResponse*) { ADD_FAILURE(); });
    // A separate object for the same request is refused while the first is under way, before
    // anything has been polled, and its callback must stay silent.
    EXPECT_FALSE(NimbusCloudFunctions::Call(again));
    Pump(first);

    json log = Recorded();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["path"], std::string("/") + PaymentServerProcess::FunctionNew);
    EXPECT_EQ(log[0]["mode"], "raw");
    EXPECT_EQ(log[0]["contentType"], "text/plain");
    EXPECT_EQ(log[0]["authorized"], true);
    EXPECT_EQ(log[0]["nonce"].get<std::string>().size(), 32u);
    json body = json::parse(log[0]["body"].get<std::string>());
    // All six request fields go out, including those a create leaves unset, such as the null
    // PurchaseId.
    EXPECT_EQ(body.size(), 6u);
    EXPECT_TRUE(body["PurchaseId"].is_null());
    EXPECT_EQ(body["PurchaseStatus"], 0);
    EXPECT_EQ(body["SKU"], "tq.hard_pack_rub");
    EXPECT_EQ(json::parse(body["Payload"].get<std::string>())["emailOrPhone"], Contact);

    // After the answer the same function goes out again, with a fresh nonce.
    auto second = New("tq.hard_pack_rub");
    ASSERT_TRUE(second->response);
    log = Recorded();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0]["nonce"], log[1]["nonce"]);
}

TEST_F(CloudFunctionsTest, ASignedAnswerArrivesTypedAndAReadFollowsThePage) {
    auto created = New("tq.skips_pack_1");
    ASSERT_TRUE(created->response && created->response->Purchases);
    ASSERT_EQ(created->response->Purchases->size(), 1u);
    // A reference into created, which therefore has to stay alive to the end of the test.
    const ProductPurchase& p = created->response->Purchases->front();
    ASSERT_TRUE(p.Id && p.Url);
    EXPECT_EQ(*p.Url, server.Origin() + "/pay/" + *p.Id);
    EXPECT_EQ(p.SKU, "tq.skips_pack_1");
    EXPECT_FLOAT_EQ(p.Price, 1.99f);
    EXPECT_EQ(p.IdempotenceKey.size(), 36u);

    auto unpaid = Get(*p.Id);
    ASSERT_TRUE(unpaid->response);
    EXPECT_EQ(unpaid->response->Purchases->front().Status, 0);
    // Pays the way the page would. Only the server's state changes, and the client learns of it
    // from its next read.
    ASSERT_TRUE(control->Post("/pay/" + *p.Id + "/pay"));
    auto paid = Get(*p.Id);
    ASSERT_TRUE(paid->response);
    EXPECT_GT(paid->response->Purchases->front().Status, 0);
}

// One way for an answer to go wrong. Each case ends the same for the caller, with null, and the
// log tells the reason.
struct FaultCase {
    const char* kind;
    const char* logged;  // in the error line after the url and " ERROR: "
};

TEST_F(CloudFunctionsTest, AnAnswerThatIsNotSignedForThisCallIsAFailedCall) {
    // A real purchase is made first, so that the reads below fail because of the fault and not
    // because of an unknown id.
    const std::string id = *New("tq.skips_pack_1")->response->Purchases->front().Id;
    // The first three fail at the signature check. A replay is among them, so a signature has to
    // belong to the call it answers.
    const FaultCase cases[] = {
        {"unsigned", "signature"}, {"bad_signature", "signature"}, {"replay", "signature"},
        {"malformed", "does not parse"}, {"http500", "HTTP 500"},
    };
    for (const auto& c : cases) {
        Fault({{"function", "get"}, {"kind", c.kind}});
        // A fresh capture each round, so that lines from one case cannot satisfy the next.
        Engine::LogCapture logs;
        int raised = 0;
        // A marker that is never dereferenced: it tells a hook that was given null from one that
        // never ran.
        const PLUMCloudTypeDefs::ResponseBase* hooked = reinterpret_cast<const PLUMCloudTypeDefs::ResponseBase*>(1);
        auto hook = NimbusCloudFunctions::e_onCloudResponse.Add([&](const PLUMCloudTypeDefs::ResponseBase* r) {
            ++raised;
            hooked = r;
        });
        auto answer = Get(id);
        // The event is static and the hook refers to this round's locals, so it has to come off
        // before they go out of scope.
        NimbusCloudFunctions::e_onCloudResponse.Remove(hook);
        EXPECT_FALSE(answer->response) << c.kind;
        EXPECT_EQ(raised, 1) << c.kind;
        EXPECT_EQ(hooked, nullptr) << c.kind;
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, cloud->Config().baseUrl + PaymentServerProcess::FunctionGet +
                                                               " ERROR: "))
            << c.kind;
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, c.logged)) << c.kind;
    }
    // A sound answer again once the faults are spent.
    EXPECT_TRUE(Get(id)->response);
}

TEST_F(CloudFunctionsTest, AStatusOtherThan200IsHandedOnForTheCallerToDecide) {
    // Unlike http500 above, this status sits inside a sound answer, so the caller gets a response
    // and not null.
    Fault({{"function", "new"}, {"kind", "status"}, {"statusCode", 400}, {"message", "no stock"}});
    auto answer = New("tq.skips_pack_1");
    ASSERT_TRUE(answer->response);
    EXPECT_EQ(answer->response->StatusCode, 400);
    EXPECT_EQ(answer->response->StatusMessage, "no stock");
}

TEST_F(CloudFunctionsTest, AnotherServerKeyRefusesEveryAnswer) {
    CloudFunctionsConfig config = Config();
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    // libsodium must be initialised before a key pair is made. It returns 1 if that was done
    // already, so 0 and 1 both pass.
    ASSERT_GE(sodium_init(), 0);
    // A well-formed but unrelated key: the server's answers are properly signed, just not by the
    // key expected here.
    crypto_sign_keypair(pk, sk);
    config.serverKey = Engine::Base64Encode(std::string_view(reinterpret_cast<char*>(pk), sizeof pk));
    // The old caller has to go first. A plain assignment would build the new one while the old
    // still exists, and it would be refused.
    cloud.reset();
    cloud = std::make_unique<NimbusCloudFunctions>(http, config);
    EXPECT_FALSE(New("tq.skips_pack_1")->response);
    config.serverKey = "";
    cloud.reset();
    cloud = std::make_unique<NimbusCloudFunctions>(http, config);
    EXPECT_FALSE(New("tq.skips_pack_1")->response);
}

TEST_F(CloudFunctionsTest, AHangingReadEndsAtTheTimeOutAndReleasesItsKey) {
    CloudFunctionsConfig config = Config();
    config.totalTimeoutSeconds = 1;
    cloud.reset();
    cloud = std::make_unique<NimbusCloudFunctions>(http, config);
    const std::string id = *New("tq.skips_pack_1")->response->Purchases->front().Id;
    // The answer is held back for five seconds against a limit of one, so the read ends by the
    // limit.
    Fault({{"function", "get"}, {"kind", "hang"}, {"seconds", 5}});
    EXPECT_FALSE(Get(id)->response);
    // Call would refuse this read if the timed-out one still counted as under way.
    EXPECT_TRUE(Get(id)->response);
}

TEST_F(CloudFunctionsTest, AClosedPortGivesNull) {
    CloudFunctionsConfig config = Config();
    // The configuration was copied before the stop, so it still points to the port where nothing
    // listens any more.
    server.Stop();
    cloud.reset();
    cloud = std::make_unique<NimbusCloudFunctions>(http, config);
    EXPECT_FALSE(New("tq.skips_pack_1")->response);
}

TEST_F(CloudFunctionsTest, LogsNameTheFunctionAndIdsButNeverTheTextsOrTheKey) {
    // Logging is switched on, so the checks below cover the lines written about requests and
    // answers too.
    cloud->m_logEnable = true;
    Engine::LogCapture logs;
    auto answer = New("tq.skips_pack_1");
    ASSERT_TRUE(answer->response);
    const std::string id = *answer->response->Purchases->front().Id;
    EXPECT_TRUE(logs.Contains("PayDesk_Purchases_New"));
    EXPECT_TRUE(logs.Contains(id));
    // Looks through every captured line, not just those that name the function. returnUrl is a
    // field name of the payload, so it would give away a payload logged whole.
    for (const auto& line : logs.Lines()) {
        EXPECT_EQ(line.text.find(PaymentServerProcess::ApiKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(Contact), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("returnUrl"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("Skip tickets"), std::string::npos) << line.text;
    }
}

TEST_F(CloudFunctionsTest, ASecondCallerRefusesAndTheFirstKeepsWorking) {
    Engine::LogCapture logs;
    {
        // Built while cloud is alive, so it marks itself as refused and leaves the registered
        // instance alone.
        NimbusCloudFunctions second(http, Config());
        EXPECT_TRUE(second.Refused());
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "NimbusCloudFunctions instance already exists! Destroying..."));
        EXPECT_EQ(NimbusCloudFunctions::I(), cloud.get());
    }
    // The refused caller has been destroyed by now, and its end must not have cleared the
    // registration of the first.
    EXPECT_TRUE(NimbusCloudFunctions::Exist());
    EXPECT_TRUE(New("tq.skips_pack_1")->response);
    cloud.reset();
    EXPECT_FALSE(NimbusCloudFunctions::Exist());
    // With no instance left, Call returns false. The configuration comes from the fixture, since
    // cloud is already null.
    EXPECT_FALSE(NimbusCloudFunctions::Call(
        std::make_shared<PayDesk_Purchases_New>(Config(), Create("tq.skips_pack_1"), nullptr)));
}

// Needs no fixture, because no server is involved. Load gets its environment lookup as a function,
// so the real environment does not affect the values checked.
TEST(CloudFunctionsConfigTest, TheEnvironmentWinsAndOnlySafeAddressesAreTaken) {
    auto dir = TestFolder();
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "platform-config.json");
        out << R"({"functions": {"base_url": "https://functions.example.net/", "purchases_new": "n1",
                  "purchases_get": "g1", "purchases_consume": "c1", "api_key": "fileKey",
                  "server_key": "AAAA", "page_origins": ["https://pay.example.net"]}})";
    }
    auto none = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    CloudFunctionsConfig file = CloudFunctionsConfig::Load(dir, none);
    EXPECT_EQ(file.baseUrl, "https://functions.example.net/");
    EXPECT_EQ(file.purchasesGetId, "g1");
    EXPECT_EQ(file.apiKey, "fileKey");
    EXPECT_EQ(file.pageOrigins, std::vector<std::string>{"https://pay.example.net"});
    // The file names no timeouts, so these are the defaults.
    EXPECT_DOUBLE_EQ(file.connectTimeoutSeconds, 5);
    EXPECT_DOUBLE_EQ(file.totalTimeoutSeconds, 15);

    auto env = [](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "ORB_FUNCTIONS_API_KEY") return "envKey";
        if (std::string(name) == "ORB_FUNCTIONS_URL") return "http://functions.example.net/";
        if (std::string(name) == "ORB_PAYMENT_ORIGINS") return "https://a.example,http://127.0.0.1:8000";
        return std::nullopt;
    };
    CloudFunctionsConfig mixed = CloudFunctionsConfig::Load(dir, env);
    EXPECT_EQ(mixed.apiKey, "envKey");
    // A refused value from the environment falls back to the file's address and does not leave it
    // empty.
    EXPECT_EQ(mixed.baseUrl, "https://functions.example.net/");  // plain http off the loopback is refused
    // The list is split at the comma and replaces the file's origins instead of adding to them.
    // Plain http passes here because the host is the loopback.
    EXPECT_EQ(mixed.pageOrigins, (std::vector<std::string>{"https://a.example", "http://127.0.0.1:8000"}));

    // Nothing built in: without configuration there is no key.
    EXPECT_TRUE(CloudFunctionsConfig::Load(dir / "missing", none).apiKey.empty());

    // 127.0.0.1.example.net only begins like the loopback address, so the whole host has to match
    // and not a prefix. An https address without a host is refused as well.
    for (const auto& [url, allowed] : std::vector<std::pair<std::string, bool>>{
             {"https://x.example/", true}, {"http://127.0.0.1:4000/", true}, {"http://localhost:4000/", true},
             {"http://127.0.0.1.example.net/", false}, {"http://x.example/", false}, {"ftp://x/", false}, {"https://", false}})
        EXPECT_EQ(CloudFunctionsConfig::IsAllowedBase(url), allowed) << url;
    // The parent is the folder of this process, so this also removes what earlier tests of the
    // same run left there.
    std::filesystem::remove_all(dir.parent_path());
}

}  // namespace

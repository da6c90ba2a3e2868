// The development payment server, spoken to over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "PaymentServerProcess.h"

using nlohmann::json;

namespace {

// Gives each test a folder path under one parent per process, so parallel runs do not meet. It
// must be called while a test is running, since the name comes from the current test. Slashes,
// which parameterised names contain, would otherwise add folder levels. Leftovers are removed, and
// the folder itself is created later by Start.
std::filesystem::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / ("paydesk-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    return dir;
}

// Checks a detached libsodium signature over the exact bytes of text. Key and signature are
// decoded from Base64 into fixed buffers, and both must fill them exactly: a shorter value would
// leave part of the buffer unset. Text that does not decode, or a missing signature, counts as not
// verified.
bool Verify(const std::string& publicKeyBase64, const std::string& text, const std::string& signatureBase64) {
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    unsigned char sig[crypto_sign_BYTES];
    size_t keyLen = 0, sigLen = 0;
    if (sodium_base642bin(key, sizeof key, publicKeyBase64.c_str(), publicKeyBase64.size(), nullptr, &keyLen, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 || keyLen != sizeof key)
        return false;
    if (sodium_base642bin(sig, sizeof sig, signatureBase64.c_str(), signatureBase64.size(), nullptr, &sigLen, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 || sigLen != sizeof sig)
        return false;
    return crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(text.data()), text.size(), key) == 0;
}

class PaymentServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // sodium_init returns 1 when the library was already set up by an earlier test, so only a
        // negative result is a failure.
        ASSERT_GE(sodium_init(), 0);
        ASSERT_TRUE(server.Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port);
        client->set_read_timeout(30, 0);
    }

    // Sends one function request the way the game does, with defaults for a correct call, so that
    // a test overrides just the part it wants wrong. An empty auth leaves the header out
    // altogether. The nonce matters to the caller too: the answer is signed together with it, so
    // the same text is needed for Verify.
    httplib::Result Call(const std::string& function, const json& request, const std::string& nonce,
                         const std::string& auth = std::string("Bearer ") + PaymentServerProcess::ApiKey,
                         const std::string& contentType = "text/plain") {
        httplib::Headers headers = {{"X-Request-Nonce", nonce}};
        if (!auth.empty()) headers.emplace("Authorization", auth);
        return client->Post("/" + function + "?mode=raw", headers, request.dump(), contentType);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. An unreadable
    // body becomes a discarded value instead of an exception, and no answer at all gives a null
    // value.
    json Create(const std::string& sku, const std::string& nonce = "n-create") {
        auto r = Call(PaymentServerProcess::FunctionNew, Request(sku), nonce);
        EXPECT_TRUE(r && r->status == 200);
        return r ? json::parse(r->body, nullptr, false) : json();
    }
    // Builds the one request shape shared by create, get and consume. Payload is a string that
    // itself contains JSON, not a nested object. An empty purchase id is sent as null, as a create
    // needs it.
    static json Request(const std::string& sku, const std::string& purchaseId = {}) {
        return {{"BundleId", "com.orbconquest.game"}, {"UserUid", "device-1"},
                {"Payload", R"({"returnUrl":"com.orbconquest.game://payment/return","emailOrPhone":"a@b.c"})"},
                {"SKU", sku}, {"PurchaseId", purchaseId.empty() ? json() : json(purchaseId)}, {"PurchaseStatus", 0}};
    }
    // Queues a fault for a later answer of the named function, given by its short name such as
    // "get", not by its path. An assertion that fails here leaves only this helper, and the test
    // goes on.
    void Fault(const json& fault) {
        auto r = client->Post("/test-control/fault", fault.dump(), "application/json");
        ASSERT_TRUE(r && r->status == 200);
    }

    // Declared before the client, so the client is destroyed first and the server is stopped after
    // it.
    PaymentServerProcess server{TestFolder()};
    std::unique_ptr<httplib::Client> client;
};

struct AuthCase {
    const char* name;
    std::string auth;
    std::string contentType;
    int status;
};

// Each refused row changes one thing in an otherwise correct call. The other key differs only in
// its last character and the longer key begins with the right one, so comparing just a prefix
// would let them through. A charset after the content type must not matter.
TEST_F(PaymentServerTest, AFunctionNeedsPlainTextAndTheBearerKey) {
    const std::string good = std::string("Bearer ") + PaymentServerProcess::ApiKey;
    const AuthCase cases[] = {
        {"both right", good, "text/plain", 200},
        {"charset is fine", good, "text/plain; charset=utf-8", 200},
        {"no authorization", "", "text/plain", 401},
        {"another key", "Bearer DevKey0123456789abcdefghijklmnopqrstuvwy", "text/plain", 401},
        {"the key without the scheme", PaymentServerProcess::ApiKey, "text/plain", 401},
        {"a longer key", good + "x", "text/plain", 401},
        {"json body type", good, "application/json", 401},
    };
    for (const auto& c : cases) {
        auto r = Call(PaymentServerProcess::FunctionNew, Request("tq.hard_pack_rub"), "n", c.auth, c.contentType);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name;
    }
    // Only the authorised calls made purchases.
    std::ifstream in(server.dir / "purchases.json");
    // Two of the seven rows expect 200, so exactly two purchases may be stored. A third would mean
    // that a refused call still had an effect.
    EXPECT_EQ(json::parse(in).size(), 2u);
    // Key, body and content type are right here. Only the mode=raw query is left out, and that
    // alone gives 404.
    auto missingMode = client->Post(std::string("/") + PaymentServerProcess::FunctionNew, {{"Authorization", good}},
                                    Request("tq.hard_pack_rub").dump(), "text/plain");
    ASSERT_TRUE(missingMode);
    EXPECT_EQ(missingMode->status, 404);
}

TEST_F(PaymentServerTest, ACreatedPurchaseCarriesTheCatalogueAndASignedAnswer) {
    auto r = Call(PaymentServerProcess::FunctionNew, Request("tq.hard_pack_rub"), "nonce-42");
    ASSERT_TRUE(r && r->status == 200);
    // The signed text is the nonce, a newline and the body as received. The raw body must be used,
    // because parsing and writing it again could change its bytes.
    EXPECT_TRUE(Verify(server.publicKey, "nonce-42\n" + r->body, r->get_header_value("X-Signature")));
    // The same answer must fail under another nonce, or an old answer could be passed off as the
    // reply to a new request.
    EXPECT_FALSE(Verify(server.publicKey, "nonce-43\n" + r->body, r->get_header_value("X-Signature")));

    json a = json::parse(r->body);
    EXPECT_EQ(a["StatusCode"], 200);
    ASSERT_EQ(a["Purchases"].size(), 1u);
    const json& p = a["Purchases"][0];
    EXPECT_EQ(p["SKU"], "tq.hard_pack_rub");
    EXPECT_DOUBLE_EQ(p["Price"].get<double>(), 149.0);
    EXPECT_EQ(p["Title"], "Big crystal chest");
    EXPECT_EQ(p["Type"], "Consumable");
    EXPECT_EQ(p["Status"], 0);
    EXPECT_EQ(p["UserUid"], "device-1");
    // A UUID written as text has 36 characters: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(p["Uid"].get<std::string>().size(), 36u);
    EXPECT_EQ(p["IdempotenceKey"].get<std::string>().size(), 36u);
    EXPECT_NE(p["Uid"], p["IdempotenceKey"]);
    EXPECT_FALSE(p["CreatedAt"].get<std::string>().empty());
    EXPECT_EQ(p["Url"], server.Origin() + "/pay/" + p["Id"].get<std::string>());

    // The file holds the same record, readable by the owner only.
    std::ifstream in(server.dir / "purchases.json");
    json stored = json::parse(in);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], p);
    // No temporary file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(server.dir / "purchases.json.tmp"));
    struct stat st{};
    ASSERT_EQ(stat((server.dir / "purchases.json").c_str(), &st), 0);
    // The mask drops the file type bits from the mode, which leaves only the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // An unknown product still gets a JSON answer, and the refusal is its StatusCode. The HTTP
    // status is not what this checks.
    auto unknown = Call(PaymentServerProcess::FunctionNew, Request("tq.nothing"), "n");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(json::parse(unknown->body)["StatusCode"], 404);
}

// Follows one purchase through its states: 0 after the create, where a consume is refused with
// 409, then 1 once the page's pay is posted, then a consume that succeeds. Get and consume find
// the purchase by its id, so the product is left blank in those requests.
TEST_F(PaymentServerTest, ThePagesPayMarksThePurchasePaidAndConsumeDeliversIt) {
    json p = Create("tq.skips_pack_1")["Purchases"][0];
    const std::string id = p["Id"];
    auto page = client->Get("/pay/" + id);
    ASSERT_TRUE(page && page->status == 200);
    EXPECT_NE(page->body.find("Skip tickets"), std::string::npos);
    EXPECT_NE(page->body.find("1.99 USD"), std::string::npos);
    EXPECT_NE(page->body.find(">Pay<"), std::string::npos);
    EXPECT_NE(page->body.find(">Decline<"), std::string::npos);

    auto early = Call(PaymentServerProcess::FunctionConsume, Request("", id), "c0");
    ASSERT_TRUE(early);
    EXPECT_EQ(json::parse(early->body)["StatusCode"], 409);

    auto read0 = Call(PaymentServerProcess::FunctionGet, Request("", id), "g0");
    EXPECT_EQ(json::parse(read0->body)["Purchases"][0]["Status"], 0);
    ASSERT_TRUE(client->Post("/pay/" + id + "/pay"));
    auto read1 = Call(PaymentServerProcess::FunctionGet, Request("", id), "g1");
    EXPECT_TRUE(Verify(server.publicKey, "g1\n" + read1->body, read1->get_header_value("X-Signature")));
    EXPECT_EQ(json::parse(read1->body)["Purchases"][0]["Status"], 1);
    // A decline after paying changes nothing.
    ASSERT_TRUE(client->Post("/pay/" + id + "/decline"));
    auto consumed = Call(PaymentServerProcess::FunctionConsume, Request("", id), "c1");
    json c = json::parse(consumed->body);
    EXPECT_EQ(c["StatusCode"], 200);
    // Only a positive status is required, so the exact number after a consume is left open.
    EXPECT_GT(c["Purchases"][0]["Status"].get<int>(), 0);

    // Another device cannot read it.
    json foreign = Request("", id);
    foreign["UserUid"] = "device-2";
    auto other = Call(PaymentServerProcess::FunctionGet, foreign, "g2");
    // The wrong device gets 404 and an empty list, so the answer carries nothing of the purchase.
    EXPECT_EQ(json::parse(other->body)["StatusCode"], 404);
    EXPECT_TRUE(json::parse(other->body)["Purchases"].empty());
}

// The mirror of paying first: after a decline, a later pay must not turn the purchase into a paid
// one. A negative status means declined, 0 open and a positive one paid.
TEST_F(PaymentServerTest, DeclineKeepsThePurchaseUnpaid) {
    const std::string id = Create("tq.skips_pack_1")["Purchases"][0]["Id"];
    ASSERT_TRUE(client->Post("/pay/" + id + "/decline"));
    ASSERT_TRUE(client->Post("/pay/" + id + "/pay"));
    auto read = Call(PaymentServerProcess::FunctionGet, Request("", id), "g");
    EXPECT_LT(json::parse(read->body)["Purchases"][0]["Status"].get<int>(), 0);
    // The id has the right form but belongs to no purchase. The page answers with a real HTTP 404,
    // unlike the functions, which put such a refusal into the body.
    auto missing = client->Get("/pay/00000000-0000-0000-0000-000000000000");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(PaymentServerTest, ARestartKeepsPurchasesAndTheSigningKey) {
    const std::string id = Create("tq.skips_pack_1")["Purchases"][0]["Id"];
    ASSERT_TRUE(client->Post("/pay/" + id + "/pay"));
    // Copied before the restart, because Start overwrites publicKey with what the new process
    // wrote.
    const std::string key = server.publicKey;
    struct stat st{};
    ASSERT_EQ(stat((server.dir / "server.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    server.Stop();
    ASSERT_TRUE(server.Start());
    // The new process may listen on another port, so the old client cannot be used again.
    client = std::make_unique<httplib::Client>("127.0.0.1", server.port);
    EXPECT_EQ(server.publicKey, key);
    auto read = Call(PaymentServerProcess::FunctionGet, Request("", id), "g");
    ASSERT_TRUE(read);
    EXPECT_EQ(json::parse(read->body)["Purchases"][0]["Status"], 1);
    // Checked with the key from before the restart, which shows that the new process signs with
    // the stored key and does not just publish the old public one.
    EXPECT_TRUE(Verify(key, "g\n" + read->body, read->get_header_value("X-Signature")));
}

// The log holds one entry, so reading it through the control address is not recorded itself. The
// body is kept as the received text, which is why it is parsed a second time before the
// comparison.
TEST_F(PaymentServerTest, TheRequestsAreRecordedAsReceived) {
    Create("tq.hard_pack_rub", "first");
    auto r = client->Get("/test-control/requests");
    ASSERT_TRUE(r && r->status == 200);
    json log = json::parse(r->body);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["function"], "new");
    EXPECT_EQ(log[0]["mode"], "raw");
    EXPECT_EQ(log[0]["contentType"], "text/plain");
    EXPECT_EQ(log[0]["authorized"], true);
    EXPECT_EQ(log[0]["nonce"], "first");
    EXPECT_EQ(json::parse(log[0]["body"].get<std::string>()), Request("tq.hard_pack_rub"));
}

// The faults are used up in the order they were queued, one for each get. The nonces a to g match
// the seven faults in that order, so adding or moving a fault means moving its call as well. The
// create at the top comes before them and is not affected.
TEST_F(PaymentServerTest, QueuedFaultsSpoilOneAnswerEach) {
    const std::string id = Create("tq.skips_pack_1")["Purchases"][0]["Id"];
    Fault({{"function", "get"}, {"kind", "http500"}});
    Fault({{"function", "get"}, {"kind", "unsigned"}});
    Fault({{"function", "get"}, {"kind", "bad_signature"}});
    Fault({{"function", "get"}, {"kind", "malformed"}});
    Fault({{"function", "get"}, {"kind", "status"}, {"statusCode", 400}, {"message", "no stock"}});
    Fault({{"function", "get"}, {"kind", "sku"}, {"sku", "tq.other"}});
    Fault({{"function", "get"}, {"kind", "replay"}});

    auto r500 = Call(PaymentServerProcess::FunctionGet, Request("", id), "a");
    EXPECT_EQ(r500->status, 500);
    auto unsignedAnswer = Call(PaymentServerProcess::FunctionGet, Request("", id), "b");
    EXPECT_FALSE(unsignedAnswer->has_header("X-Signature"));
    auto bad = Call(PaymentServerProcess::FunctionGet, Request("", id), "c");
    EXPECT_FALSE(Verify(server.publicKey, "c\n" + bad->body, bad->get_header_value("X-Signature")));
    auto malformed = Call(PaymentServerProcess::FunctionGet, Request("", id), "d");
    // This body is broken JSON but carries a valid signature, so a client has to survive the parse
    // failure on its own and cannot count on the signature check to stop it.
    EXPECT_TRUE(json::parse(malformed->body, nullptr, false).is_discarded());
    EXPECT_TRUE(Verify(server.publicKey, "d\n" + malformed->body, malformed->get_header_value("X-Signature")));
    auto stock = json::parse(Call(PaymentServerProcess::FunctionGet, Request("", id), "e")->body);
    EXPECT_EQ(stock["StatusCode"], 400);
    EXPECT_EQ(stock["StatusMessage"], "no stock");
    auto sku = json::parse(Call(PaymentServerProcess::FunctionGet, Request("", id), "f")->body);
    EXPECT_EQ(sku["Purchases"][0]["SKU"], "tq.other");
    auto replay = Call(PaymentServerProcess::FunctionGet, Request("", id), "g");
    // The replayed answer is the one given for f. Its signature is still genuine for that nonce,
    // and only the nonce the caller now expects, g, reveals it.
    EXPECT_FALSE(Verify(server.publicKey, "g\n" + replay->body, replay->get_header_value("X-Signature")));
    EXPECT_TRUE(Verify(server.publicKey, "f\n" + replay->body, replay->get_header_value("X-Signature")));

    // The queue is spent: the next answer is sound, and the stored purchase kept its product.
    auto sound = Call(PaymentServerProcess::FunctionGet, Request("", id), "h");
    EXPECT_TRUE(Verify(server.publicKey, "h\n" + sound->body, sound->get_header_value("X-Signature")));
    EXPECT_EQ(json::parse(sound->body)["Purchases"][0]["SKU"], "tq.skips_pack_1");
}

// Starts the server without the test-control argument and expects 404 from both control addresses.
// It stands outside the fixture because the fixture's server has the switch on.
TEST(PaymentServerControl, TheFaultSwitchIsOffByDefault) {
    ASSERT_GE(sodium_init(), 0);
    PaymentServerProcess server(TestFolder(), false);
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.port);
    auto fault = client.Post("/test-control/fault", R"({"function":"get","kind":"http500"})", "application/json");
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->status, 404);
    auto log = client.Get("/test-control/requests");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, 404);
}

}  // namespace

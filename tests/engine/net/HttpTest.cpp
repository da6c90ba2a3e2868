// HTTP over libcurl against a loopback server, and the scripted client.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/LoopbackServer.h"
#include "engine/net/Http.h"

using namespace Engine;

namespace {

// Polls like the frame loop until the answer came; bounded by polls, not by time.
void PollUntilDone(IHttpClient& client, const HttpOperationPtr& op) {
    // Each unfinished round sleeps at least a millisecond, so a lost answer ends the loop after 30
    // seconds or somewhat more. The helper reports nothing itself; the caller's checks then fail.
    for (int i = 0; i < 30000 && !op->IsDone(); ++i) {
        client.Poll();
        if (!op->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int ClosedPort() {
    httplib::Server s;
    return s.bind_to_any_port("127.0.0.1");  // freed again when s goes
}

}  // namespace

TEST(HttpTest, AnswersArriveOnlyWhenPolled) {
    LoopbackServer server;
    CurlHttpClient client;
    struct Case {
        HttpMethod method;
        std::string path;
        HttpResult result;
        long status;
        std::string body;
    };
    // A 404 is a protocol error and not a connection error: the server did answer, so status and
    // body are kept. HEAD answers carry no body.
    for (const Case& c : {Case{HttpMethod::Get, "/ok", HttpResult::Success, 200, "hello"},
                          Case{HttpMethod::Head, "/ok", HttpResult::Success, 200, ""},
                          Case{HttpMethod::Get, "/missing", HttpResult::ProtocolError, 404, "no"},
                          Case{HttpMethod::Head, "/nowhere", HttpResult::ProtocolError, 404, ""}}) {
        auto op = client.Send({c.method, server.Url(c.path), 10});
        // Even a fast loopback answer must not finish the operation before the first poll.
        EXPECT_FALSE(op->IsDone()) << c.path;
        PollUntilDone(client, op);
        EXPECT_EQ(op->Result(), c.result) << c.path;
        EXPECT_EQ(op->StatusCode(), c.status) << c.path;
        EXPECT_EQ(op->Body(), c.body) << c.path;
    }
    // Finished operations no longer count as pending.
    EXPECT_EQ(client.Pending(), 0);
}

TEST(HttpTest, PostCarriesBodyAndHeaders) {
    LoopbackServer server;
    CurlHttpClient client;
    HttpRequest request{HttpMethod::Post, server.Url("/echo"), 10};
    // The explicit length keeps the zero byte; built from the bare literal, the string would end
    // after "a".
    request.body = std::string("a\0b", 3);
    request.headers = {"X-Test: yes"};
    auto op = client.Send(std::move(request));
    PollUntilDone(client, op);
    EXPECT_EQ(op->Result(), HttpResult::Success);
    // The server returns the three body bytes, a bar and the value of X-Test: 3 + 1 + 3 = 7 bytes.
    EXPECT_EQ(op->Body(), std::string("a\0b|yes", 7));
    // Answer headers by name, whatever the case.
    EXPECT_EQ(op->Header("x-echo"), "yes");
    EXPECT_TRUE(op->HasHeader("X-ECHO"));
    EXPECT_FALSE(op->HasHeader("X-Signature"));
    // A missing header reads as empty, so only HasHeader can tell it from one that is present
    // without a value.
    EXPECT_EQ(op->Header("X-Signature"), "");
}

TEST(HttpTest, ClosedPortAndSilenceAreConnectionErrors) {
    CurlHttpClient client;
    auto refused = client.Send({HttpMethod::Head, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 3});
    PollUntilDone(client, refused);
    EXPECT_EQ(refused->Result(), HttpResult::ConnectionError);
    EXPECT_FALSE(refused->Error().empty());

    LoopbackServer server;
    // The short time limit of 0.3 seconds keeps the test quick. Running out of time counts as a
    // connection error, with the reason in the error text.
    auto silent = client.Send({HttpMethod::Get, server.Url("/silent"), 0.3});
    PollUntilDone(client, silent);
    EXPECT_EQ(silent->Result(), HttpResult::ConnectionError);
    // Leaving out the first letter matches both "Timeout" and "timeout".
    EXPECT_NE(silent->Error().find("imeout"), std::string::npos) << silent->Error();
}

TEST(HttpTest, OnlyWebSchemesAreFetched) {
    CurlHttpClient client;
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        // A refused scheme is reported through the operation like any failed connection, so
        // callers need no separate path for it.
        auto op = client.Send({HttpMethod::Get, url, 3});
        PollUntilDone(client, op);
        EXPECT_EQ(op->Result(), HttpResult::ConnectionError) << url;
        EXPECT_EQ(op->Body(), "") << url;
    }
}

TEST(HttpTest, ScriptedOutcomesByLongestPrefixAfterTheirPolls) {
    ScriptedHttpClient client;
    // An outcome is result, status, body and the number of polls until it arrives. This prefix
    // fits the slow address as well, but the longer one below wins there.
    client.SetOutcome("https://probe", {HttpResult::Success, 200, "ok", 1});
    client.SetOutcome("https://probe.example/slow", {HttpResult::ProtocolError, 503, "", 3});
    auto fast = client.Send({HttpMethod::Head, "https://probe.example/", 3});
    auto slow = client.Send({HttpMethod::Head, "https://probe.example/slow", 3});
    auto unknown = client.Send({HttpMethod::Get, "https://elsewhere/", 3});
    EXPECT_FALSE(fast->IsDone());
    client.Poll();
    EXPECT_EQ(fast->Result(), HttpResult::Success);
    EXPECT_EQ(fast->Body(), "ok");
    // An address without a scripted outcome fails like an unreachable host, here on the first
    // poll.
    EXPECT_EQ(unknown->Result(), HttpResult::ConnectionError);
    EXPECT_FALSE(slow->IsDone());
    client.Poll();
    EXPECT_FALSE(slow->IsDone());
    // The third poll, as scripted for this address.
    client.Poll();
    EXPECT_EQ(slow->Result(), HttpResult::ProtocolError);
    EXPECT_EQ(slow->StatusCode(), 503);
    // Requests are recorded in the order they were sent, the unknown address included.
    ASSERT_EQ(client.Sent().size(), 3u);
    EXPECT_EQ(client.Sent()[0].totalTimeoutSeconds, 3);
}

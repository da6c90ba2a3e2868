#pragma once
// HTTP for the game: a request goes out with Send and its answer arrives when the frame loop
// polls the client (never inside Send), on the main thread. The curl client runs libcurl's
// multi interface (TLS verified, connect and total time-outs, http and https only); the
// scripted one answers with outcomes set by tests and headless runs.
//   auto op = client.Send({HttpMethod::Head, "https://example.org/", 3.0});
//   ... each frame: client.Poll();  op->IsDone()  op->Result()  op->StatusCode()  op->Body()
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class HttpMethod { Head, Get, Post };
// Connection errors: no answer (refused, time-out, TLS, bad address); protocol errors: an
// answer with a status of 400 or more.
enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    double totalTimeoutSeconds = 30;
    double connectTimeoutSeconds = 10;
    std::string body = {};                  // POST only
    std::vector<std::string> headers = {};  // "Name: value"
};

class HttpOperation {
public:
    explicit HttpOperation(HttpRequest request) : _request(std::move(request)) {}
    const HttpRequest& Request() const { return _request; }
    bool IsDone() const { return _result != HttpResult::InProgress; }
    HttpResult Result() const { return _result; }
    long StatusCode() const { return _status; }
    const std::string& Body() const { return _body; }
    const std::string& Error() const { return _error; }
    // The answer's header of that name (case-insensitive), empty when it has none.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;

    // The client's side.
    void AppendBody(const char* data, std::size_t size) { _body.append(data, size); }
    // One header line as received ("Name: value"); a status line starts a new set (redirects).
    void AddHeaderLine(std::string_view line);
    void Finish(HttpResult result, long status, std::string error = {});

private:
    HttpRequest _request;
    HttpResult _result = HttpResult::InProgress;
    long _status = 0;
    std::string _body;
    std::string _error;
    std::vector<std::pair<std::string, std::string>> _headers;
};

using HttpOperationPtr = std::shared_ptr<HttpOperation>;

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual HttpOperationPtr Send(HttpRequest request) = 0;
    // Moves transfers on and finishes those that ended; called once a frame.
    virtual void Poll() = 0;
    virtual int Pending() const = 0;
};

class CurlHttpClient : public IHttpClient {
public:
    // Answers longer than this are cut off as connection errors.
    static constexpr std::size_t MaxBodyBytes = 4u << 20;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpOperationPtr Send(HttpRequest request) override;
    void Poll() override;
    int Pending() const override { return static_cast<int>(_transfers.size() + _failed.size()); }

    struct Transfer;

private:
    void* _multi = nullptr;
    std::vector<HttpOperationPtr> _failed;  // finished at the next poll
    std::map<void*, std::unique_ptr<Transfer>> _transfers;  // by easy handle
};

// Answers each request after a number of polls with the outcome of the longest matching
// address prefix; without one, a connection error.
class ScriptedHttpClient : public IHttpClient {
public:
    struct Outcome {
        HttpResult result = HttpResult::Success;
        long status = 200;
        std::string body;
        int afterPolls = 1;
        std::vector<std::string> headers = {};  // "Name: value"
    };
    void SetOutcome(std::string urlPrefix, Outcome outcome) { _outcomes[std::move(urlPrefix)] = std::move(outcome); }
    const std::vector<HttpRequest>& Sent() const { return _sent; }

    HttpOperationPtr Send(HttpRequest request) override;
    void Poll() override;
    int Pending() const override { return static_cast<int>(_waiting.size()); }

private:
    struct Waiting {
        HttpOperationPtr op;
        Outcome outcome;
    };
    std::map<std::string, Outcome> _outcomes;
    std::vector<HttpRequest> _sent;
    std::deque<Waiting> _waiting;
};

}  // namespace Engine

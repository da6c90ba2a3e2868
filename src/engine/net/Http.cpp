#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace Engine {

// Leaving InProgress is what makes IsDone true, so the clients add body and headers first and call
// this last.
void HttpOperation::Finish(HttpResult result, long status, std::string error) {
    _result = result;
    _status = status;
    _error = std::move(error);
}

namespace {
// Header names compare without regard to case. The casts matter because std::tolower is undefined
// for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
// Returns a view into the argument, so the text behind it must outlive the result. Line ends are
// cut too, since libcurl passes header lines with their CRLF.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}
}  // namespace

// Only the first colon splits, so "Host: a:80" gives "Host" and "a:80". The blank line that closes
// a header block has no colon and is dropped. A status line clears what came before, leaving the
// headers of the last answer only.
void HttpOperation::AddHeaderLine(std::string_view line) {
    if (line.rfind("HTTP/", 0) == 0) {
        _headers.clear();
        return;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return;
    _headers.emplace_back(std::string(Trimmed(line.substr(0, colon))), std::string(Trimmed(line.substr(colon + 1))));
}

// The first match wins when a name repeats. Empty can also mean a header with no value; HasHeader
// tells the two apart.
std::string HttpOperation::Header(std::string_view name) const {
    for (const auto& [n, v] : _headers)
        if (SameName(n, name)) return v;
    return {};
}

bool HttpOperation::HasHeader(std::string_view name) const {
    for (const auto& [n, v] : _headers)
        if (SameName(n, name)) return true;
    return false;
}

// What must live as long as its easy handle: libcurl uses the header list in place without copying
// it, so the list is freed only here, after the handle has been cleaned up.
struct CurlHttpClient::Transfer {
    HttpOperationPtr op;
    curl_slist* headers = nullptr;
    bool tooLong = false;
    ~Transfer() { curl_slist_free_all(headers); }
};

namespace {

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    // A body of exactly MaxBodyBytes (4,194,304) still passes; the chunk that would exceed it is
    // dropped whole. The flag lets Poll name the cause instead of giving libcurl's general write
    // error.
    if (transfer->op->Body().size() + n > CurlHttpClient::MaxBodyBytes) {
        transfer->tooLong = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->op->AppendBody(data, n);
    return n;
}

std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    transfer->op->AddHeaderLine(std::string_view(data, size * count));
    return size * count;
}

// 3.0 seconds gives 3000. Anything under a millisecond becomes 1, because libcurl reads 0 as "use
// the default", which for the total time means no limit.
long Millis(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0)); }

// libcurl's global set-up, once per process.
void GlobalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok) Log::Error("HTTP: libcurl did not start");
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    GlobalInit();
    _multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // The order matters: easy handles leave the multi handle and are cleaned up while their
    // Transfers still exist, and the multi handle goes last.
    for (auto& [easy, transfer] : _transfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
    }
    _transfers.clear();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpOperationPtr CurlHttpClient::Send(HttpRequest request) {
    // The request moves into the operation first, so that the body pointer given to libcurl below
    // stays valid for the whole transfer.
    auto op = std::make_shared<HttpOperation>(std::move(request));
    const HttpRequest& r = op->Request();
    CURL* easy = _multi ? curl_easy_init() : nullptr;
    if (!easy) {
        // Finished at the next poll like every other answer.
        _failed.push_back(op);
        return op;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->op = op;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which is unsuitable in a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(r.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(r.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReceiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    switch (r.method) {
        case HttpMethod::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
        case HttpMethod::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
        case HttpMethod::Post:
            // The size is given explicitly because the body may contain zero bytes, at which
            // libcurl would otherwise stop measuring.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());  // the request lives in op
            break;
    }
    for (const auto& h : r.headers) transfer->headers = curl_slist_append(transfer->headers, h.c_str());
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_multi_add_handle(static_cast<CURLM*>(_multi), easy);
    _transfers.emplace(easy, std::move(transfer));
    return op;
}

void CurlHttpClient::Poll() {
    // Done ahead of the early return, since without a multi handle these are the only operations
    // there are.
    for (auto& op : _failed) op->Finish(HttpResult::ConnectionError, 0, "no transfer could be made");
    _failed.clear();
    if (!_multi || _transfers.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    // Does what can be done without waiting, so a slow server does not hold up the frame.
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        auto it = _transfers.find(easy);
        if (it == _transfers.end()) continue;
        // Taken out of the map but kept alive to the end of this pass: the handle refers to it
        // until cleaned up, and its operation is finished below.
        auto transfer = std::move(it->second);
        _transfers.erase(it);
        // Read before the handle is removed, because the message is no longer valid after that.
        const CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        if (code != CURLE_OK) {
            // The status may be set even here: a 200 whose body grows too long ends as a
            // ConnectionError with status 200.
            std::string error = transfer->tooLong ? "answer too long" : curl_easy_strerror(code);
            transfer->op->Finish(HttpResult::ConnectionError, status, std::move(error));
        } else if (status >= 400) {
            transfer->op->Finish(HttpResult::ProtocolError, status, "HTTP " + std::to_string(status));
        } else {
            transfer->op->Finish(HttpResult::Success, status);
        }
    }
}

HttpOperationPtr ScriptedHttpClient::Send(HttpRequest request) {
    _sent.push_back(request);
    auto op = std::make_shared<HttpOperation>(std::move(request));
    const std::string& url = op->Request().url;
    const Outcome* best = nullptr;
    std::size_t bestLength = 0;
    // The longest prefix wins: with "ab" and "abc" set, "abcd" takes the outcome of "abc". Map
    // keys are unique, so two matching prefixes cannot have equal length.
    for (const auto& [prefix, outcome] : _outcomes)
        if (url.rfind(prefix, 0) == 0 && (!best || prefix.size() >= bestLength)) {
            best = &outcome;
            bestLength = prefix.size();
        }
    Outcome outcome = best ? *best : Outcome{HttpResult::ConnectionError, 0, {}, 1};
    // At least one poll, so an answer is never ready inside Send, just as with the curl client.
    outcome.afterPolls = std::max(1, outcome.afterPolls);
    _waiting.push_back({op, std::move(outcome)});
    return op;
}

void ScriptedHttpClient::Poll() {
    std::deque<Waiting> still;
    for (auto& w : _waiting) {
        // With afterPolls at 3, two polls put the request back and the third answers it. Those
        // still waiting keep their order.
        if (--w.outcome.afterPolls > 0) {
            still.push_back(std::move(w));
            continue;
        }
        w.op->AppendBody(w.outcome.body.data(), w.outcome.body.size());
        for (const auto& h : w.outcome.headers) w.op->AddHeaderLine(h);
        std::string error = w.outcome.result == HttpResult::ConnectionError ? "scripted connection error" : "";
        w.op->Finish(w.outcome.result, w.outcome.status, std::move(error));
    }
    _waiting = std::move(still);
}

}  // namespace Engine

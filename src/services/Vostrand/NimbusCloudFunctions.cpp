/*
 * Posts purchase requests to cloud functions and delivers the signed answers. Load builds the
 * configuration; SendRequest starts an HTTP operation and files it in _requests under the
 * function's key; Update, which must be called regularly, collects the finished ones and passes
 * each to Finish. There the signature is checked before the body is parsed, then the shared event
 * and the function's own callback run. One instance is active at a time, and Call reaches it from
 * anywhere.
 */
#include "services/Vostrand/NimbusCloudFunctions.h"

#include <sodium.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/LocalStore.h"

using nlohmann::json;
using namespace PayDeskCloudTypeDefs;

namespace Vostrand {

namespace {

// A refused address leaves the previous one standing, so a bad environment value does not wipe out
// the one from the file.
void SetBase(CloudFunctionsConfig& c, const std::string& v) {
    if (CloudFunctionsConfig::IsAllowedBase(v)) c.baseUrl = v;
    else Engine::Log::Warning("[Vostrand] The functions address must be https (or http on the loopback address)");
}

// Empty items are dropped, so "a,,b" gives a and b, and an empty text gives an empty list. Spaces
// are kept as part of an item.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string RandomNonce() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // Two hex digits for each of the 16 bytes plus the closing zero, 33 characters in all.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

}  // namespace

bool CloudFunctionsConfig::IsAllowedBase(const std::string& url) {
    // The prefix is 8 characters long, so a scheme with nothing after it is refused.
    if (url.rfind("https://", 0) == 0) return url.size() > 8;
    // Each prefix ends in a colon or a slash, so a longer host name that merely begins with
    // localhost does not match. A loopback address with neither after it is refused as well.
    for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (url.rfind(loopback, 0) == 0) return true;
    return false;
}

// Values are laid over each other: the defaults, then the file, then the environment, so a
// variable wins over the file. A variable that is set but empty still counts and clears an id or
// key. Passing an environment function replaces the process environment.
CloudFunctionsConfig CloudFunctionsConfig::Load(const std::filesystem::path& dataDirectory, const Environment& environment) {
    Environment env = environment ? environment : [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    };
    CloudFunctionsConfig c;
    std::ifstream in(dataDirectory / FileName);
    if (in) {
        // A file that does not parse gives a discarded value rather than an exception; it is not
        // an object, so the defaults stay.
        json doc = json::parse(in, nullptr, false);
        if (doc.is_object() && doc.contains("functions") && doc["functions"].is_object()) {
            const json& f = doc["functions"];
            auto str = [&](const char* name) -> std::optional<std::string> {
                if (f.contains(name) && f[name].is_string()) return f[name].get<std::string>();
                return std::nullopt;
            };
            if (auto v = str("base_url")) SetBase(c, *v);
            if (auto v = str("purchases_new")) c.purchasesNewId = *v;
            if (auto v = str("purchases_get")) c.purchasesGetId = *v;
            if (auto v = str("purchases_consume")) c.purchasesConsumeId = *v;
            if (auto v = str("api_key")) c.apiKey = *v;
            if (auto v = str("server_key")) c.serverKey = *v;
            if (f.contains("page_origins") && f["page_origins"].is_array())
                for (const auto& o : f["page_origins"])
                    if (o.is_string()) c.pageOrigins.push_back(o.get<std::string>());
        }
    }
    if (auto v = env("ORB_FUNCTIONS_URL")) SetBase(c, *v);
    if (auto v = env("ORB_FUNCTION_NEW")) c.purchasesNewId = *v;
    if (auto v = env("ORB_FUNCTION_GET")) c.purchasesGetId = *v;
    if (auto v = env("ORB_FUNCTION_CONSUME")) c.purchasesConsumeId = *v;
    if (auto v = env("ORB_FUNCTIONS_API_KEY")) c.apiKey = *v;
    if (auto v = env("ORB_FUNCTIONS_SERVER_KEY")) c.serverKey = *v;
    // Replaces the file's whole list, where the other layers replace single values.
    if (auto v = env("ORB_PAYMENT_ORIGINS")) c.pageOrigins = SplitList(*v);
    return c;
}

template <class TRequest, class TResponse>
std::string NcFunction<TRequest, TResponse>::SerializeParameter() const {
    return ToJson(parameter).dump();
}

// The stored response is overwritten on each call, so a body that cannot be read also clears an
// earlier result.
template <class TRequest, class TResponse>
bool NcFunction<TRequest, TResponse>::ParseResponse(const std::string& body) {
    json doc = json::parse(body, nullptr, false);
    _response = ReadProductPurchaseResponse(doc);
    return _response.has_value();
}

template <class TRequest, class TResponse>
std::string NcFunction<TRequest, TResponse>::ResponseIds() const {
    std::string out;
    if (!_response || !_response->Purchases) return out;
    for (const auto& p : *_response->Purchases) {
        if (!out.empty()) out += ",";
        // A purchase without an id leaves an empty place: a, none, b reads "a,,b".
        out += p.Id.value_or("");
    }
    return out;
}

// The member bodies are in this source file, so other files can link only against the pairs
// instantiated here; a new request and response pair needs its own line.
template class NcFunction<ProductPurchaseRequest, ProductPurchaseResponse>;

NimbusCloudFunctions::NimbusCloudFunctions(Engine::IHttpClient& http, CloudFunctionsConfig config, NonceSource nonces)
    : _http(http), _config(std::move(config)), _nonces(std::move(nonces)) {
    if (m_instance) {
        Engine::Log::Error("NimbusCloudFunctions instance already exists! Destroying...");
        // A second object stays alive but inert: it never takes the instance slot, and SendRequest
        // turns it away before using the nonce source, which has not been given its default.
        _refused = true;
        return;
    }
    m_instance = this;
    if (!_nonces) {
        // libsodium has to be initialised before its random generator is used; a nonce source
        // supplied by the caller skips this.
        if (sodium_init() < 0) Engine::Log::Error("[Vostrand] libsodium did not start");
        _nonces = RandomNonce;
    }
}

NimbusCloudFunctions::~NimbusCloudFunctions() {
    if (m_instance == this) m_instance = nullptr;
}

bool NimbusCloudFunctions::Call(std::shared_ptr<NcFunctionBase> function) {
    if (!m_instance) return false;
    return m_instance->SendRequest(std::move(function));
}

// True means only that the request was sent; the outcome comes later through Finish. On false
// nothing was sent and no callback will follow.
bool NimbusCloudFunctions::SendRequest(std::shared_ptr<NcFunctionBase> function) {
    if (_refused) return false;
    if (!function) {
        Engine::Log::Error("Send Request error -> a_function is null! Please fix it!");
        return false;
    }
    const std::string key = function->GetRequestKey();
    if (key.empty()) {
        Engine::Log::Error("Request url is empty! Please fix it!");
        return false;
    }
    // One request per key at a time: a repeat while the first is running is dropped, not queued.
    if (_requests.count(key)) return false;

    Running r;
    // Kept with the running request because the answer's signature is checked against this same
    // value.
    r.nonce = _nonces();
    const std::string body = function->SerializeParameter();
    if (m_logEnable) Engine::Log::Message("Request coroutine: {0}", function->ClassName());
    Engine::HttpRequest request{Engine::HttpMethod::Post, function->url + "?mode=raw", _config.totalTimeoutSeconds,
                                _config.connectTimeoutSeconds, body};
    request.headers = {"Content-Type: text/plain", "Authorization: Bearer " + _config.apiKey,
                       "X-Request-Nonce: " + r.nonce};
    r.op = _http.Send(std::move(request));
    r.function = std::move(function);
    _requests.emplace(key, std::move(r));
    return true;
}

// The signature covers the nonce, a line feed and the exact body, so an answer made for another
// request fails. The decoded key must have exactly the public key's size, as it is copied into a
// fixed array.
bool NimbusCloudFunctions::SignatureHolds(const Running& r) const {
    if (!r.op->HasHeader("X-Signature")) return false;
    auto key = Engine::Base64Decode(_config.serverKey);
    Engine::LocalStore::PublicKey publicKey{};
    if (!key || key->size() != publicKey.size()) return false;
    std::copy(key->begin(), key->end(), publicKey.begin());
    return Engine::LocalStore::Verify(publicKey, r.nonce + "\n" + r.op->Body(), r.op->Header("X-Signature"));
}

// Every finished request ends in the event and the callback, failures included, so listeners must
// accept a null response. A body whose signature does not hold is never parsed.
void NimbusCloudFunctions::Finish(Running& r) {
    NcFunctionBase& f = *r.function;
    const Engine::HttpOperation& op = *r.op;
    if (op.Result() == Engine::HttpResult::Success) {
        if (!SignatureHolds(r)) Engine::Log::Error("{} ERROR: the answer's signature does not hold", f.url);
        else if (!f.ParseResponse(op.Body())) Engine::Log::Error("{} ERROR: the answer does not parse", f.url);
    } else {
        Engine::Log::Error("{} ERROR: {}", f.url, op.Error());
    }
    const PLUMCloudTypeDefs::ResponseBase* response = f.Response();
    if (m_logEnable) {
        if (response)
            Engine::Log::Message("Response {0}: HTTP {1}, status {2}, purchases [{3}]", f.ClassName(), op.StatusCode(),
                                 response->StatusCode, f.ResponseIds());
        else Engine::Log::Message("Response {0}: HTTP {1}, none", f.ClassName(), op.StatusCode());
    }
    e_onCloudResponse.Invoke(response);
    f.InvokeCallback();
}

void NimbusCloudFunctions::Update() {
    // Finished requests leave the map before any callback runs. A callback can then send again
    // under the same key, and what it adds to the map cannot disturb this loop.
    std::vector<std::pair<std::string, Running>> done;
    for (auto it = _requests.begin(); it != _requests.end();) {
        if (it->second.op->IsDone()) {
            done.emplace_back(it->first, std::move(it->second));
            it = _requests.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, r] : done) Finish(r);
}

}  // namespace Vostrand

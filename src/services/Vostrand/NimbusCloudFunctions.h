#pragma once
// The caller of the payment back end's cloud functions: a function is POSTed as JSON to the
// service's base address followed by its id and "?mode=raw", with the API key as a bearer
// token and a fresh nonce in X-Request-Nonce. The answer counts only when X-Signature holds the
// server key's Ed25519 signature (Base64) of that nonce, a line feed and the exact body; then it
// is parsed and handed to the function's callback. Anything else reaches the callback as null
// after an error line. One call per request key runs at a time; a duplicate is refused.
// Logs carry the function's class, the HTTP status and purchase ids, never request or answer
// text, and never the API key.
//   NimbusCloudFunctions cloud(http, CloudFunctionsConfig::Load(dataDir));
//   NimbusCloudFunctions::Call(std::make_shared<PayDesk_Purchases_New>(cloud.Config(), request, onAnswer));
//   each frame, after http.Poll(): cloud.Update();
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/Http.h"
#include "services/Vostrand/PayDeskCloudTypeDefs.h"

namespace Vostrand {

struct CloudFunctionsConfig {
    static constexpr const char* FileName = "platform-config.json";
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // The functions service's address, ending in "/": https, or http on the loopback address
    // (the development server). Anything else is refused, leaving it empty.
    std::string baseUrl;
    std::string purchasesNewId;
    std::string purchasesGetId;
    std::string purchasesConsumeId;
    // A secret: no built-in value, never logged.
    std::string apiKey;
    // The server's Ed25519 public key, Base64.
    std::string serverKey;
    // Origins ("https://pay.example.com") whose payment pages may be opened.
    std::vector<std::string> pageOrigins;
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 15;

    // "functions" in platform-config.json of the data directory, then the ORB_FUNCTIONS_URL,
    // ORB_FUNCTION_NEW, ORB_FUNCTION_GET, ORB_FUNCTION_CONSUME, ORB_FUNCTIONS_API_KEY,
    // ORB_FUNCTIONS_SERVER_KEY and ORB_PAYMENT_ORIGINS (comma-separated) variables, which win.
    static CloudFunctionsConfig Load(const std::filesystem::path& dataDirectory, const Environment& environment = {});
    // True for https, or http on 127.0.0.1 / localhost.
    static bool IsAllowedBase(const std::string& url);
};

// One call of a cloud function, seen by the caller.
class NcFunctionBase {
public:
    NcFunctionBase(std::string url, std::string cacheTag) : url(std::move(url)), cacheTag(std::move(cacheTag)) {}
    virtual ~NcFunctionBase() = default;

    std::string GetRequestKey() const { return cacheTag.empty() ? url : url + cacheTag; }
    virtual const char* ClassName() const = 0;
    virtual std::string SerializeParameter() const = 0;
    // Parses the answer body; false when it is not the response type.
    virtual bool ParseResponse(const std::string& body) = 0;
    // Null when the call failed or the answer did not parse.
    virtual const PLUMCloudTypeDefs::ResponseBase* Response() const = 0;
    virtual void InvokeCallback() = 0;
    // Purchase ids in the answer, for the log line.
    virtual std::string ResponseIds() const { return {}; }

    std::string url;
    std::string cacheTag;
};

template <class TRequest, class TResponse>
class NcFunction : public NcFunctionBase {
public:
    using Callback = std::function<void(const TResponse*)>;
    NcFunction(std::string url, TRequest parameter, Callback resultCallback, std::string cacheTag = {})
        : NcFunctionBase(std::move(url), std::move(cacheTag)),
          parameter(std::move(parameter)),
          resultCallback(std::move(resultCallback)) {}

    std::string SerializeParameter() const override;
    bool ParseResponse(const std::string& body) override;
    const PLUMCloudTypeDefs::ResponseBase* Response() const override { return _response ? &*_response : nullptr; }
    void InvokeCallback() override {
        if (resultCallback) resultCallback(_response ? &*_response : nullptr);
    }
    std::string ResponseIds() const override;

    TRequest parameter;
    Callback resultCallback;

private:
    std::optional<TResponse> _response;
};

using PurchaseFunction = NcFunction<PayDeskCloudTypeDefs::ProductPurchaseRequest, PayDeskCloudTypeDefs::ProductPurchaseResponse>;

// Creates a purchase: the answer carries its payment page address.
class PayDesk_Purchases_New : public PurchaseFunction {
public:
    PayDesk_Purchases_New(const CloudFunctionsConfig& config, PayDeskCloudTypeDefs::ProductPurchaseRequest parameter,
                          Callback callback, std::string cacheTag = {})
        : PurchaseFunction(config.baseUrl + config.purchasesNewId, std::move(parameter), std::move(callback),
                           std::move(cacheTag)) {}
    const char* ClassName() const override { return "PayDesk_Purchases_New"; }
};

// Reads a purchase's state by its id.
class PayDesk_Purchases_Get : public PurchaseFunction {
public:
    PayDesk_Purchases_Get(const CloudFunctionsConfig& config, PayDeskCloudTypeDefs::ProductPurchaseRequest parameter,
                          Callback callback, std::string cacheTag = {})
        : PurchaseFunction(config.baseUrl + config.purchasesGetId, std::move(parameter), std::move(callback),
                           std::move(cacheTag)) {}
    const char* ClassName() const override { return "PayDesk_Purchases_Get"; }
};

// Marks a paid purchase delivered.
class PayDesk_Purchases_Consume : public PurchaseFunction {
public:
    PayDesk_Purchases_Consume(const CloudFunctionsConfig& config, PayDeskCloudTypeDefs::ProductPurchaseRequest parameter,
                              Callback callback, std::string cacheTag = {})
        : PurchaseFunction(config.baseUrl + config.purchasesConsumeId, std::move(parameter), std::move(callback),
                           std::move(cacheTag)) {}
    const char* ClassName() const override { return "PayDesk_Purchases_Consume"; }
};

class NimbusCloudFunctions {
public:
    // Makes the nonce of each call; random 128 bits in hex by default.
    using NonceSource = std::function<std::string()>;

    NimbusCloudFunctions(Engine::IHttpClient& http, CloudFunctionsConfig config, NonceSource nonces = {});
    ~NimbusCloudFunctions();
    NimbusCloudFunctions(const NimbusCloudFunctions&) = delete;
    NimbusCloudFunctions& operator=(const NimbusCloudFunctions&) = delete;

    bool m_logEnable = false;

    // Every response (null for a failed call) before the function's own callback.
    static inline Engine::Event<const PLUMCloudTypeDefs::ResponseBase*> e_onCloudResponse;

    static NimbusCloudFunctions* I() { return m_instance; }
    static bool Exist() { return m_instance != nullptr; }
    // False when there is no caller; else SendRequest.
    static bool Call(std::shared_ptr<NcFunctionBase> function);

    bool SendRequest(std::shared_ptr<NcFunctionBase> function);
    // Finishes the calls whose answers came; once a frame after the HTTP client's poll.
    void Update();

    const CloudFunctionsConfig& Config() const { return _config; }
    // A second caller logs an error and never works.
    bool Refused() const { return _refused; }
    bool IsRunning(const std::string& requestKey) const { return _requests.count(requestKey) > 0; }

private:
    struct Running {
        std::shared_ptr<NcFunctionBase> function;
        Engine::HttpOperationPtr op;
        std::string nonce;
    };
    bool SignatureHolds(const Running& r) const;
    void Finish(Running& r);

    static inline NimbusCloudFunctions* m_instance = nullptr;
    Engine::IHttpClient& _http;
    CloudFunctionsConfig _config;
    NonceSource _nonces;
    bool _refused = false;
    std::map<std::string, Running> _requests;
};

}  // namespace Vostrand

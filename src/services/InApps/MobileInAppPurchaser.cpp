/*
 * Carries a product list to the store and turns the store's callbacks into events for the game.
 * The Init overloads end in one that only records the list; Update hands it over once the game
 * services have loaded, with this object as listener. The store then calls OnInitialized or
 * OnInitializeFailed, and later ProcessPurchase or OnPurchaseFailed for purchases. Queries and
 * purchases need _initialized, which OnInitialized sets. One purchaser at a time is the shared
 * instance, and the static calls go through it.
 */
#include "services/InApps/MobileInAppPurchaser.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/InApps/GrantLedger.h"
#include "services/Startup/GamingServices.h"
#include "services/Vostrand/ExtensionMethods.h"

namespace Vostrand::InApps {
namespace {

std::unique_ptr<MobileInAppPurchaser>& LazyInstance() {
    static std::unique_ptr<MobileInAppPurchaser> lazy;
    return lazy;
}

}  // namespace

MobileInAppPurchaser::MobileInAppPurchaser(Engine::LocalStore* store, TQ::SDK::GamingServices* gamingServices,
                                           GrantLedger* ledger)
    : _store(store), m_gamingServices(gamingServices), _ledger(ledger) {
    auto& lazy = LazyInstance();
    if (m_instance && m_instance != lazy.get()) {
        Engine::Log::Error("Already have MobileInAppPurchaser on scene!");
        _refused = true;
        _store = nullptr;
        return;
    }
    // One made on demand never initialised; the real one takes its place.
    if (lazy && m_instance == lazy.get()) m_instance = nullptr, lazy.reset();
    m_instance = this;
    if (m_gamingServices) m_gamingServices->Initialize();
}

MobileInAppPurchaser::~MobileInAppPurchaser() {
    if (m_instance == this) m_instance = nullptr;
}

MobileInAppPurchaser& MobileInAppPurchaser::Instance() {
    if (!m_instance) {
        Engine::Log::Error("MobileInAppPurchaser wasn't created yet!");
        // The constructor sets m_instance itself, so the return below has an object to refer to.
        LazyInstance() = std::make_unique<MobileInAppPurchaser>();
    }
    return *m_instance;
}

// Unlike Instance, this and the list getters below create nothing: without a purchaser they return
// false or null.
bool MobileInAppPurchaser::Exist() { return m_instance != nullptr; }
const std::string* MobileInAppPurchaser::AdsFreeSKU() { return m_instance ? &m_instance->m_adsFreeSKU : nullptr; }
const std::vector<std::string>* MobileInAppPurchaser::ConsumablesList() {
    return m_instance ? &m_instance->consumablesSKUs : nullptr;
}
const std::vector<std::string>* MobileInAppPurchaser::NonConsumablesList() {
    return m_instance ? &m_instance->m_otherNonConsumablesSKUs : nullptr;
}
const std::vector<std::string>* MobileInAppPurchaser::SubscriptionsList() {
    return m_instance ? &m_instance->m_subscriptionsSKUs : nullptr;
}

void MobileInAppPurchaser::Debug(const std::string& text) const {
    if (m_debugLogsOn) Engine::Log::Warning(text);
}

void MobileInAppPurchaser::Start() {
    if (m_initOnStart && !_refused) Init();
}

// Takes the products from the public fields, so they must be filled before Start or this call.
void MobileInAppPurchaser::Init() {
    if (m_adsFreeSKU.empty() && consumablesSKUs.empty() && m_otherNonConsumablesSKUs.empty() && m_subscriptionsSKUs.empty()) {
        Engine::Log::Warning("Cant init InApps with null Data!");
        return;
    }
    Init(m_adsFreeSKU, consumablesSKUs, m_otherNonConsumablesSKUs, m_subscriptionsSKUs);
}

// Adds the ad-free product to the non-consumables unless it is there: "a" with {"b"} gives {"b",
// "a"}. The list is taken by value, so the caller's copy stays unchanged.
void MobileInAppPurchaser::Init(const std::string& adsFreeSKU, const std::vector<std::string>& consumables,
                                std::vector<std::string> nonConsumables, const std::vector<std::string>& subscriptions) {
    if (!adsFreeSKU.empty() && std::find(nonConsumables.begin(), nonConsumables.end(), adsFreeSKU) == nonConsumables.end())
        nonConsumables.push_back(adsFreeSKU);
    Init(nonConsumables, consumables, subscriptions);
}

void MobileInAppPurchaser::Init(const std::vector<std::string>& nonConsumables, const std::vector<std::string>& consumables,
                                const std::vector<std::string>& subscriptions) {
    if (_refused) return;
    std::vector<std::pair<std::string, Engine::StoreProductType>> configuration;
    for (const auto& id : nonConsumables) configuration.emplace_back(id, Engine::StoreProductType::NonConsumable);
    for (const auto& id : consumables) configuration.emplace_back(id, Engine::StoreProductType::Consumable);
    for (const auto& id : subscriptions) configuration.emplace_back(id, Engine::StoreProductType::Subscription);
    for (const auto& [id, type] : configuration)
        Debug(fmt::format("Added product: {0}, type; {1}", id, Engine::StoreProductTypeName(type)));
    // Only recorded here; Update passes it on. A further Init before that replaces the list.
    _configuration = std::move(configuration);
}

void MobileInAppPurchaser::Update() {
    if (!_configuration) return;
    if (m_gamingServices && m_gamingServices->IsLoading()) return;
    // Moving from the optional leaves it engaged, so reset is what ends the request. Both happen
    // before the store is called: the list is handed over once, and an Init made from a store
    // callback is not wiped.
    auto configuration = std::move(*_configuration);
    _configuration.reset();
    if (!_store) {
        Engine::Log::Warning("[MobileInAppPurchaser] INIT FAILED! Reason: {0}", "PurchasingUnavailable");
        return;
    }
    _store->Initialize(std::move(configuration), this);
}

void MobileInAppPurchaser::OnInitialized() {
    // Set before the event, because listeners ask Owns and GetProduct, which answer nothing until
    // it is true.
    _initialized = true;
    OnInitializedEvent.Invoke();
}

bool MobileInAppPurchaser::Owns(const std::string& sku) const { return _initialized && _store && _store->Owns(sku); }

void MobileInAppPurchaser::OnInitializeFailed(Engine::StoreInitFailure reason) {
    Engine::Log::Warning("[MobileInAppPurchaser] INIT FAILED! Reason: {0}", Engine::StoreInitFailureName(reason));
}

// Null for an empty sku, before initialisation, without a store or when the store's lookup finds
// nothing.
const Engine::StoreProduct* MobileInAppPurchaser::GetProduct(const std::string& sku) const {
    if (sku.empty() || !_initialized || !_store) return nullptr;
    return _store->Find(sku);
}

std::string MobileInAppPurchaser::GetProductPriceString(const std::string& sku) const {
    const auto* product = GetProduct(sku);
    return product ? product->priceString : std::string();
}

bool MobileInAppPurchaser::BuyProduct(const std::string& sku) { return m_instance && m_instance->BuyProductInner(sku); }

// True means only that the purchase was started. Its outcome arrives later through
// OnPurchaseResult.
bool MobileInAppPurchaser::BuyProductInner(const std::string& sku) {
    if (!_initialized || !_store) {
        Engine::Log::Error("[MobileInAppPurchaser] BuyProductID FAIL. Not initialized.");
        return false;
    }
    const auto* product = _store->Find(sku);
    if (product && product->availableToPurchase) {
        Debug("[MobileInAppPurchaser] Purchasing product asynchronously: " + product->id);
        _store->InitiatePurchase(product->id);
        return true;
    }
    Engine::Log::Error(
        "[MobileInAppPurchaser] BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return false;
}

std::optional<std::string> MobileInAppPurchaser::CheckReceipt(const Engine::StoreProduct& product,
                                                              const Engine::LocalStore::PublicKey& key) {
    std::string data, signature;
    ExtensionMethods::StoreNamePurcahseInfoSignature(product, data, signature);
    // The text "empty" in either output is treated as a missing part of the receipt.
    if (data == "empty" || signature == "empty") return std::nullopt;
    // The signature is checked over the exact text before it is parsed, so no field is read from
    // unsigned data.
    if (!Engine::LocalStore::Verify(key, data, signature)) return std::nullopt;
    auto purchase = nlohmann::json::parse(data, nullptr, false);
    // value() throws on anything but an object, so this test must come before the lookups.
    if (purchase.is_discarded() || !purchase.is_object()) return std::nullopt;
    // A missing field yields a JSON null, which the is_string tests below reject.
    auto productId = purchase.value("productId", nlohmann::json());
    auto orderId = purchase.value("orderId", nlohmann::json());
    // Ties the receipt to the delivered product: a signed text for "a" with order "7" returns "7"
    // for product "a" and nothing for product "b".
    if (!productId.is_string() || productId.get<std::string>() != product.id) return std::nullopt;
    if (!orderId.is_string() || orderId.get<std::string>().empty()) return std::nullopt;
    return orderId.get<std::string>();
}

// Checks the receipt, then the ledger, and only then grants. Pending leaves the purchase open,
// while Complete is returned for a new grant or a repeated one.
Engine::PurchaseProcessingResult MobileInAppPurchaser::ProcessPurchase(const Engine::StoreProduct& product) {
    // The receipt is not logged: it is the purchase's proof.
    Debug("[MobileInAppPurchaser] ProcessPurchase: PASS. Product: '" + product.id + "'");
    if (!_initialized || !_store) {
        Engine::Log::Warning("[MobileInAppPurchaser] ProcessPurchase: not initialized, '{}' stays pending", product.id);
        return Engine::PurchaseProcessingResult::Pending;
    }
    auto transaction = CheckReceipt(product, _store->StoreKey());
    if (!transaction) {
        Engine::Log::Error("[MobileInAppPurchaser] ProcessPurchase: the receipt of '{}' does not hold up; left pending",
                           product.id);
        return Engine::PurchaseProcessingResult::Pending;
    }
    // Order "7" is kept as "store:7". The prefix is part of the saved id, so changing it would
    // make earlier grants look new.
    const std::string grantId = "store:" + *transaction;
    // A repeated delivery is completed without raising the event, so the player is not granted
    // twice and the store can close it.
    if (_ledger && _ledger->Contains(grantId)) {
        Engine::Log::Message("[MobileInAppPurchaser] '{}' was granted before; completed again", *transaction);
        return Engine::PurchaseProcessingResult::Complete;
    }
    // The order matters: the id is added, the listeners make their own changes to the saves, and
    // Flush then writes both together before Complete is returned.
    if (_ledger) _ledger->Add(grantId);
    OnPurchaseResult.Invoke(product.id, &product);
    TQ::SDK::AnalyticsManager::PaymentSucceed(product.id, product.isoCurrencyCode, product.localizedPrice);
    if (_ledger) _ledger->Flush();
    return Engine::PurchaseProcessingResult::Complete;
}

void MobileInAppPurchaser::OnPurchaseFailed(const Engine::StoreProduct& product, Engine::StorePurchaseFailure reason) {
    Debug(fmt::format("[MobileInAppPurchaser] OnPurchaseFailed: FAIL. Product: '{}' Receipt: {}", product.id,
                      product.hasReceipt() ? "present" : ""));
    Debug(fmt::format("PurchaseFailureReason: {0}", Engine::StorePurchaseFailureName(reason)));
    // The null product marks the failure; the sku tells listeners which purchase it was.
    OnPurchaseResult.Invoke(product.id, nullptr);
}

}  // namespace Vostrand::InApps

#pragma once
// The store purchaser: registers the game's products with the store, buys through it and
// turns its deliveries into results. A delivery is granted only when its receipt holds up
// (it parses, the store key signed its purchase text, the product matches, the transaction
// was never granted); the grant is on disk before the store hears Complete. Anything else is
// left Pending, so the store delivers it again at the next start.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/LocalStore.h"

namespace TQ::SDK {
class GamingServices;
}

namespace Vostrand::InApps {

class GrantLedger;

class MobileInAppPurchaser : public Engine::IStoreListener {
public:
    // store and ledger may be null (a purchaser that never initialises, or grants without a ledger).
    explicit MobileInAppPurchaser(Engine::LocalStore* store = nullptr, TQ::SDK::GamingServices* gamingServices = nullptr,
                                  GrantLedger* ledger = nullptr);
    ~MobileInAppPurchaser() override;
    MobileInAppPurchaser(const MobileInAppPurchaser&) = delete;
    MobileInAppPurchaser& operator=(const MobileInAppPurchaser&) = delete;

    bool m_initOnStart = false;
    bool m_debugLogsOn = false;
    std::string m_adsFreeSKU;
    std::vector<std::string> m_otherNonConsumablesSKUs;
    std::vector<std::string> consumablesSKUs;
    std::vector<std::string> m_subscriptionsSKUs;

    // Created (with an error log) when there is none: such a purchaser never initialises.
    static MobileInAppPurchaser& Instance();
    static bool Exist();
    static const std::string* AdsFreeSKU();
    static const std::vector<std::string>* ConsumablesList();
    static const std::vector<std::string>* NonConsumablesList();
    static const std::vector<std::string>* SubscriptionsList();

    // A second purchaser refuses to work (logged) and leaves the first in place.
    bool Refused() const { return _refused; }

    void Start();
    void Init();
    void Init(const std::string& adsFreeSKU, const std::vector<std::string>& consumables,
              std::vector<std::string> nonConsumables, const std::vector<std::string>& subscriptions);
    void Init(const std::vector<std::string>& nonConsumables, const std::vector<std::string>& consumables,
              const std::vector<std::string>& subscriptions);
    // Once a frame: the initialisation waits here for the game services.
    void Update();
    bool IsInitialized() const { return _initialized; }
    // Owned non-consumables, as the initialised store remembers them.
    bool Owns(const std::string& sku) const;

    const Engine::StoreProduct* GetProduct(const std::string& sku) const;
    std::string GetProductPriceString(const std::string& sku) const;
    static bool BuyProduct(const std::string& sku);
    bool BuyProductInner(const std::string& sku);

    // (sku, product): the product on a granted purchase, null on a failed one.
    Engine::Event<const std::string&, const Engine::StoreProduct*> OnPurchaseResult;
    // The store has initialised.
    Engine::Event<> OnInitializedEvent;

    void OnInitialized() override;
    void OnInitializeFailed(Engine::StoreInitFailure reason) override;
    Engine::PurchaseProcessingResult ProcessPurchase(const Engine::StoreProduct& product) override;
    void OnPurchaseFailed(const Engine::StoreProduct& product, Engine::StorePurchaseFailure reason) override;

    // The signed purchase text's transaction id when the receipt holds up for this store key.
    static std::optional<std::string> CheckReceipt(const Engine::StoreProduct& product,
                                                   const Engine::LocalStore::PublicKey& key);

private:
    void Debug(const std::string& text) const;

    static inline MobileInAppPurchaser* m_instance = nullptr;
    Engine::LocalStore* _store;
    TQ::SDK::GamingServices* m_gamingServices;
    GrantLedger* _ledger;
    bool _refused = false;
    bool _initialized = false;
    std::optional<std::vector<std::pair<std::string, Engine::StoreProductType>>> _configuration;
};

}  // namespace Vostrand::InApps

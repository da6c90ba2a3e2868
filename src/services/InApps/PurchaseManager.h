#pragma once
// The one door for purchases: BuyProduct routes a product to the store or to the web payment
// flow, and every result of either comes back through e_onPurchaseResult (sku, success).
#include <string>

#include "engine/core/Event.h"
#include "engine/services/LocalStore.h"

namespace Vostrand::InApps {

class PurchaseManager {
public:
    static inline Engine::Event<const std::string&, bool> e_onPurchaseResult;

    // Empty sku: false, nothing raised. Web flow: true. Else the store purchaser's answer.
    static bool BuyProduct(const std::string& a_sku);
    // The web flow takes what the store does not know, what is priced in roubles and every
    // purchase while the ads country is "RU".
    static bool UsesWebFlow(const Engine::StoreProduct* product, const std::string& adsCountry);

    PurchaseManager() = default;
    ~PurchaseManager();
    PurchaseManager(const PurchaseManager&) = delete;
    PurchaseManager& operator=(const PurchaseManager&) = delete;
    // Joins the store's and the web flow's results.
    void Start();

private:
    Engine::ListenerId _storeListener = 0;
    Engine::ListenerId _webListener = 0;
    class MobileInAppPurchaser* _purchaser = nullptr;
};

}  // namespace Vostrand::InApps

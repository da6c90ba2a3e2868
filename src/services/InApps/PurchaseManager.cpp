#include "services/InApps/PurchaseManager.h"

#include "services/InApps/MobileInAppPurchaser.h"
#include "services/Publisher/AdsManager.h"
#include "services/Vostrand/PayDesk.h"

namespace Vostrand::InApps {

bool PurchaseManager::BuyProduct(const std::string& a_sku) {
    if (a_sku.empty()) return false;
    const auto* product = MobileInAppPurchaser::Instance().GetProduct(a_sku);
    std::string country = TQ::SDK::AdsManager::Exist() ? TQ::SDK::AdsManager::Instance()->Country() : std::string();
    if (UsesWebFlow(product, country)) return PayDesk::BuyProduct(a_sku);
    return MobileInAppPurchaser::BuyProduct(a_sku);
}

bool PurchaseManager::UsesWebFlow(const Engine::StoreProduct* product, const std::string& adsCountry) {
    return !product || product->isoCurrencyCode == "RUB" || adsCountry == "RU";
}

PurchaseManager::~PurchaseManager() {
    if (_purchaser && MobileInAppPurchaser::Exist() && &MobileInAppPurchaser::Instance() == _purchaser)
        _purchaser->OnPurchaseResult.Remove(_storeListener);
    if (_webListener) PayDesk::e_onPurchaseResult.Remove(_webListener);
}

void PurchaseManager::Start() {
    if (_purchaser) return;
    _purchaser = &MobileInAppPurchaser::Instance();
    // A failed store purchase keeps its sku, so its caller can tell it from others.
    _storeListener = _purchaser->OnPurchaseResult.Add([](const std::string& sku, const Engine::StoreProduct* product) {
        e_onPurchaseResult.Invoke(product ? product->id : sku, product != nullptr);
    });
    _webListener = PayDesk::e_onPurchaseResult.Add([](const std::string& sku, bool result) { e_onPurchaseResult.Invoke(sku, result); });
}

}  // namespace Vostrand::InApps

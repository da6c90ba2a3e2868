/*
 * Sends each purchase to the store purchaser or the web flow and merges their results into one
 * static event. Start subscribes to both sides, and Result forwards what they report after
 * checking for the ad-free product. MarkAdsRemoved is the one step that turns ad removal on while
 * running; Start only restores a saved flag. The first manager constructed is the shared instance,
 * and only that one reacts to the ad-free product in Result.
 */
#include "services/InApps/PurchaseManager.h"

#include "engine/core/Log.h"
#include "framework/SaveSystem/SaveManager.h"
#include "services/InApps/MobileInAppPurchaser.h"
#include "services/Publisher/AdsManager.h"
#include "services/Vostrand/PayDesk.h"

namespace Vostrand::InApps {

bool PurchaseManager::BuyProduct(const std::string& a_sku) {
    if (a_sku.empty()) return false;
    // GetProduct returns null until the store has initialised, so a purchase made before then
    // takes the web flow.
    const auto* product = MobileInAppPurchaser::Instance().GetProduct(a_sku);
    std::string country = TQ::SDK::AdsManager::Exist() ? TQ::SDK::AdsManager::Instance()->Country() : std::string();
    if (UsesWebFlow(product, country)) return PayDesk::BuyProduct(a_sku);
    return MobileInAppPurchaser::BuyProduct(a_sku);
}

bool PurchaseManager::UsesWebFlow(const Engine::StoreProduct* product, const std::string& adsCountry) {
    // The null test comes first because the next one reads the product. A product priced in USD
    // goes to the store with country "DE" or an empty one, and to the web flow with "RU".
    return !product || product->isoCurrencyCode == "RUB" || adsCountry == "RU";
}

PurchaseManager::PurchaseManager() {
    if (!m_instance) m_instance = this;
}

PurchaseManager::~PurchaseManager() {
    // Exist is asked first because Instance would create a purchaser. The address is compared
    // because the one joined in Start may be gone, and its events with it.
    if (_purchaser && MobileInAppPurchaser::Exist() && &MobileInAppPurchaser::Instance() == _purchaser) {
        _purchaser->OnPurchaseResult.Remove(_storeListener);
        _purchaser->OnInitializedEvent.Remove(_initListener);
    }
    if (_webListener) PayDesk::e_onPurchaseResult.Remove(_webListener);
    if (m_instance == this) m_instance = nullptr;
}

// Call it once the real purchaser exists, as its address is kept, and before the store
// initialises, as ownership is checked only in that event. Repeated calls do nothing.
void PurchaseManager::Start(Game::SaveSystem::Core::SaveManager* saves) {
    if (_purchaser) return;
    _saves = saves;
    if (_saves) _saves->KeepOnReset<bool>(AdsRemovedKey);
    // Sets the flag without raising e_onAdsRemoved, so users must also ask AdsRemoved().
    if (_saves && _saves->Load<bool>(AdsRemovedKey, false)) _adsRemoved = true;
    _purchaser = &MobileInAppPurchaser::Instance();
    // A failed store purchase keeps its sku, so its caller can tell it from others.
    _storeListener = _purchaser->OnPurchaseResult.Add([this](const std::string& sku, const Engine::StoreProduct* product) {
        Result(product ? product->id : sku, product != nullptr);
    });
    // The store remembers an owned ad-free product across installations' starts.
    _initListener = _purchaser->OnInitializedEvent.Add([this] {
        const auto* adsFree = MobileInAppPurchaser::AdsFreeSKU();
        if (adsFree && !adsFree->empty() && _purchaser->Owns(*adsFree)) MarkAdsRemoved();
    });
    _webListener = PayDesk::e_onPurchaseResult.Add([this](const std::string& sku, bool result) { Result(sku, result); });
}

void PurchaseManager::Result(const std::string& sku, bool success) {
    // Ad removal is marked before the result goes out, so listeners of the result already see
    // AdsRemoved() as true.
    if (success && this == m_instance) {
        const auto* adsFree = MobileInAppPurchaser::AdsFreeSKU();
        if (adsFree && !adsFree->empty() && sku == *adsFree) MarkAdsRemoved();
    }
    e_onPurchaseResult.Invoke(sku, success);
}

void PurchaseManager::MarkAdsRemoved() {
    // A saved flag, the store's ownership and a purchase can all report the same product; only the
    // first has an effect.
    if (_adsRemoved) return;
    _adsRemoved = true;
    // Deferred: a store grant writes it with the ledger in one write.
    if (_saves) _saves->Save<bool>(AdsRemovedKey, true);
    Engine::Log::Message("[PurchaseManager] Ads removed");
    if (this == m_instance) e_onAdsRemoved.Invoke();
}

}  // namespace Vostrand::InApps

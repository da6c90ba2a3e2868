#pragma once
// The one door for purchases: BuyProduct routes a product to the store or to the web payment
// flow, and every result of either comes back through e_onPurchaseResult (sku, success).
// It also knows whether the ad-free product is owned (bought through either, or held by the
// store at its start): AdsRemoved() and e_onAdsRemoved, for whoever shows ads.
#include <string>

#include "engine/core/Event.h"
#include "engine/services/LocalStore.h"

namespace Game::SaveSystem::Core {
class SaveManager;
}

namespace Vostrand::InApps {

class PurchaseManager {
public:
    static inline Engine::Event<const std::string&, bool> e_onPurchaseResult;

    // Empty sku: false, nothing raised. Web flow: true. Else the store purchaser's answer.
    static bool BuyProduct(const std::string& a_sku);
    // The web flow takes what the store does not know, what is priced in roubles and every
    // purchase while the ads country is "RU".
    static bool UsesWebFlow(const Engine::StoreProduct* product, const std::string& adsCountry);

    // Raised once, when the ad-free product becomes owned.
    static inline Engine::Event<> e_onAdsRemoved;
    static constexpr const char* AdsRemovedKey = "AdsRemoved";

    // The running front, or null.
    static PurchaseManager* Instance() { return m_instance; }
    // True while a front runs and the ad-free product is owned.
    static bool AdsRemoved() { return m_instance && m_instance->_adsRemoved; }

    PurchaseManager();
    ~PurchaseManager();
    PurchaseManager(const PurchaseManager&) = delete;
    PurchaseManager& operator=(const PurchaseManager&) = delete;
    // Joins the store's and the web flow's results. With a save store the ad removal is kept
    // there (written with the purchase's grant).
    void Start(Game::SaveSystem::Core::SaveManager* saves = nullptr);

private:
    void Result(const std::string& sku, bool success);
    void MarkAdsRemoved();

    static inline PurchaseManager* m_instance = nullptr;
    Engine::ListenerId _storeListener = 0;
    Engine::ListenerId _webListener = 0;
    Engine::ListenerId _initListener = 0;
    class MobileInAppPurchaser* _purchaser = nullptr;
    Game::SaveSystem::Core::SaveManager* _saves = nullptr;
    bool _adsRemoved = false;
};

}  // namespace Vostrand::InApps

#pragma once
// The purchase side of the game scene on one object: the local store over the shipped
// catalogue (its script from the deployment values), the grant ledger in the game's save
// store, the store purchaser and the purchase front, with the purchase dialog it is given.
// The purchaser starts once the game's systems are up, so a purchase the store delivers
// again at start finds its pack's rewards listening. Beside them the web payment flow: the
// cloud-function caller (configured from the data directory and the environment), PayDesk's
// seller and its overlay. One lives at a time.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Browser;
class LocalStore;
}  // namespace Engine

namespace Vostrand {
class NimbusCloudFunctions;
class PayDeskSeller;
class UIPayDeskPaymentRoutine;
}  // namespace Vostrand

namespace Vostrand::InApps {

class GrantLedger;
class MobileInAppPurchaser;
class PurchaseManager;
class StorePurchaseDialog;

class PurchaseServices : public Engine::Component {
public:
    PurchaseServices();
    ~PurchaseServices() override;

    static PurchaseServices* Instance() { return _instance; }

    Engine::LocalStore* Store() const { return _store.get(); }
    MobileInAppPurchaser* Purchaser() const { return _purchaser.get(); }
    PayDeskSeller* Seller() const { return _seller.get(); }
    bool Started() const { return _started; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<PurchaseServices>& t);

private:
    void TearDown();

    static inline PurchaseServices* _instance = nullptr;

    Engine::Ref<StorePurchaseDialog> _dialog;
    Engine::Ref<UIPayDeskPaymentRoutine> _payDeskOverlay;
    std::string _adsFreeSKU;
    std::vector<std::string> _consumables;
    std::vector<std::string> _nonConsumables;
    bool _debugLogs = false;

    bool _built = false;
    bool _started = false;
    std::unique_ptr<Engine::LocalStore> _store;
    std::unique_ptr<GrantLedger> _ledger;
    std::unique_ptr<MobileInAppPurchaser> _purchaser;
    std::unique_ptr<PurchaseManager> _manager;
    std::unique_ptr<Engine::Browser> _browser;
    std::unique_ptr<NimbusCloudFunctions> _cloud;
    std::unique_ptr<PayDeskSeller> _seller;
};

}  // namespace Vostrand::InApps

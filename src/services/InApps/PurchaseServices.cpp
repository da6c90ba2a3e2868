/*
 * Awake builds the purchase objects in dependency order, Update drives them each frame and
 * TearDown releases them. Later objects are handed raw pointers or references to earlier ones, so
 * both the build order and the release order matter. Two flags gate the frame work: _built says
 * that Awake reached its end, _started that the purchaser has had its Init call.
 */
#include "services/InApps/PurchaseServices.h"

#include <chrono>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/services/Browser.h"
#include "engine/services/DeploymentConfig.h"
#include "engine/services/DeviceFacts.h"
#include "engine/time/Time.h"
#include "engine/services/LocalStore.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "services/InApps/GrantLedger.h"
#include "services/InApps/MobileInAppPurchaser.h"
#include "services/InApps/PurchaseManager.h"
#include "services/InApps/StorePurchaseDialog.h"
#include "services/Vostrand/NimbusCloudFunctions.h"
#include "services/Vostrand/PayDeskSeller.h"
#include "services/Vostrand/UIPayDeskPaymentRoutine.h"

namespace Vostrand::InApps {

PurchaseServices::PurchaseServices() = default;
// TearDown can run twice, from OnDestroy and again from here; the second time the owned pointers
// are already null and their resets do nothing.
PurchaseServices::~PurchaseServices() { TearDown(); }

void PurchaseServices::Awake() {
    // A second instance leaves before building anything, so its _built stays false and its Update
    // does nothing.
    if (_instance && _instance != this) {
        Engine::Log::Error("Already have PurchaseServices on scene!");
        runtime().Destroy(gameObject());
        return;
    }
    _instance = this;
    // The ledger, the manager and the seller all work on this save store. Without it the object
    // stays registered as the instance, but Store(), Purchaser() and Seller() return null.
    auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
    if (!saves) {
        Engine::Log::Error("PurchaseServices: no save store, purchases stay off");
        return;
    }
    std::string error;
    // When the asset cannot be read, Parse is not called and the logged error text is empty.
    auto text = Engine::Assets::ReadText(Engine::StoreCatalogue::AssetPath);
    auto catalogue = text ? Engine::StoreCatalogue::Parse(*text, error) : std::nullopt;
    if (!catalogue) Engine::Log::Error("PurchaseServices: the store catalogue does not load {}", error);
    const auto& dataDir = Engine::DataDirectory::Get();
    auto config = Engine::DeploymentConfig::Load(dataDir);
    std::string locale = Engine::Localization::Locale().empty() ? "en" : Engine::Localization::Locale();
    // A catalogue that failed to load is replaced by an empty one, so the objects built below
    // still get a store.
    _store = std::make_unique<Engine::LocalStore>(catalogue ? std::move(*catalogue) : Engine::StoreCatalogue{}, dataDir,
                                                  locale, config.store);
    if (auto* dialog = _dialog.Get()) _store->SetDialog(dialog);
    _ledger = std::make_unique<GrantLedger>(*saves);
    _purchaser = std::make_unique<MobileInAppPurchaser>(_store.get(), nullptr, _ledger.get());
    // A refusal undoes everything built so far and also gives up _instance, unlike the return for
    // a missing save store.
    if (_purchaser->Refused()) {
        TearDown();
        return;
    }
    // These values come from the reflected fields and are in place before Init, which runs later
    // from Update.
    _purchaser->m_adsFreeSKU = _adsFreeSKU;
    _purchaser->consumablesSKUs = _consumables;
    _purchaser->m_otherNonConsumablesSKUs = _nonConsumables;
    _purchaser->m_debugLogsOn = _debugLogs;
    _manager = std::make_unique<PurchaseManager>();
    _manager->Start(saves);

    _browser = std::make_unique<Engine::Browser>();
    _cloud = std::make_unique<NimbusCloudFunctions>(runtime().Platform().Http(), CloudFunctionsConfig::Load(dataDir));
    // The callback below captures this raw pointer; it stays valid because TearDown resets _seller
    // before _browser.
    Engine::Browser* browser = _browser.get();
    _seller = std::make_unique<PayDeskSeller>(
        *_cloud, *_ledger, *saves, PayDeskSeller::Identity{Engine::DeviceFacts::DeviceId(), config.applicationId},
        [browser](const std::string& url) { return browser->Open(url); },
        [] {
            // Whole seconds since the Unix epoch from the wall clock, so the value can jump when
            // the system time is changed.
            return static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
        });
    if (auto* overlay = _payDeskOverlay.Get()) {
        _seller->SetOverlay(overlay);
        PayDeskSeller* seller = _seller.get();
        // The overlay is not owned here and may outlive the seller, so TearDown clears this
        // callback before the seller goes.
        overlay->SetCancel([seller] { seller->CancelPaymentRoutine(); });
    }
    _seller->Install();
    // Set last, so Update can use the owned pointers without null checks.
    _built = true;
}

void PurchaseServices::Update() {
    if (!_built) return;
    if (!_started) {
        // The packs' rewards subscribe while the systems start up; the store delivers after.
        auto* systems = runtime().FindObjectOfType<SystemHandler>();
        // Until the systems are initialised the whole frame is skipped, the store's and the
        // seller's updates included. A scene with no SystemHandler starts at once.
        if (systems && !systems->IsInitialized()) return;
        _started = true;
        _purchaser->Init();
    }
    _purchaser->Update();
    _store->Update();
    _cloud->Update();
    _seller->Update(Engine::Time::UnscaledDeltaTime());
    _browser->Poll();
}

void PurchaseServices::OnDestroy() {
    TearDown();
}

// Has to work from a partly built state as well, since Awake calls it when the purchaser refuses;
// hence the null checks.
void PurchaseServices::TearDown() {
    // A rejected duplicate must not clear the registration of the instance that is still running.
    if (_instance == this) _instance = nullptr;
    _built = false;
    // The flows leave before the store, the caller and the ledger they use.
    if (auto* overlay = _payDeskOverlay.Get()) overlay->SetCancel(nullptr);
    _seller.reset();
    _cloud.reset();
    _browser.reset();
    _manager.reset();
    // The purchaser was given raw pointers to the store and the ledger, so it goes before both.
    _purchaser.reset();
    if (_store) _store->SetDialog(nullptr);
    _store.reset();
    _ledger.reset();
}

void PurchaseServices::Reflect(Engine::TypeBuilder<PurchaseServices>& t) {
    t.Field("_dialog", &PurchaseServices::_dialog)
        .Field("_payDeskOverlay", &PurchaseServices::_payDeskOverlay)
        .Field("_adsFreeSKU", &PurchaseServices::_adsFreeSKU)
        .Field("_consumables", &PurchaseServices::_consumables)
        .Field("_nonConsumables", &PurchaseServices::_nonConsumables)
        .Field("_debugLogs", &PurchaseServices::_debugLogs);
}

}  // namespace Vostrand::InApps

ENGINE_TYPE(Vostrand::InApps::PurchaseServices, "Vostrand.InApps.PurchaseServices", Engine::Component);

#include "services/InApps/PurchaseServices.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/services/DeploymentConfig.h"
#include "engine/services/LocalStore.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "services/InApps/GrantLedger.h"
#include "services/InApps/MobileInAppPurchaser.h"
#include "services/InApps/PurchaseManager.h"
#include "services/InApps/StorePurchaseDialog.h"

namespace Vostrand::InApps {

PurchaseServices::PurchaseServices() = default;
PurchaseServices::~PurchaseServices() { TearDown(); }

void PurchaseServices::Awake() {
    if (_instance && _instance != this) {
        Engine::Log::Error("Already have PurchaseServices on scene!");
        runtime().Destroy(gameObject());
        return;
    }
    _instance = this;
    auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
    if (!saves) {
        Engine::Log::Error("PurchaseServices: no save store, purchases stay off");
        return;
    }
    std::string error;
    auto text = Engine::Assets::ReadText(Engine::StoreCatalogue::AssetPath);
    auto catalogue = text ? Engine::StoreCatalogue::Parse(*text, error) : std::nullopt;
    if (!catalogue) Engine::Log::Error("PurchaseServices: the store catalogue does not load {}", error);
    const auto& dataDir = Engine::DataDirectory::Get();
    auto config = Engine::DeploymentConfig::Load(dataDir);
    std::string locale = Engine::Localization::Locale().empty() ? "en" : Engine::Localization::Locale();
    _store = std::make_unique<Engine::LocalStore>(catalogue ? std::move(*catalogue) : Engine::StoreCatalogue{}, dataDir,
                                                  locale, config.store);
    if (auto* dialog = _dialog.Get()) _store->SetDialog(dialog);
    _ledger = std::make_unique<GrantLedger>(*saves);
    _purchaser = std::make_unique<MobileInAppPurchaser>(_store.get(), nullptr, _ledger.get());
    if (_purchaser->Refused()) {
        TearDown();
        return;
    }
    _purchaser->m_adsFreeSKU = _adsFreeSKU;
    _purchaser->consumablesSKUs = _consumables;
    _purchaser->m_otherNonConsumablesSKUs = _nonConsumables;
    _purchaser->m_debugLogsOn = _debugLogs;
    _manager = std::make_unique<PurchaseManager>();
    _manager->Start(saves);
    _built = true;
}

void PurchaseServices::Update() {
    if (!_built) return;
    if (!_started) {
        // The packs' rewards subscribe while the systems start up; the store delivers after.
        auto* systems = runtime().FindObjectOfType<SystemHandler>();
        if (systems && !systems->IsInitialized()) return;
        _started = true;
        _purchaser->Init();
    }
    _purchaser->Update();
    _store->Update();
}

void PurchaseServices::OnDestroy() {
    TearDown();
}

void PurchaseServices::TearDown() {
    if (_instance == this) _instance = nullptr;
    _built = false;
    // The front and the purchaser leave before the store and the ledger they use.
    _manager.reset();
    _purchaser.reset();
    if (_store) _store->SetDialog(nullptr);
    _store.reset();
    _ledger.reset();
}

void PurchaseServices::Reflect(Engine::TypeBuilder<PurchaseServices>& t) {
    t.Field("_dialog", &PurchaseServices::_dialog)
        .Field("_adsFreeSKU", &PurchaseServices::_adsFreeSKU)
        .Field("_consumables", &PurchaseServices::_consumables)
        .Field("_nonConsumables", &PurchaseServices::_nonConsumables)
        .Field("_debugLogs", &PurchaseServices::_debugLogs);
}

}  // namespace Vostrand::InApps

ENGINE_TYPE(Vostrand::InApps::PurchaseServices, "Vostrand.InApps.PurchaseServices", Engine::Component);

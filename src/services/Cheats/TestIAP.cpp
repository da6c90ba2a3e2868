/*
 * Credits ad-skip tickets when the skips pack is bought. Start subscribes to the purchaser if
 * asked to, results that carry a product go to AddSkip, and OnDestroy ends the subscription.
 */
#include "services/Cheats/TestIAP.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/Economy/Currency/Wallet.h"
#include "services/InApps/MobileInAppPurchaser.h"

using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using Vostrand::InApps::MobileInAppPurchaser;

void TestIAP::AddSkip(const Engine::StoreProduct& product) {
    Engine::Log::Message("{} : product", product.id);
    if (product.id != SkipsPackSKU) return;
    if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Advertise_skip, static_cast<float>(SkipsPerPack));
}

void TestIAP::Start() {
    if (!_bindToPurchases || !MobileInAppPurchaser::Exist()) return;
    auto& purchaser = MobileInAppPurchaser::Instance();
    _purchaser = &purchaser;
    _listener = purchaser.OnPurchaseResult.Add([this](const std::string&, const Engine::StoreProduct* product) {
        if (product) AddSkip(*product);
    });
}

void TestIAP::OnDestroy() {
    // The id means something only to the purchaser that gave it, so the current instance must be
    // the remembered one; it may be gone or replaced by now. An id of 0 means nothing was
    // subscribed.
    if (_listener && MobileInAppPurchaser::Exist() && &MobileInAppPurchaser::Instance() == _purchaser)
        MobileInAppPurchaser::Instance().OnPurchaseResult.Remove(_listener);
    _listener = 0;
}

void TestIAP::Reflect(Engine::TypeBuilder<TestIAP>& t) { t.Field("_bindToPurchases", &TestIAP::_bindToPurchases); }

ENGINE_TYPE(TestIAP, "TestIAP", Engine::Component);

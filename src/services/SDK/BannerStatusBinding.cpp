/*
 * Sets the banner from _showAtStart and the ad removal, once in Start and again when a purchase
 * result reports the removal as bought.
 */
#include "services/SDK/BannerStatusBinding.h"

#include "engine/core/TypeReflection.h"
#include "services/Ads/AdsWork.h"
#include "services/InApps/PurchaseManager.h"
#include "services/SDK/AdRemoval.h"

namespace TQ::SDK {

using Vostrand::InApps::PurchaseManager;

void BannerStatusBinding::Apply() {
    if (auto* ads = LumeGames::LumeAds::AdsWork::Manager()) ads->SetBannerStatus(_showAtStart && !AdRemoval::AdsRemoved());
}

void BannerStatusBinding::Start() {
    Apply();
    Engine::WeakRef<BannerStatusBinding> self(this);
    _purchaseListener = PurchaseManager::e_onPurchaseResult.Add([self](const std::string& sku, bool success) {
        if (!success || sku != AdRemoval::ProductId) return;
        // Noted before Apply, which reads it through AdsRemoved(), and outside the weak check, so
        // the purchase counts even when this component is gone.
        AdRemoval::NoteGranted();
        if (auto* binding = self.Get()) binding->Apply();
    });
}

void BannerStatusBinding::OnDestroy() {
    // Zero means no listener is registered, so a component destroyed before Start removes nothing.
    if (_purchaseListener) PurchaseManager::e_onPurchaseResult.Remove(_purchaseListener);
    _purchaseListener = 0;
}

void BannerStatusBinding::Reflect(Engine::TypeBuilder<BannerStatusBinding>& t) {
    t.Field("_showAtStart", &BannerStatusBinding::_showAtStart);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::BannerStatusBinding, "TQ.SDK.BannerStatusBinding", Engine::Component);

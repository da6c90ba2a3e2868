/*
 * Turns the banner height from canvas units into a fraction of the screen height and puts the
 * content's bottom edge above it. Initialize converts once through Setup; Place then works from
 * the stored fraction and runs again when the ads-removed event fires.
 */
#include "services/SDK/NoADSIAP.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "services/InApps/PurchaseManager.h"

namespace TQ::SDK {

using Vostrand::InApps::PurchaseManager;

NoADSIAP::~NoADSIAP() {
    if (_adsRemovedListener) PurchaseManager::e_onAdsRemoved.Remove(_adsRemovedListener);
}

// _bannerOffset is read here in canvas units, and Setup overwrites it with a fraction, so this
// conversion holds for one run per loaded value.
void NoADSIAP::Initialize(EntitySystem&) { Setup(_mainRect.Get(), BannerPixels(_mainRect.Get(), _bannerOffset)); }

float NoADSIAP::BannerPixels(Engine::RectTransform* mainRect, float canvasUnits) {
    // The banner strip is laid out on a canvas like ours, so it scales as our canvas does.
    auto* canvas = mainRect ? mainRect->gameObject()->GetComponentInParent<Engine::Canvas>() : nullptr;
    return canvas ? canvasUnits * canvas->ScaleFactor() : canvasUnits;
}

void NoADSIAP::Setup(Engine::RectTransform* mainRect, float bannerPixels) {
    _mainRect = Engine::Ref<Engine::RectTransform>(mainRect);
    const float height = Engine::UIScreen::Size().y;
    // For example, a 150 pixel banner on a 3000 pixel high screen gives 0.05. A zero height gives
    // 0 instead of a division by zero.
    _bannerOffset = height > 0 ? bannerPixels / height : 0.0f;
    // Added once even if Setup is repeated. The handler captures this, which is why the destructor
    // has to remove it.
    if (!_adsRemovedListener) _adsRemovedListener = PurchaseManager::e_onAdsRemoved.Add([this] { Place(); });
    Place();
}

void NoADSIAP::Place() {
    auto* rect = _mainRect.Get();
    if (!rect) return;
    const float height = Engine::UIScreen::Size().y;
    const float safeBottom = height > 0 ? Engine::UIScreen::SafeArea().y / height : 0.0f;
    const float banner = PurchaseManager::AdsRemoved() ? 0.0f : _bannerOffset;
    // A safe area starting at 60 of 3000 pixels gives 0.02, and with a banner of 0.05 the content
    // starts at 0.07. The upper anchor is left as the scene set it.
    rect->SetAnchorMin({0.0f, safeBottom + banner});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
}

void NoADSIAP::Reflect(Engine::TypeBuilder<NoADSIAP>& t) {
    t.Field("_mainRect", &NoADSIAP::_mainRect).Field("_bannerOffset", &NoADSIAP::_bannerOffset);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::NoADSIAP, "TQ.SDK.NoADSIAP", IEntityComponentInit);
ENGINE_TYPE(TQ::SDK::IAPManager, "TQ.SDK.IAPManager", IEntityComponentInit);

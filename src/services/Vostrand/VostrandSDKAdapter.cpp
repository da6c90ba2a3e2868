/*
 * Builds the ad components on the adapter's own game object and wires them together, then answers
 * load queries by asking them. Init must run first: until then the component pointers are null and
 * both queries answer false.
 */
#include "services/Vostrand/VostrandSDKAdapter.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "services/Vostrand/VostrandAnalyticsEventSender.h"
#include "services/Vostrand/VostrandBanner.h"
#include "services/Vostrand/VostrandCustomSettings.h"
#include "services/Vostrand/VostrandInterstitialAd.h"
#include "services/Vostrand/VostrandRewardedAd.h"

namespace Vostrand {
namespace {
template <typename T>
T* FindOrAdd(Engine::GameObject& object) {
    // Reusing a component already on the object keeps a repeated Init from adding duplicates.
    if (auto* found = object.GetComponent<T>()) return found;
    return object.AddComponent<T>();
}
}  // namespace

void VostrandSDKAdapter::Init() {
    auto& object = *gameObject();
    _sender = FindOrAdd<VostrandAnalyticsEventSender>(object);
    _interstitial = FindOrAdd<VostrandInterstitialAd>(object);
    _rewarded = FindOrAdd<VostrandRewardedAd>(object);
    _banner = FindOrAdd<VostrandBanner>(object);
    _interstitial->SetAnalytic(_sender);
    _rewarded->SetAnalytic(_sender);
    _banner->SetAnalytic(_sender);
    // Settings given through SetSettings beforehand win over the asset; an asset loaded here is
    // kept for later Init calls.
    if (!_settings) _settings = VostrandCustomSettings::Load();
    _interstitial->Init(_settings);
    _rewarded->Init(_settings);
    _banner->Init();
}

bool VostrandSDKAdapter::IsInterstitialLoaded() { return _interstitial && _interstitial->IsLoadAd(); }
bool VostrandSDKAdapter::IsRewardedLoaded() { return _rewarded && _rewarded->IsLoadAd(); }

void VostrandSDKAdapter::Reflect(Engine::TypeBuilder<VostrandSDKAdapter>&) {}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::VostrandSDKAdapter, "Vostrand.VostrandSDKAdapter", Engine::Component, LumeGames::LumeAds::IAdAdapter);

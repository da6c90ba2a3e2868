/*
 * Polls the ads manager in every LateUpdate and colours the icon by the answer, so the light
 * follows a load or a used-up ad without subscribing to events.
 */
#include "services/Vostrand/Developer/AdsLoadedObserver.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Image.h"
#include "services/Ads/AdsWork.h"

namespace Vostrand {

void AdsLoadedObserver::LateUpdate() {
    auto* icon = _icon.Get();
    if (!icon) return;
    auto* ads = LumeGames::LumeAds::AdsWork::Manager();
    // No manager counts as not loaded, which gives red. Any type other than Inter asks about
    // rewarded ads.
    const bool loaded = ads && (_type == ADTYPE::Inter ? ads->IsInterstitialLoaded() : ads->IsRewardLoaded());
    icon->SetColor(loaded ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1));
}

void AdsLoadedObserver::Reflect(Engine::TypeBuilder<AdsLoadedObserver>& t) {
    t.Field("_icon", &AdsLoadedObserver::_icon).Field("_type", &AdsLoadedObserver::_type);
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::AdsLoadedObserver, "Vostrand.AdsLoadedObserver", Engine::Component);

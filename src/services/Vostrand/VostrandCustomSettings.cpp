/*
 * Loads the ad settings asset and turns it into the mediation settings for one platform. Load
 * supplies the object, Reflect names the fields it registers, and ToMediationSettings picks
 * between the paired ids.
 */
#include "services/Vostrand/VostrandCustomSettings.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/UIJson.h"

namespace Vostrand {

// Does not return null: a missing asset is logged and replaced by a new default object, so callers
// need no check.
std::shared_ptr<VostrandCustomSettings> VostrandCustomSettings::Load() {
    auto settings = Engine::Assets::Load<VostrandCustomSettings>(std::string("Vostrand/") + SETTINGS_FILE_NAME);
    if (settings) return settings;
    Engine::Log::Error("[Vostrand] No settings asset {}; the defaults are used", SETTINGS_FILE_NAME);
    return std::make_shared<VostrandCustomSettings>();
}

// The key and the three ad ids come from the iOS or the other set as a whole, with no fallback
// between them when one is empty. Both banner flags are shared by the platforms. bUseRewardeds,
// bUseInters and useBanner are not carried over, so code that needs them must read them here.
TQ::SDK::MediationSettings VostrandCustomSettings::ToMediationSettings(bool ios) const {
    TQ::SDK::MediationSettings s;
    s.mediationKey = ios ? mediationKeyIOS : mediationKey;
    s.InterstitialID = ios ? InterstitialID_IOS : InterstitialID;
    s.RewardedID = ios ? RewardedID_IOS : RewardedID;
    s.BannerID = ios ? BannerID_IOS : BannerID;
    s.bUseBanners = bUseBanners;
    s.useTopBannerPosition = useTopBannerPosition;
    return s;
}

void VostrandCustomSettings::Reflect(Engine::TypeBuilder<VostrandCustomSettings>& t) {
    using S = VostrandCustomSettings;
    t.Field("bUseRewardeds", &S::bUseRewardeds)
        .Field("bUseInters", &S::bUseInters)
        .Field("bUseBanners", &S::bUseBanners)
        .Field("bShowMediationDebugger", &S::bShowMediationDebugger)
        .Field("BannerID", &S::BannerID)
        .Field("InterstitialID", &S::InterstitialID)
        .Field("RewardedID", &S::RewardedID)
        .Field("BannerID_IOS", &S::BannerID_IOS)
        .Field("InterstitialID_IOS", &S::InterstitialID_IOS)
        .Field("RewardedID_IOS", &S::RewardedID_IOS)
        .Field("BannerBackground", &S::BannerBackground)
        .Field("eventMeterKey", &S::eventMeterKey)
        .Field("attributorID_ios", &S::attributorID_ios)
        .Field("mediationKey", &S::mediationKey)
        .Field("mediationKeyIOS", &S::mediationKeyIOS)
        .Field("useBanner", &S::useBanner)
        .Field("useTopBannerPosition", &S::useTopBannerPosition);
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::VostrandCustomSettings, "Vostrand.VostrandCustomSettings");

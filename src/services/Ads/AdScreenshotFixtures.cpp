// Screenshot-mode fixtures of the ads over the local mediation: a rewarded ad on screen (its
// countdown runs from the first frame), and the banner strip once it has loaded.
#include <memory>

#include "engine/core/TypeReflection.h"
#include "gameplay/Services/AdRequest.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "services/Ads/AdsWork.h"

namespace LumeGames::LumeAds {
namespace {

void RewardedAd(TQ::UI::ScreenshotMode::Scene&) {
    if (auto* ads = AdsWork::Manager()) ads->CallReward(std::make_shared<AdRequest>("screenshot"));
}

void Banner(TQ::UI::ScreenshotMode::Scene&) {
    if (auto* ads = AdsWork::Manager()) ads->SetBannerStatus(true);
}

ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("rewarded_ad", RewardedAd));
ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("banner", Banner));

}  // namespace
}  // namespace LumeGames::LumeAds

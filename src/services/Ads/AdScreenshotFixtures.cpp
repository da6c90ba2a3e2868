// Screenshot-mode fixtures of the local ad service: a rewarded ad on screen (its countdown
// runs from the first frame), and the banner strip.
#include <memory>

#include "engine/core/TypeReflection.h"
#include "gameplay/Services/AdRequest.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "services/Ads/AdsWork.h"
#include "services/Ads/SimulatedBanner.h"

namespace LumeGames::LumeAds {
namespace {

void RewardedAd(TQ::UI::ScreenshotMode::Scene&) {
    if (auto* ads = AdsWork::Manager()) ads->CallReward(std::make_shared<AdRequest>("screenshot"));
}

void Banner(TQ::UI::ScreenshotMode::Scene&) {
    if (auto* ads = AdsWork::Manager()) {
        // The local ad service's strip shows whatever the orchestrator's banner switch says.
        if (auto* banner = ads->GetComponent<SimulatedBanner>()) banner->ShowBanner();
        else ads->SetBannerStatus(true);
    }
}

ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("rewarded_ad", RewardedAd));
ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("banner", Banner));

}  // namespace
}  // namespace LumeGames::LumeAds

// Screenshot-mode fixtures of the interstitial over the filled HUD: the pre-interstitial pop-up
// mid-countdown, an interstitial on screen (shown at once, past its cooldown rules), and the
// banner under the HUD.
#include <memory>

#include "engine/core/TypeReflection.h"
#include "framework/UI/Base/UIService.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "screens/Rewards/InterstitialPopUp.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "services/Publisher/AdsManager.h"

namespace TQ::SDK {
namespace {

void PopUp(TQ::UI::ScreenshotMode::Scene& scene) {
    TQ::UI::ScreenshotMode::ShowHud(scene);
    auto* ui = scene.systems.GetSystemOfType<TQ::UI::UIService>();
    auto* popUp = ui ? ui->GetElementByType<TQ::UI::InterstitialPopUp>() : nullptr;
    if (!popUp) return;
    popUp->SetReward("1.2K<sprite=0>");
    popUp->UpdateProgress(0.4f);
    popUp->Show();
}

void Interstitial(TQ::UI::ScreenshotMode::Scene& scene) {
    TQ::UI::ScreenshotMode::ShowHud(scene);
    static auto instigator = std::make_shared<int>(0);
    if (AdsManager::ShowInterForced(instigator, nullptr, "screenshot") == AdsManager::EResultCode::OK) return;
    // Not loaded yet: shown as soon as it is.
    auto* manager = AdsManager::Exist() ? AdsManager::Instance() : nullptr;
    if (!manager) return;
    auto done = std::make_shared<bool>(false);
    manager->e_onNewAdLoaded += [done](EAdType type) {
        if (*done || type != EAdType::INTER) return;
        *done = AdsManager::ShowInterForced(instigator, nullptr, "screenshot") == AdsManager::EResultCode::OK;
    };
}

ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("inter_popup", PopUp));
ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("inter_ad", Interstitial));
ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("hud_banner", TQ::UI::ScreenshotMode::ShowHud));

}  // namespace
}  // namespace TQ::SDK

/*
 * Two sample buttons that ask AdsManager for an ad on a click and log the answer. Each request
 * reports twice: the result code says at once whether it was accepted, and the callback tells how
 * the ad ended. The callbacks can come after the scene has changed, so the rewarded one reaches
 * its button through a weak reference and the interstitial one only logs.
 */
#include "services/Vostrand/Developer/AdSampleButtons.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "services/Publisher/AdsManager.h"

namespace Vostrand {

using TQ::SDK::AdsManager;

void AdButton::Start() {
    _button = GetComponent<Engine::Button>();
    if (!_button) {
        Engine::Log::Error("[Vostrand] Please add a Button component!");
        return;
    }
    Engine::WeakRef<AdButton> self(this);
    _button->onClick.Add([self] { if (auto* b = self.Get()) b->ShowAd(); });
}

void AdButton::ShowAd() {
    // Disabled before the request, so a second click cannot start another while the ad is up. It
    // is enabled again by the callback, or below when the request is turned down; disabling after
    // the call could undo a callback that had already run.
    if (_button) _button->SetInteractable(false);
    Engine::WeakRef<AdButton> self(this);
    auto result = AdsManager::ShowRewarded(
        _instigator,
        [self](bool finished) {
            Engine::Log::Message(finished ? "[Vostrand] Give reward to user!"
                                          : "[Vostrand] User closed rewarded ad before it was finished");
            if (auto* b = self.Get(); b && b->_button) b->_button->SetInteractable(true);
        },
        _placement);
    if (result != AdsManager::EResultCode::OK) {
        Engine::Log::Message("[Vostrand] Ad has not been loaded yet");
        if (_button) _button->SetInteractable(true);
    }
}

void AdButton::Reflect(Engine::TypeBuilder<AdButton>& t) { t.Field("_placement", &AdButton::_placement); }

void InterstitialButton::Start() {
    Engine::WeakRef<InterstitialButton> self(this);
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick.Add([self] { if (auto* b = self.Get()) b->ShowAd(); });
}

void InterstitialButton::ShowAd() {
    auto result = AdsManager::ShowInter(
        _instigator, [](bool) { Engine::Log::Message("[Vostrand] User dismissed the interstitial ad"); }, "inter_placement");
    // Only the cooldown has a message of its own. Any other refusal, whatever its code, is logged
    // as an ad that is not loaded.
    switch (result) {
        case AdsManager::EResultCode::OK: Engine::Log::Message("[Vostrand] Inter was shown"); break;
        case AdsManager::EResultCode::ON_COOLDOWN:
            Engine::Log::Message("[Vostrand] Cooldown for ad has not finished! Can show inter in {} seconds",
                                 AdsManager::CooldownLeft());
            break;
        default: Engine::Log::Message("[Vostrand] Ad has not been loaded yet"); break;
    }
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::AdButton, "Vostrand.AdButton", Engine::Component);
ENGINE_TYPE(Vostrand::InterstitialButton, "Vostrand.InterstitialButton", Engine::Component);

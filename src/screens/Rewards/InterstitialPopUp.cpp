/*
 * Switches its own object on and off and forwards values to its widgets, skipping any widget whose
 * reference is empty. It keeps no countdown itself: the caller supplies the progress.
 */
#include "screens/Rewards/InterstitialPopUp.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

void InterstitialPopUp::Show() { gameObject()->SetActive(true); }

void InterstitialPopUp::Hide() { gameObject()->SetActive(false); }

void InterstitialPopUp::UpdateProgress(float progress) {
    // The value is passed on as given, without clamping or smoothing.
    if (auto* image = _arrowImage.Get()) image->SetFillAmount(progress);
}

void InterstitialPopUp::SetReward(const std::string& reward) {
    if (auto* label = _rewardText.Get()) label->SetText(reward);
}

void InterstitialPopUp::RegisterPurchaseCallback(std::function<void()> callback) {
    // Each call adds another listener and replaces none, so registering twice runs both callbacks
    // on one click. Without a button the callback is dropped.
    if (auto* button = _purchaseButton.Get()) button->onClick.Add([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void InterstitialPopUp::Reflect(Engine::TypeBuilder<InterstitialPopUp>& t) {
    t.Field("_purchaseButton", &InterstitialPopUp::_purchaseButton)
        .Field("_arrowImage", &InterstitialPopUp::_arrowImage)
        .Field("_rewardText", &InterstitialPopUp::_rewardText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::InterstitialPopUp, "TQ.UI.InterstitialPopUp", Engine::Component, TQ::UI::IUIElementType);

/*
 * Polls the mediation wrapper every frame and mirrors its state in the UI instead of listening to
 * its events. Refresh compares the ad showing now with the one remembered in _shown and touches
 * texts and panel only on a change. The close button acts on that remembered ad. The banner strip
 * is worked out separately, from the banner's own state.
 */
#include "services/Mediation/MediationAdScreen.h"

#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Mediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "services/Mediation/MediationComp.h"

namespace TQ::SDK {

// Rounding up keeps 0 for the moment the time is over: 4.2 gives 5, 0.3 gives 1, and 0 or a
// negative rest gives 0.
int MediationAdScreen::ShownSeconds(double remaining) { return remaining <= 0 ? 0 : static_cast<int>(std::ceil(remaining)); }

// A wrapper given by SetMediation wins; otherwise the current one is looked up on each call, so it
// may appear or vanish between frames. The result can be null.
MediationComp* MediationAdScreen::Mediation() const { return _mediation ? _mediation : MediationComp::Current(); }

bool MediationAdScreen::IsShown() const {
    auto* panel = _panel.Get();
    return panel && panel->ActiveSelf();
}

bool MediationAdScreen::BannerShown() const {
    auto* strip = _bannerStrip.Get();
    return strip && strip->ActiveSelf();
}

void MediationAdScreen::Awake() {
    Engine::WeakRef<MediationAdScreen> self(this);
    if (auto* close = _closeButton.Get())
        close->onClick.Add([self] {
            // Only passes the close on to the ad; the panel goes down in a later Refresh, once the
            // ad no longer reports that it is showing.
            if (auto* screen = self.Get(); screen && screen->_shown) screen->_shown->Close();
        });
}

void MediationAdScreen::Refresh() {
    MediationComp* mediation = Mediation();
    std::shared_ptr<Engine::MediationAd> showing;
    if (mediation) {
        // The interstitial is asked first, so it is the one drawn if both report showing.
        if (mediation->Interstitial() && mediation->Interstitial()->IsShowing()) showing = mediation->Interstitial();
        else if (mediation->Rewarded() && mediation->Rewarded()->IsShowing()) showing = mediation->Rewarded();
    }
    if (showing != _shown) {
        _shown = showing;
        // ShownSeconds never returns -1, so a new ad writes its countdown even when it starts at
        // the number the last one ended on.
        _shownSeconds = -1;
        if (showing) {
            const bool inter = showing->Format() == Engine::MediationFormat::Interstitial;
            if (auto* kind = _kindText.Get()) kind->SetText(inter ? "Interstitial" : "Rewarded video");
            if (auto* placement = _placementText.Get()) placement->SetText(showing->Placement());
        }
        if (auto* panel = _panel.Get()) panel->SetActive(showing != nullptr);
    }
    if (showing) {
        const int seconds = ShownSeconds(showing->Remaining());
        // The label changes only with the whole second: 4.9 and 4.1 both show 5, so nothing is
        // written between them.
        if (seconds != _shownSeconds) {
            _shownSeconds = seconds;
            if (auto* label = _countdownText.Get()) label->SetText(std::to_string(seconds));
        }
    }
    // With no wrapper or no banner, bannerUp is false and a strip left up is hidden.
    const auto* banner = mediation ? mediation->Banner().get() : nullptr;
    const bool bannerUp = banner && banner->IsReady() && banner->Visible();
    if (auto* strip = _bannerStrip.Get(); strip && strip->ActiveSelf() != bannerUp) strip->SetActive(bannerUp);
}

void MediationAdScreen::Reflect(Engine::TypeBuilder<MediationAdScreen>& t) {
    t.Field("_panel", &MediationAdScreen::_panel)
        .Field("_kindText", &MediationAdScreen::_kindText)
        .Field("_placementText", &MediationAdScreen::_placementText)
        .Field("_countdownText", &MediationAdScreen::_countdownText)
        .Field("_closeButton", &MediationAdScreen::_closeButton)
        .Field("_bannerStrip", &MediationAdScreen::_bannerStrip);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::MediationAdScreen, "TQ.SDK.MediationAdScreen", Engine::Component);

/*
 * Drives the panel of a running ad: Show fills and opens it, SetRemaining keeps the countdown
 * current, and Hide closes it and drops the close action. The button is wired once in Awake and
 * looks up the current action at each press.
 */
#include "services/Ads/SimulatedAdScreen.h"

#include <cmath>
#include <string>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace LumeGames::LumeAds {

// 4.2 gives 5 and 0.01 gives 1, so 0 appears only when no time is left.
int SimulatedAdScreen::ShownSeconds(float remaining) { return remaining <= 0 ? 0 : static_cast<int>(std::ceil(remaining)); }

bool SimulatedAdScreen::IsShown() const {
    auto* panel = _panel.Get();
    return panel && panel->ActiveSelf();
}

void SimulatedAdScreen::Awake() {
    Engine::WeakRef<SimulatedAdScreen> self(this);
    if (auto* close = _closeButton.Get())
        close->onClick.Add([self] {
            auto* screen = self.Get();
            if (!screen) return;
            // Calls a copy, because closing the ad can lead to Hide, which clears _onClose while
            // the action is still running.
            if (auto onClose = screen->_onClose) onClose();
        });
}

void SimulatedAdScreen::Show(AdType type, float remaining, std::function<void()> onClose) {
    _onClose = std::move(onClose);
    if (auto* kind = _kindText.Get()) kind->SetText(type == AdType::interstitial ? "Interstitial" : "Rewarded video");
    // ShownSeconds does not return -1, so the label is written even if the last ad stopped at the
    // same number.
    _shownSeconds = -1;
    SetRemaining(remaining);
    if (auto* panel = _panel.Get()) panel->SetActive(true);
}

void SimulatedAdScreen::SetRemaining(float remaining) {
    int seconds = ShownSeconds(remaining);
    // Going from 4.9 to 4.1 still shows 5, so the text is set only when the whole second changes.
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (auto* label = _countdownText.Get()) label->SetText(std::to_string(seconds));
}

void SimulatedAdScreen::Hide() {
    _onClose = nullptr;
    if (auto* panel = _panel.Get()) panel->SetActive(false);
}

void SimulatedAdScreen::Reflect(Engine::TypeBuilder<SimulatedAdScreen>& t) {
    t.Field("_panel", &SimulatedAdScreen::_panel)
        .Field("_kindText", &SimulatedAdScreen::_kindText)
        .Field("_countdownText", &SimulatedAdScreen::_countdownText)
        .Field("_closeButton", &SimulatedAdScreen::_closeButton);
}

}  // namespace LumeGames::LumeAds

ENGINE_TYPE(LumeGames::LumeAds::SimulatedAdScreen, "LumeGames.LumeAds.SimulatedAdScreen", Engine::Component);

/*
 * Connects two buttons to the caller's actions and shows or hides the panel under PanelKey.
 * Running an action does not hide the panel; that is left to the caller.
 */
#include "screens/Rewards/ADSkipPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"

namespace TQ::UI {

namespace {
void AddListener(Engine::Button* button, std::function<void()> action) {
    if (!button) return;
    // The listener owns the action, so it outlives the Initialize call. Calling an empty
    // std::function would throw, hence the test.
    button->onClick.Add([action = std::move(action)] {
        if (action) action();
    });
}
}  // namespace

void ADSkipPanel::Initialize(std::function<void()> useTicket, std::function<void()> watchAd) {
    AddListener(_useSkipButton.Get(), std::move(useTicket));
    AddListener(_watchADButton.Get(), std::move(watchAd));
}

void ADSkipPanel::Show() { SetShown(PanelKey, true); }

void ADSkipPanel::Hide() { SetShown(PanelKey, false); }

void ADSkipPanel::Reflect(Engine::TypeBuilder<ADSkipPanel>& t) {
    t.Field("_useSkipButton", &ADSkipPanel::_useSkipButton).Field("_watchADButton", &ADSkipPanel::_watchADButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::ADSkipPanel, "TQ.UI.ADSkipPanel", TQ::UI::UIPanel);

/*
 * Slides the two side bars each frame and writes the cooldown read-out of the nuke button. Update
 * passes the frame time to Slide, which asks HasActiveMenus for the targets, so a change of the
 * open flag or of a listed object takes effect on the next frame without a further call. The
 * read-out is not polled: it changes only when SetNukeTimer is called.
 */
#include "screens/HUD/MainPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace TQ::UI {

namespace {
// Unset references are skipped, and an empty list gives false.
bool AnyActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o && o->ActiveInHierarchy(); });
}

// Covers the fraction `step` of the remaining distance, so the bar slows as it nears the target.
// From 150 towards -92, a step of 0.5 leads to 29. The y position is set to 0 each time.
void MoveTowards(Engine::RectTransform* rect, float target, float step) {
    if (!rect) return;
    float x = rect->AnchoredPosition().x;
    rect->SetAnchoredPosition({x + (target - x) * step, 0.0f});
}
}  // namespace

// True when the bars should be in view, which means that none of the `exceptions` is active.
bool MainPanel::HasActiveMenus() const { return openmenu && !AnyActive(exceptions); }

bool MainPanel::HasAtLeastOne() const { return AnyActive(exceptions); }

bool MainPanel::HasAtLeastOneUpgradePanel() const { return AnyActive(_upgradePanels); }

void MainPanel::SetNukeTimer(Engine::TimeSpan eta, bool interactable, float fill) {
    if (auto* button = nukeButton.Get()) button->SetInteractable(interactable);
    if (auto* image = nukeFill.Get()) image->SetFillAmount(fill);
    if (auto* ad = nukeAD.Get()) ad->SetEnabled(interactable);
    auto* label = nukeETA.Get();
    if (!label) return;
    // While the button can be pressed the countdown is blank and `eta` is not used.
    if (interactable) {
        label->SetText("");
        return;
    }
    // The components of the span, as a clock shows them: hours wrap at a day.
    auto total = static_cast<long long>(std::trunc(eta.seconds));
    // 90061.7 seconds are cut to 90061, which is 25 hours, 1 minute and 1 second, shown as
    // 01:01:01.
    long long hours = total / 3600 % 24, minutes = total / 60 % 60, seconds = total % 60;
    label->SetText(Engine::Format::Apply("{0:00}:{1:00}:{2:00}", hours, minutes, seconds));
}

void MainPanel::Slide(float frameTime) {
    bool shown = HasActiveMenus();
    // A frame of 0.016 seconds gives a step of 0.16. The upper limit makes a frame longer than 0.1
    // seconds land on the target instead of passing it.
    float step = std::clamp(frameTime * 10.0f, 0.0f, 1.0f);
    MoveTowards(_rightRect.Get(), shown ? RightShownX : RightHiddenX, step);
    MoveTowards(_leftRect.Get(), shown ? LeftShownX : LeftHiddenX, step);
}

void MainPanel::Update() { Slide(Engine::Time::DeltaTime()); }

void MainPanel::Reflect(Engine::TypeBuilder<MainPanel>& t) {
    t.Field("nukeAD", &MainPanel::nukeAD)
        .Field("nukeFill", &MainPanel::nukeFill)
        .Field("nukeETA", &MainPanel::nukeETA)
        .Field("_rightRect", &MainPanel::_rightRect)
        .Field("_leftRect", &MainPanel::_leftRect)
        .Field("exceptions", &MainPanel::exceptions)
        .Field("_upgradePanels", &MainPanel::_upgradePanels)
        .Field("openmenu", &MainPanel::openmenu)
        .Field("nukeButton", &MainPanel::nukeButton)
        .Field("nukeAttentionMark", &MainPanel::nukeAttentionMark);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::MainPanel, "TQ.UI.MainPanel", Engine::Component, TQ::UI::IUIElementType);

/*
 * Binds one row to a mission and keeps it painted. Init supplies the tooltip, claim action and row
 * number; Setup then attaches a mission, draws its fixed parts and listens to its progress. A
 * progress update goes through UpdateUI, which repaints the changing parts and raises OnUiUpdated
 * for the owner. Rows are reused, so Init and Setup can run many times on the same object.
 */
#include "screens/Missions/MissionView.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {
constexpr glm::vec4 Grey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 White{1.0f};
}  // namespace

void MissionView::Awake() {
    // Init also calls Awake, so this guard keeps a click from firing its handlers twice.
    if (_wired) return;
    _wired = true;
    Engine::WeakRef<MissionView> self(this);
    if (auto* claim = _claimRewardButton.Get()) claim->onClick += [self] {
            // The claim action and number are looked up at click time, so the handler wired once
            // serves whichever mission the row was last given.
            if (auto* row = self.Get(); row && row->_claim) row->_claim(row->_missionNumber);
        };
    if (auto* tip = _tooltipButton.Get()) tip->onClick += [self] {
            if (auto* row = self.Get()) row->ShowTooltip();
        };
}

void MissionView::Init(TooltipView* tooltip, ClaimAction claim, int missionNumber) {
    Awake();
    _tooltipView = tooltip;
    _claim = std::move(claim);
    _missionNumber = missionNumber;
}

void MissionView::Paint(bool passed) {
    // Without a mission the row keeps its last look, because there is nothing to read from.
    if (!_displayingMission) return;
    const bool taken = _displayingMission->RewardTaken();
    auto* label = _missionProgressText.Get();
    auto* fill = _missionProgressBarFill.Get();
    // The source takes both parts by reference, so progress is drawn when label and bar both
    // exist; one alone stays untouched.
    if (label && fill) _displayingMission->DisplayMissionProgress(*label, *fill);
    if (auto* claim = _claimRewardButton.Get()) claim->gameObject()->SetActive(passed && !taken);
    if (auto* mark = _missionPassed.Get()) mark->SetActive(taken);
    // A taken reward is greyed; White restores the colour when the row is reused for a mission not
    // yet taken.
    const glm::vec4 tint = taken ? Grey : White;
    if (auto* reward = _misssionRewardText.Get()) reward->SetColor(tint);
    if (auto* icon = _missionRewardImage.Get()) icon->SetColor(tint);
}

void MissionView::Setup(std::shared_ptr<IMissionRowSource> mission) {
    // Leaves the old mission's event before the pointer is replaced. Otherwise progress on a
    // mission from another group would still repaint this reused row.
    if (_displayingMission) _displayingMission->OnProgressUpdated().Remove(_progressListener);
    _displayingMission = std::move(mission);
    if (!_displayingMission) return;
    if (auto* reward = _misssionRewardText.Get(); reward && _missionRewardImage.Get())
        _displayingMission->DisplayMissionReward(*_missionRewardImage.Get(), *reward);
    if (auto* description = _missionDescriptionText.Get()) _displayingMission->DisplayMissionDescription(*description);
    const bool passed = _displayingMission->Passed();
    Paint(passed);
    // Taken only counts once passed.
    if (auto* mark = _missionPassed.Get()) mark->SetActive(_displayingMission->RewardTaken() && passed);
    // The mission can outlive the row, so its event holds the row weakly.
    Engine::WeakRef<MissionView> self(this);
    _progressListener = _displayingMission->OnProgressUpdated().Add([self](bool passedNow) {
        if (auto* row = self.Get()) row->UpdateUI(passedNow);
    });
}

void MissionView::UpdateUI(bool passed) {
    Paint(passed);
    // Raised after painting, so a listener finds the row already showing the new state.
    OnUiUpdated.Invoke(*this);
}

void MissionView::ShowTooltip() {
    if (_displayingMission && _tooltipView) _displayingMission->DisplayMissionTooltip(*_tooltipView);
}

void MissionView::Reflect(Engine::TypeBuilder<MissionView>& t) {
    t.Field("_misssionRewardText", &MissionView::_misssionRewardText)
        .Field("_missionDescriptionText", &MissionView::_missionDescriptionText)
        .Field("_missionProgressText", &MissionView::_missionProgressText)
        .Field("_missionProgressBarFill", &MissionView::_missionProgressBarFill)
        .Field("_missionRewardImage", &MissionView::_missionRewardImage)
        .Field("_claimRewardButton", &MissionView::_claimRewardButton)
        .Field("_missionPassed", &MissionView::_missionPassed)
        .Field("_tooltipButton", &MissionView::_tooltipButton);
}

ENGINE_TYPE(MissionView, "MissionView", Engine::Component);

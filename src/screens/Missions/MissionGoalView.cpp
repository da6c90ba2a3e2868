/*
 * Draws one goal row from values handed in by its owner and reports a claim click with the row's
 * goal number. Init stores the action and number, and Show then paints the title, progress, button
 * and mark. The row keeps no goal state of its own, so a changed status needs another Show.
 */
#include "screens/Missions/MissionGoalView.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

void MissionGoalView::Awake() {
    if (_wired) return;
    _wired = true;
    Engine::WeakRef<MissionGoalView> self(this);
    if (auto* claim = _claimGoalButton.Get()) claim->onClick += [self] {
            // The action and number are read at click time, so a row given a new goal through Init
            // needs no rewiring.
            if (auto* goal = self.Get(); goal && goal->_claim) goal->_claim(goal->_goalNumber);
        };
}

void MissionGoalView::Init(ClaimAction claim, int goalNumber) {
    // Init may come before the engine's own Awake; the _wired flag keeps the second call from
    // adding another click handler.
    Awake();
    _claim = std::move(claim);
    _goalNumber = goalNumber;
}

void MissionGoalView::Show(const std::string& title, Status status, int progress, int threshold) {
    // Progress beyond the goal is capped: 7 points against a threshold of 5 show "5/5" and a full
    // bar. The inner max keeps the clamp's upper bound from falling below 0.
    const int shown = std::clamp(progress, 0, std::max(threshold, 0));
    if (auto* label = _goalTitleText.Get()) label->SetText(title);
    if (auto* label = _goalProgressText.Get()) label->SetText(Engine::Format::Apply("{0}/{1}", shown, threshold));
    // A goal of no points is full.
    if (auto* fill = _goalProgressBarFill.Get()) fill->SetFillAmount(threshold > 0 ? float(shown) / float(threshold) : 1.0f);
    if (auto* claim = _claimGoalButton.Get()) claim->gameObject()->SetActive(status == Status::Achived);
    if (auto* mark = _goalTaken.Get()) mark->SetActive(status == Status::Taken);
}

void MissionGoalView::Reflect(Engine::TypeBuilder<MissionGoalView>& t) {
    t.Field("_goalTitleText", &MissionGoalView::_goalTitleText)
        .Field("_goalProgressText", &MissionGoalView::_goalProgressText)
        .Field("_goalProgressBarFill", &MissionGoalView::_goalProgressBarFill)
        .Field("_claimGoalButton", &MissionGoalView::_claimGoalButton)
        .Field("_goalTaken", &MissionGoalView::_goalTaken);
}

ENGINE_TYPE(MissionGoalView, "MissionGoalView", Engine::Component);

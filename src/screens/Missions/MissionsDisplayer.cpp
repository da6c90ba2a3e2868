/*
 * Runs the missions window over an IMissionsSource that it does not own. Init attaches the source,
 * and until then switching groups does nothing. SwitchToMissionsGroup is the main redraw: it drops
 * the previous group's row listeners and countdown, then fills pooled rows, header, time left,
 * claim-all button and goals. Clicks go straight to the source, while the claim methods of this
 * class merely refresh what is drawn. The active group index and the row pools are shared by
 * nearly all of these steps.
 */
#include "screens/Missions/MissionsDisplayer.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>
#include "screens/Missions/MissionGoalView.h"
#include "screens/Missions/MissionSwitchButton.h"
#include "screens/Missions/MissionView.h"
#include "screens/Missions/TooltipView.h"

namespace {
constexpr const char* Table = "Text Localization";

// The pooled row at index, shown; made from source under parent when the pool is short.
template <class Row>
Row* PooledRow(Engine::Runtime& runtime, std::vector<Row*>& pool, int index, Row* source, Engine::GameObject* parent) {
    // A new row goes to the end of the pool, so callers must ask for indexes in order from 0 and
    // stop at the first null.
    if (index < static_cast<int>(pool.size())) {
        Row* row = pool[size_t(index)];
        row->gameObject()->SetActive(true);
        return row;
    }
    Engine::GameObject* made = source ? runtime.Instantiate(*source->gameObject(), parent) : nullptr;
    auto* row = made ? made->GetComponent<Row>() : nullptr;
    // A missing template or a copy without the Row component adds nothing, so the pool holds no
    // null entries. Loops over the pools rely on that and dereference without a check.
    if (!row) return nullptr;
    made->SetActive(true);
    pool.push_back(row);
    return row;
}
}  // namespace

void MissionsDisplayer::Awake() {
    // Init calls Awake too and may do so first; without the flag the buttons would gain a second
    // handler.
    if (_wired) return;
    _wired = true;
    Engine::WeakRef<MissionsDisplayer> self(this);
    if (auto* all = _claimAllMissionRewardsButton.Get()) all->onClick += [self] {
            auto* window = self.Get();
            // Source and group are read at click time, so the handler follows later Init calls and
            // tab switches.
            if (window && window->_source && window->_activeMissionGroup >= 0)
                window->_source->ClaimAllMissionsRewardFromGroup(window->_activeMissionGroup);
        };
    WireOpenButton();
    for (auto& ref : _closeButtons)
        if (auto* close = ref.Get()) close->onClick += [self] {
                if (auto* window = self.Get()) window->Hide();
            };
    for (int g = 0; g < static_cast<int>(_missionGroupsSwitchButtons.size()); ++g) {
        auto* tab = _missionGroupsSwitchButtons[size_t(g)].Get();
        // The tab's position is captured by value and serves as the group number, so the authored
        // tab order must match the source's group order.
        if (auto* button = tab ? tab->Button() : nullptr) button->onClick += [self, g] {
                if (auto* window = self.Get()) window->SwitchToMissionsGroup(g);
            };
    }
}

// A null argument leaves the current reference in place, so the button or the marker can be
// replaced alone. This works before or after Awake.
void MissionsDisplayer::SetOpenButton(Engine::Button* button, Engine::GameObject* marker) {
    if (marker) _notTakenRewardsMarker = Engine::Ref<Engine::GameObject>(marker);
    if (button) _openButton = Engine::Ref<Engine::Button>(button);
    WireOpenButton();
}

void MissionsDisplayer::WireOpenButton() {
    auto* button = _openButton.Get();
    // Awake and SetOpenButton both end up here. Remembering the last wired button keeps the same
    // one from opening the window twice per click.
    if (!button || button == _wiredOpenButton) return;
    _wiredOpenButton = button;
    Engine::WeakRef<MissionsDisplayer> self(this);
    button->onClick += [self] {
        if (auto* window = self.Get()) window->Show();
    };
}

void MissionsDisplayer::Update() {
    auto* window = _window.Get();
    auto* panel = gameObject()->GetComponent<Engine::RectTransform>();
    if (!window || !panel) return;
    // Keeps 20 units of width and 40 of height free around the window. In a 1000 by 640 panel the
    // room is 980 by 600; a 1225 by 700 window gives ratios 0.8 and about 0.86, so the scale is
    // 0.8. The 1.0 in the minimum stops a small window from being enlarged.
    const glm::vec2 room = panel->Size() - glm::vec2(20.0f, 40.0f);
    const glm::vec2 size = window->SizeDelta();
    // A size of zero would be divided by below, and a room of zero or less would collapse or
    // mirror the window.
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return;
    const float scale = std::min({1.0f, room.x / size.x, room.y / size.y});
    // Writes on change alone, so the transform is left untouched on frames where the fit is the
    // same.
    if (window->transform().LocalScale().x != scale) window->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void MissionsDisplayer::Init(IMissionsSource* source) {
    Awake();
    // The old source is reached through a raw pointer, so it must still be alive when Init
    // replaces it or detaches it with null.
    if (_source) _source->OnAnyMissionUpdated().Remove(_sourceListener);
    _source = source;
    if (!_source) return;
    Engine::WeakRef<MissionsDisplayer> self(this);
    _sourceListener = _source->OnAnyMissionUpdated().Add([self](bool passed) {
        // An update that leaves a mission unpassed cannot add a waiting reward, so it does not
        // trigger a refresh of markers, header and goals.
        if (auto* window = self.Get(); window && passed) window->UpdateNotTakenRewardsMarkers();
    });
    UpdateNotTakenRewardsMarkers();
}

void MissionsDisplayer::Show() {
    SetShown(PanelKey, true);
    // Switching while shown starts the countdown.
    SwitchToMissionsGroup(0);
}

void MissionsDisplayer::Hide() {
    SetShown(PanelKey, false);
    SwitchToMissionsGroup(0);
    // The switch above starts a countdown if the object still counts as active in the hierarchy,
    // so the stop has to come after it.
    StopCountdown();
}

MissionView* MissionsDisplayer::RowAt(int index) {
    Engine::GameObject* parent = _content.Get() ? _content.Get()->gameObject() : gameObject();
    return PooledRow(runtime(), _missionViews, index, _missionViewTemplate.Get(), parent);
}

void MissionsDisplayer::SwitchToMissionsGroup(int group) {
    // An invalid group returns before anything changes, leaving the current group and its
    // countdown as they were.
    if (!_source || group < 0 || group >= _source->GroupsCount()) return;
    if (_activeMissionGroup >= 0) {
        if (_activeMissionGroup < static_cast<int>(_missionGroupsSwitchButtons.size()))
            if (auto* tab = _missionGroupsSwitchButtons[size_t(_activeMissionGroup)].Get()) tab->SetSelected(false);
        // The rows are about to be reused. A listener left on them would run the claim-all check
        // once more per update after each switch.
        for (auto& [row, id] : _rowListeners) row->OnUiUpdated.Remove(id);
        _rowListeners.clear();
        StopCountdown();
    }
    _activeMissionGroup = group;
    if (group < static_cast<int>(_missionGroupsSwitchButtons.size()))
        if (auto* tab = _missionGroupsSwitchButtons[size_t(group)].Get()) tab->SetSelected(true);

    const int count = _source->GroupMissionsCount(group);
    std::vector<MissionView*> shown;
    // The claim action captures the source itself, not the window, so the source must stay alive
    // while the rows can be clicked.
    IMissionsSource* source = _source;
    for (int i = 0; i < count; ++i) {
        MissionView* row = RowAt(i);
        // Without a usable template the list stays short; the steps below work with the rows that
        // were made.
        if (!row) break;
        row->Init(_tooltipView.Get(), [source](int mission) { source->ClaimMissionReward(mission); }, i);
        row->Setup(_source->GroupMission(group, i));
        shown.push_back(row);
    }
    // A shorter group hides the surplus and keeps it for reuse: with 5 pooled rows and 3 missions,
    // rows 3 and 4 go inactive.
    for (size_t i = shown.size(); i < _missionViews.size(); ++i) _missionViews[i]->gameObject()->SetActive(false);
    // Must run before StartCountdown, because it also loads _endsInLocalizedString, which the time
    // label is formatted with.
    UpdateToDoText();
    if (gameObject()->ActiveInHierarchy()) StartCountdown();
    Engine::WeakRef<MissionsDisplayer> self(this);
    for (MissionView* row : shown) {
        // Repainted before the listener is added, so filling the list does not run the claim-all
        // check per row; the single call after the loop covers them.
        row->UpdateUI(row->Shown() && row->Shown()->Passed());
        _rowListeners.emplace_back(row, row->OnUiUpdated.Add([self](MissionView&) {
            if (auto* window = self.Get()) window->UpdateClaimAllButton();
        }));
    }
    UpdateClaimAllButton();
    UpdateGoals();
}

MissionGoalView* MissionsDisplayer::GoalRowAt(int index) {
    Engine::GameObject* parent = _goalsContent.Get() ? _goalsContent.Get()->gameObject() : gameObject();
    return PooledRow(runtime(), _goalViews, index, _goalViewTemplate.Get(), parent);
}

void MissionsDisplayer::UpdateGoals() {
    if (!_source || _activeMissionGroup < 0) return;
    const int group = _activeMissionGroup;
    const int count = _source->GroupGoalsCount(group);
    const auto frame = Engine::Localization::Find(Table, _goalLocalizationKey);
    IMissionsSource* source = _source;
    int shown = 0;
    for (; shown < count; ++shown) {
        MissionGoalView* row = GoalRowAt(shown);
        if (!row) break;
        // The source receives the zero-based goal index, while the title counts from 1: the first
        // goal is claimed as 0 and shown as "1".
        row->Init([source](int goal) { source->ClaimMissionGroupGoalReward(goal); }, shown);
        const std::string number = std::to_string(shown + 1);
        // Without a localized frame the title falls back to the key and the number. The status is
        // cast from the source's plain int, so its numbering must stay equal to
        // MissionGoalView::Status.
        row->Show(frame ? Engine::Format::Apply(*frame, number) : _goalLocalizationKey + " " + number,
                  static_cast<MissionGoalView::Status>(_source->GroupGoalStatus(group, shown)), _source->GroupProgress(group),
                  _source->GroupGoalThreshold(group, shown));
    }
    // Goal rows left over from a group with more goals are hidden, not destroyed.
    for (size_t i = size_t(shown); i < _goalViews.size(); ++i) _goalViews[i]->gameObject()->SetActive(false);
}

// The marker refresh also redraws the header count and the goals, so a goal claim needs no further
// step.
void MissionsDisplayer::ClaimMissionGroupGoalReward() { UpdateNotTakenRewardsMarkers(); }

void MissionsDisplayer::ClaimMissionReward(int mission) {
    // The mission number is also the row index in the active group. One outside the pool skips the
    // row, but markers and button are still refreshed.
    if (mission >= 0 && mission < static_cast<int>(_missionViews.size())) {
        MissionView* row = _missionViews[size_t(mission)];
        row->UpdateUI(row->Shown() && row->Shown()->Passed());
    }
    UpdateNotTakenRewardsMarkers();
    UpdateClaimAllButton();
}

void MissionsDisplayer::UpdateClaimAllButton() {
    auto* all = _claimAllMissionRewardsButton.Get();
    if (!all) return;
    bool waiting = false;
    // Hidden pool rows keep the mission of an earlier, longer group, so the active check is needed
    // to leave their rewards out.
    for (MissionView* row : _missionViews)
        if (row->gameObject()->ActiveSelf() && row->Shown() && row->Shown()->Passed() && !row->Shown()->RewardTaken()) waiting = true;
    all->gameObject()->SetActive(waiting);
}

void MissionsDisplayer::UpdateNotTakenRewardsMarkers() {
    if (!_source) return;
    bool any = false;
    for (int g = 0; g < _source->GroupsCount(); ++g) {
        // Asked for every group, even once one is found waiting, because each tab's own marker has
        // to be switched on or off as well.
        const bool waiting = _source->GroupNotTakenRewardsExists(g);
        any = any || waiting;
        if (g < static_cast<int>(_missionGroupsSwitchButtons.size()))
            if (auto* tab = _missionGroupsSwitchButtons[size_t(g)].Get())
                if (auto* marker = tab->NotTakenRewardsMarker()) marker->SetActive(waiting);
    }
    if (auto* marker = _notTakenRewardsMarker.Get()) marker->SetActive(any);
    UpdateToDoText();
    UpdateGoals();
}

void MissionsDisplayer::UpdateToDoText() {
    if (!_source || _activeMissionGroup < 0) return;
    const int count = _source->GroupMissionsCount(_activeMissionGroup);
    int taken = 0;
    for (int i = 0; i < count; ++i)
        if (auto mission = _source->GroupMission(_activeMissionGroup, i); mission && mission->RewardTaken()) ++taken;
    // The leading space belongs to the parameter: 2 taken of 5 give " (2/5)", which then fits both
    // the localized header and the bare key used when no translation is found.
    const std::string parameter = Engine::Format::Apply(" ({0}/{1})", taken, count);
    if (auto* header = _toDoText.Get()) {
        const auto localized = Engine::Localization::Find(Table, _headerLocalizationKey);
        header->SetText(localized ? Engine::Format::Apply(*localized, parameter) : _headerLocalizationKey + parameter);
    }
    // The fallback "{0}" lets the time through unchanged when there is no translation.
    _endsInLocalizedString = Engine::Localization::Find(Table, _endsInLocalizationKey).value_or("{0}");
}

// Returns true when the day group's time is up, which ends the countdown loop; other periods
// return false even at zero.
bool MissionsDisplayer::UpdateLeftTime() {
    if (!_source || _activeMissionGroup < 0) return false;
    auto* label = _leftTime.Get();
    const auto left = _source->GroupTimeLeft(_activeMissionGroup);
    const int period = _source->GroupPeriod(_activeMissionGroup);
    // Tested before the label, so the day still ends when no label is assigned.
    if (period == 0 && left.count() <= 0) return true;
    if (!label) return false;
    const long long total = std::max<long long>(left.count(), 0);
    // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds. The week and month texts
    // get 1 and 2; the day text uses total / 3600 instead, so it would show 26 hours and lose
    // nothing beyond a day.
    const long long days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60, seconds = total % 60;
    std::string inner;
    if (period == 0) inner = Engine::Format::Apply(_texts.DailyMissionLeftTimeFormat, total / 3600, minutes, seconds);
    else if (period == 1) inner = Engine::Format::Apply(_texts.WeeklyMissionLeftTimeFormat, days, hours);
    else if (period == 2) inner = Engine::Format::Apply(_texts.MonthlyMissionLeftTimeFormat, days, hours);
    else {
        // An unknown period clears the label, so the previous group's time does not linger.
        label->SetText("");
        return false;
    }
    label->SetText(Engine::Format::Apply(_endsInLocalizedString, inner));
    return false;
}

void MissionsDisplayer::StartCountdown() {
    // Stopping first keeps a second sequence from running beside the old one.
    StopCountdown();
    if (!_source || _activeMissionGroup < 0) return;
    // Only the day group counts down; the others show their end once.
    if (_source->GroupPeriod(_activeMissionGroup) != 0) {
        UpdateLeftTime();
        return;
    }
    _countdown = StartSequence(Countdown());
}

void MissionsDisplayer::StopCountdown() {
    // A handle of 0 means that no countdown is running, so repeated stops are harmless.
    if (_countdown) StopSequence(_countdown);
    _countdown = 0;
}

Engine::Sequence MissionsDisplayer::Countdown() {
    while (!UpdateLeftTime()) co_await Engine::WaitSeconds(1.0);
    // The day is over: the controller hides the window and draws the groups anew.
    _countdown = 0;
    // The handle is already 0 here, so if the source hides the window during this call,
    // StopCountdown does not stop the sequence that is still executing.
    if (_source) _source->RegenerateMissionsOnRuntime();
}

void MissionsDisplayer::Reflect(Engine::TypeBuilder<MissionsDisplayer>& t) {
    t.Field("_endsInLocalizationKey", &MissionsDisplayer::_endsInLocalizationKey)
        .Field("_leftTime", &MissionsDisplayer::_leftTime)
        .Field("_window", &MissionsDisplayer::_window)
        .Field("_tooltipView", &MissionsDisplayer::_tooltipView)
        .Field("_content", &MissionsDisplayer::_content)
        .Field("_missionViewTemplate", &MissionsDisplayer::_missionViewTemplate)
        .Field("_goalsContent", &MissionsDisplayer::_goalsContent)
        .Field("_goalViewTemplate", &MissionsDisplayer::_goalViewTemplate)
        .Field("_goalLocalizationKey", &MissionsDisplayer::_goalLocalizationKey)
        .Field("_notTakenRewardsMarker", &MissionsDisplayer::_notTakenRewardsMarker)
        .Field("_missionGroupsSwitchButtons", &MissionsDisplayer::_missionGroupsSwitchButtons)
        .Field("_toDoText", &MissionsDisplayer::_toDoText)
        .Field("_headerLocalizationKey", &MissionsDisplayer::_headerLocalizationKey)
        .Field("_claimAllMissionRewardsButton", &MissionsDisplayer::_claimAllMissionRewardsButton)
        .Field("_openButton", &MissionsDisplayer::_openButton)
        .Field("_closeButtons", &MissionsDisplayer::_closeButtons)
        .Custom([](MissionsDisplayer& w, const Engine::Json& j) {
            // The formats sit in a nested "_texts" object, so they are read by hand; if it is
            // absent or not an object, the defaults stay.
            auto texts = j.find("_texts");
            if (texts == j.end() || !texts->is_object()) return;
            // The current value is passed as the default, so a name missing from the data keeps
            // its text.
            auto read = [&](const char* name, std::string& into) { into = texts->value(name, into); };
            read("DailyMissionLeftTimeFormat", w._texts.DailyMissionLeftTimeFormat);
            read("WeeklyMissionLeftTimeFormat", w._texts.WeeklyMissionLeftTimeFormat);
            read("MonthlyMissionLeftTimeFormat", w._texts.MonthlyMissionLeftTimeFormat);
            read("DailyMissionResetTimeFormat", w._texts.DailyMissionResetTimeFormat);
            read("WeeklyMissionResetTimeFormat", w._texts.WeeklyMissionResetTimeFormat);
            read("MonthlyMissionResetTimeFormat", w._texts.MonthlyMissionResetTimeFormat);
            read("TotalRewardPointsFormat", w._texts.TotalRewardPointsFormat);
        });
}

ENGINE_TYPE(MissionsDisplayer, "MissionsDisplayer", TQ::UI::UIPanel);

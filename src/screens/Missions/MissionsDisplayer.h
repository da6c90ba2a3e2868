#pragma once
// The daily missions window ("tasks"): the missions of one group at a time with a tab per
// group, a tooltip, one claim per row and claim-all, the header with the taken count and,
// for the day group, a countdown to its end that reloads the groups when it runs out.
// Markers on the tabs and one outside marker (on the button that opens the window) show
// where rewards wait.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "screens/Missions/TooltipView.h"
#include "framework/UI/Base/UIPanel.h"
#include "screens/Missions/IMissionsSource.h"

namespace Engine {
class Button;
class GameObject;
class Label;
class RectTransform;
}  // namespace Engine

class MissionGoalView;
class MissionView;
class MissionSwitchButton;
class TooltipView;

class MissionsDisplayer : public TQ::UI::UIPanel {
public:
    static constexpr const char* PanelKey = "tasks";

    struct DMTexts {
        std::string DailyMissionLeftTimeFormat = "Ends in: {0}H {1}M {2}S";
        std::string WeeklyMissionLeftTimeFormat = "Ends in: {0}D {1}H";
        std::string MonthlyMissionLeftTimeFormat = "Ends in: {0}D {1}H";
        std::string DailyMissionResetTimeFormat = "{0}H {1}M {2}S";
        std::string WeeklyMissionResetTimeFormat = "{0}D {1}H";
        std::string MonthlyMissionResetTimeFormat = "{0}D {1}H";
        std::string TotalRewardPointsFormat = "{0}";
    };

    void Init(IMissionsSource* source);
    // The HUD button that opens the window and its waiting-reward marker.
    void SetOpenButton(Engine::Button* button, Engine::GameObject* marker);
    void Show() override;
    void Hide() override;
    void SwitchToMissionsGroup(int group);
    // After a claim: the row shows the claimed state and the markers are refreshed.
    void ClaimMissionReward(int mission);
    // After a goal claim: the goal rows and the markers are refreshed.
    void ClaimMissionGroupGoalReward();
    int ActiveGroup() const { return _activeMissionGroup; }
    void UpdateNotTakenRewardsMarkers();
    // The countdown's one step: shows the left time of the active group; true when a day
    // group's time has run out.
    bool UpdateLeftTime();
    bool CountdownRunning() const { return _countdown != 0; }

    const std::vector<MissionView*>& Rows() const { return _missionViews; }
    const std::vector<MissionGoalView*>& GoalRows() const { return _goalViews; }
    const std::vector<Engine::Ref<MissionSwitchButton>>& SwitchButtons() const { return _missionGroupsSwitchButtons; }
    Engine::Label* LeftTime() const { return _leftTime.Get(); }
    Engine::Label* Header() const { return _toDoText.Get(); }
    Engine::Button* ClaimAllButton() const { return _claimAllMissionRewardsButton.Get(); }
    Engine::GameObject* OutsideMarker() const { return _notTakenRewardsMarker.Get(); }
    Engine::Button* OpenButton() const { return _openButton.Get(); }
    TooltipView* Tooltip() const { return _tooltipView.Get(); }
    DMTexts& Texts() { return _texts; }

    void Awake() override;
    // Shrinks the window to fit a short screen (landscape).
    void Update() override;
    static void Reflect(Engine::TypeBuilder<MissionsDisplayer>& t);

private:
    void UpdateToDoText();
    void WireOpenButton();
    void UpdateClaimAllButton();
    // The active group's goal rows: one per goal, the others switched off.
    void UpdateGoals();
    MissionGoalView* GoalRowAt(int index);
    void StartCountdown();
    void StopCountdown();
    Engine::Sequence Countdown();
    MissionView* RowAt(int index);

    DMTexts _texts;
    std::string _endsInLocalizationKey = "[EndsIn]";
    std::string _endsInLocalizedString = "{0}";
    Engine::Ref<Engine::Label> _leftTime;
    Engine::Ref<Engine::RectTransform> _window;
    Engine::Ref<TooltipView> _tooltipView;
    Engine::Ref<Engine::RectTransform> _content;
    // A switched-off row inside the window that every row is copied from.
    Engine::Ref<MissionView> _missionViewTemplate;
    std::vector<MissionView*> _missionViews;
    Engine::Ref<Engine::RectTransform> _goalsContent;
    Engine::Ref<MissionGoalView> _goalViewTemplate;
    std::vector<MissionGoalView*> _goalViews;
    std::string _goalLocalizationKey = "[MissionGoal]";
    Engine::Ref<Engine::GameObject> _notTakenRewardsMarker;
    std::vector<Engine::Ref<MissionSwitchButton>> _missionGroupsSwitchButtons;
    Engine::Ref<Engine::Label> _toDoText;
    std::string _headerLocalizationKey = "[ToDoList]";
    Engine::Ref<Engine::Button> _claimAllMissionRewardsButton;
    Engine::Ref<Engine::Button> _openButton;
    Engine::Button* _wiredOpenButton = nullptr;
    std::vector<Engine::Ref<Engine::Button>> _closeButtons;
    Engine::SequenceId _countdown = 0;
    std::vector<std::pair<MissionView*, Engine::ListenerId>> _rowListeners;
    IMissionsSource* _source = nullptr;
    Engine::ListenerId _sourceListener = 0;
    int _activeMissionGroup = -1;
    bool _wired = false;
};

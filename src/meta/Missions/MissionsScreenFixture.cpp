// Screenshot mode "missions": the missions window on its day group, the first mission passed
// (claimable), the second half done, the countdown running. "missions_goal": the first two
// missions taken, the third claimable, the first goal reached and the second partly filled.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "meta/Missions/DailyMissionsControll.h"
#include "screens/Missions/MissionsDisplayer.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace {

using TQ::UI::ScreenshotMode;

// Progress at `share` (0..1) of what the mission asks.
void Advance(MissionData& data, float share) {
    const Mission& mission = *data.Mission;
    if (auto* counting = dynamic_cast<CountingMissionProgress*>(data.Progress.get())) {
        const auto* kind = dynamic_cast<const CountingMission*>(&mission);
        counting->_registeredEventCalls = static_cast<int>(static_cast<float>(kind ? kind->RequiredEventCalls() : 1) * share);
    } else if (auto* played = dynamic_cast<PlayNTotalTimeProgress*>(data.Progress.get())) {
        const auto* kind = dynamic_cast<const PlayNTotalTime*>(&mission);
        const int minutes = static_cast<int>(static_cast<float>(kind ? kind->RequiredMinutes() : 1) * share);
        played->_hoursPlayed = minutes / 60;
        played->_minutesPlayed = minutes % 60;
    } else if (auto* entered = dynamic_cast<EnterNDaysProgress*>(data.Progress.get())) {
        const auto* kind = dynamic_cast<const EnterNDays*>(&mission);
        entered->_daysEntered = static_cast<int>(static_cast<float>(kind ? kind->Days() : 1) * share);
    }
}

// Puts the day group's missions as shot (prepare gets the controller and the missions) and
// shows the window, the country choice put away first.
void ShowMissions(ScreenshotMode::Scene& scene, void (*prepare)(DailyMissionsControll&, const std::vector<MissionDataPtr>&)) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* controll = scene.systems.GetSystemOfType<DailyMissionsControll>();
    auto* window = controll ? controll->Display() : nullptr;
    if (!window) return;
    prepare(*controll, controll->Data().GetAllMissionsData(0));
    window->UpdateNotTakenRewardsMarkers();
    window->Show();
}

void Missions(ScreenshotMode::Scene& scene) {
    ShowMissions(scene, [](DailyMissionsControll&, const std::vector<MissionDataPtr>& missions) {
        if (missions.size() > 0) Advance(*missions[0], 1.0f);
        if (missions.size() > 1) Advance(*missions[1], 0.5f);
    });
}

void MissionsGoal(ScreenshotMode::Scene& scene) {
    ShowMissions(scene, [](DailyMissionsControll& controll, const std::vector<MissionDataPtr>& missions) {
        for (const auto& data : missions) Advance(*data, 1.0f);
        std::string name;
        for (size_t m = 0; m < missions.size() && m < 2; ++m) controll.Data().ClaimMissionReward(0, static_cast<int>(m), name);
    });
}

}  // namespace

ENGINE_REGISTER(ScreenshotMode::Registrar("missions", Missions));
ENGINE_REGISTER(ScreenshotMode::Registrar("missions_goal", MissionsGoal));

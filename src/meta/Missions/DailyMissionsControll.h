#pragma once
// The daily missions' scene system: loads the groups at boot, connects the missions window,
// pays claims (showing them in the reward list) and reports every claimed mission.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "framework/SystemHandler/ISystem.h"
#include "meta/Missions/DailyMissionsData.h"
#include "screens/Missions/IMissionsSource.h"

class MissionsDisplayer;

namespace TQ::UI {
class RewardListPanel;
}

class DailyMissionsControll : public Engine::Component, public ISystem, public IMissionsSource {
public:
    void Initialize(SystemHandler& handler) override;

    DailyMissionsData& Data() { return _data; }
    MissionsDisplayer* Display() const { return _display.Get(); }
    void SetDisplay(MissionsDisplayer* display) { _display = Engine::Ref<MissionsDisplayer>(display); }

    // Claims of the window's active group.
    void ClaimMissionReward(int mission) override;
    void ClaimAllMissionsRewardFromGroup(int group) override;
    void ClaimMissionGroupGoalReward(int goal) override;
    void RegenerateMissionsOnRuntime() override;

    // The claimed mission's name.
    Engine::Event<const std::string&> OnMissionCollected;

    int GroupsCount() const override { return static_cast<int>(_data.MGroups().size()); }
    int GroupPeriod(int group) const override;
    int GroupMissionsCount(int group) const override;
    std::shared_ptr<IMissionRowSource> GroupMission(int group, int mission) const override;
    std::chrono::seconds GroupTimeLeft(int group) const override;
    bool GroupNotTakenRewardsExists(int group) const override;
    int GroupGoalsCount(int group) const override;
    int GroupGoalStatus(int group, int goal) const override;
    int GroupProgress(int group) const override;
    int GroupGoalThreshold(int group, int goal) const override;
    Engine::Event<bool>& OnAnyMissionUpdated() override { return _anyUpdated; }

    static void Reflect(Engine::TypeBuilder<DailyMissionsControll>& t);

private:
    // Pays one mission, refreshes its row and reports it; true when it was claimable.
    bool Claim(int group, int mission, TQ::Gameplay::Currency::ResourceValue& reward);
    int ActiveGroup() const;
    const DailyMissionsData::MissionsGroup* GroupAt(int group) const;

    DailyMissionsData _data;
    Engine::Ref<MissionsDisplayer> _display;
    Engine::Ref<Engine::Button> _openButton;
    Engine::Ref<Engine::GameObject> _openButtonMarker;
    bool _tryToFindDisplayOnSceneStart = true;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    SystemHandler* _systems = nullptr;
    Engine::Event<bool> _anyUpdated;
};

#pragma once
// The daily mission groups: each a period (day, week, month), a pool of missions and the
// number drawn per period. At every load a group keeps its stored period's missions or,
// once that period is over, draws a new set seeded by the new period's start and forgets
// the old progress. Progress, taken rewards and the period start live in the preference
// store, keyed by group and mission number.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"
#include "meta/Missions/Mission.h"
#include "screens/Missions/IMissionsSource.h"

class SystemHandler;

class MissionData : public IMissionRowSource {
public:
    MissionData(MissionPtr mission, std::shared_ptr<MissionProgress> progress, int group, int index)
        : Mission(std::move(mission)), Progress(std::move(progress)), GroupDependency(group), MissionIndexInGroup(index) {}

    MissionPtr Mission;
    std::shared_ptr<MissionProgress> Progress;
    int GroupDependency = 0;
    int MissionIndexInGroup = 0;

    void DisplayMissionReward(Engine::Image& image, Engine::Label& label) const override { Mission->DisplayMissionReward(image, label); }
    void DisplayMissionDescription(Engine::Label& label) const override { Mission->DisplayMissionDescription(label); }
    void DisplayMissionProgress(Engine::Label& label, Engine::Image& fill) const override {
        Mission->DisplayMissionProgress(Progress.get(), label, fill);
    }
    void DisplayMissionTooltip(TooltipView& tooltip) const override { Mission->DisplayMissionTooltip(tooltip); }
    bool Passed() const override { return Mission->Passed(Progress.get()); }
    bool RewardTaken() const override { return Progress->RewardTaken(); }
    Engine::Event<bool>& OnProgressUpdated() override { return _onUpdated; }

private:
    friend class DailyMissionsData;
    Engine::Event<bool> _onUpdated;
    Engine::ListenerId _forward = 0;
    Engine::ListenerId _eventListener = 0;
};

using MissionDataPtr = std::shared_ptr<MissionData>;

class DailyMissionsData {
public:
    class MissionsGroup {
    public:
        enum class PeriodType { Day = 0, Week = 1, Month = 2 };
        enum class GoalStatus { NotAchived = 0, Achived = 1, Taken = 2 };

        const std::string& GroupName() const { return _groupName; }
        PeriodType PeriodLength() const { return _periodLength; }
        int MissionsForOnePeriod() const { return _missionsCount; }
        int GoalsAmount() const { return static_cast<int>(_goalsRequiredPoints.size()); }
        int GoalRequirements(int goal) const;
        int RequiredRewardPointsToClose() const { return _requiredRewardPointsToClose; }
        int GroupProgress() const { return _groupProgress; }
        // The points at which goal `goal` is reached: its share of the points that close the group.
        int GoalThreshold(int goal) const;
        const std::vector<MissionPtr>& MissionsPool() const { return _missionsPool; }
        // Days of the period that holds `now` (months: the current month's days).
        int PeriodLengthInDays(Engine::TimePoint now) const;
        // The start of the period that holds `now`, local time.
        static Engine::TimePoint GetStartOfChoosenPeriod(PeriodType type, Engine::TimePoint now);
        // The end of a period that started at `start`: the next midnight (Day), eight days on
        // (Week), one calendar month on (Month). The group is due then.
        static Engine::TimePoint GetEndOfChoosenPeriod(PeriodType type, Engine::TimePoint start);
        // Whole minutes of local wall time from year 1, January 1 to `start`, truncated to 32 bits.
        static std::int32_t SeedOf(Engine::TimePoint start);
        // The stored period's start (valid after a load).
        Engine::TimePoint PeriodStart() const { return _periodStart; }
        // The end of the stored period minus now.
        std::chrono::seconds TimeLeft() const;
        bool NotTakenRewardsExists() const;
        // The period's draw: up to `_missionsCount` distinct pool missions.
        std::vector<MissionPtr> GetMissionsForPeriod(Engine::TimePoint start) const;

        const std::vector<MissionDataPtr>& CurrentSessionMissionsData() const { return _current; }
        const std::vector<GoalStatus>& CurrentSessionGroupGoalsStatus() const { return _goals; }


        std::string _groupName;
        PeriodType _periodLength = PeriodType::Day;
        int _requiredRewardPointsToClose = 100;
        std::vector<int> _goalsRequiredPoints{100};
        std::vector<MissionPtr> _missionsPool;
        int _missionsCount = 0;

    private:
        friend class DailyMissionsData;
        std::vector<MissionDataPtr> _current;
        std::vector<GoalStatus> _goals;
        int _groupProgress = 0;
        Engine::TimePoint _periodStart{};
    };
    using PeriodType = MissionsGroup::PeriodType;
    using GoalStatus = MissionsGroup::GoalStatus;

    static std::string StartKey(int group);
    static std::string ProgressKey(int group, int mission);
    static std::string TakenKey(int group, int mission);
    static std::string GoalTakenKey(int group, int goal);

    DailyMissionsData() = default;
    DailyMissionsData(const DailyMissionsData&) = delete;
    DailyMissionsData& operator=(const DailyMissionsData&) = delete;
    ~DailyMissionsData();

    std::vector<MissionsGroup>& MGroups() { return _missionsGroups; }
    const std::vector<MissionsGroup>& MGroups() const { return _missionsGroups; }
    // Loads (or draws anew) every group; periodic updaters run on `host`.
    void LoadAllMissionGroups(SystemHandler* systems, Engine::Component* host);
    // Marks the mission taken, pays its reward into the wallet and gives it back with the
    // mission's name. Callers check that it is passed and not yet taken.
    TQ::Gameplay::Currency::ResourceValue ClaimMissionReward(int group, int mission, std::string& missionName);
    void ClaimMissionGroupGoalReward(int group, int goal);
    MissionDataPtr GetMissionData(int group, int mission) const;
    std::vector<MissionDataPtr> GetAllMissionsData(int group) const;

    // Mission, progress, passed.
    Engine::Event<const Mission&, MissionProgress&, bool> OnMissionUpdated;

    void ReadGroups(const Engine::Json& list);

private:
    void LoadMissionsOfGroup(int group, SystemHandler* systems);
    void TrySubscribeMissionToAutoUpdates(const MissionDataPtr& data);
    void SaveMissionProgress(const MissionData& data);
    void RecomputeGoals(int group);
    // Every taken mission of the group is worth an equal share of the points that close it.
    void RecountGroupProgress(int group);
    void DropCurrentSession();
    void OnEventFromProgress(MissionProgress& sender, const MissionParams& params);
    Engine::Sequence Updater(int period);

    std::vector<MissionsGroup> _missionsGroups;
    std::map<int, std::vector<MissionDataPtr>> _sortedByUpdatePeriodMissions;
    std::map<int, Engine::SequenceId> _updaters;
    Engine::WeakRef<Engine::Component> _host;
};

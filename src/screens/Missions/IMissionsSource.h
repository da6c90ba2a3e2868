#pragma once
// What the missions window reads and calls: the drawn missions of every group as rows, the
// period of each group and the claims. The daily missions controller implements it.
#include <chrono>
#include <memory>

#include "engine/core/Event.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

class TooltipView;

// One drawn mission as its row draws it.
class IMissionRowSource {
public:
    virtual ~IMissionRowSource() = default;
    virtual void DisplayMissionReward(Engine::Image& image, Engine::Label& label) const = 0;
    virtual void DisplayMissionDescription(Engine::Label& label) const = 0;
    virtual void DisplayMissionProgress(Engine::Label& label, Engine::Image& fill) const = 0;
    virtual void DisplayMissionTooltip(TooltipView& tooltip) const = 0;
    virtual bool Passed() const = 0;
    virtual bool RewardTaken() const = 0;
    // Raised on every progress update with the passed state.
    virtual Engine::Event<bool>& OnProgressUpdated() = 0;
};

class IMissionsSource {
public:
    // Day = 0, Week = 1, Month = 2, as the groups store it.
    virtual int GroupsCount() const = 0;
    virtual int GroupPeriod(int group) const = 0;
    virtual int GroupMissionsCount(int group) const = 0;
    virtual std::shared_ptr<IMissionRowSource> GroupMission(int group, int mission) const = 0;
    // The end of the group's stored period minus now.
    virtual std::chrono::seconds GroupTimeLeft(int group) const = 0;
    virtual bool GroupNotTakenRewardsExists(int group) const = 0;
    // The group's goals: reached as its taken missions add up to the points that close it.
    virtual int GroupGoalsCount(int group) const = 0;
    // NotAchived = 0, Achived = 1, Taken = 2.
    virtual int GroupGoalStatus(int group, int goal) const = 0;
    virtual int GroupProgress(int group) const = 0;
    virtual int GroupGoalThreshold(int group, int goal) const = 0;

    // A row's claim button: the mission of the window's active group.
    virtual void ClaimMissionReward(int mission) = 0;
    virtual void ClaimAllMissionsRewardFromGroup(int group) = 0;
    // A goal row's claim button: goals up to `goal` of the window's active group.
    virtual void ClaimMissionGroupGoalReward(int goal) = 0;
    // The daily countdown ran out.
    virtual void RegenerateMissionsOnRuntime() = 0;
    // Any drawn mission updated, with its passed state.
    virtual Engine::Event<bool>& OnAnyMissionUpdated() = 0;

protected:
    ~IMissionsSource() = default;
};

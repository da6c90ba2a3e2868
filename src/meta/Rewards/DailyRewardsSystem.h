#pragma once
// The daily login streak: one reward a day from a cycle of presets (each preset's rewards
// are its days), each claim paid after a rewarded ad (or a skip ticket, the broker's call),
// with a reminder notification for the next day. A claim is written to disk at once, so a
// crash right after it neither loses the reward nor allows it again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Rewards/Reward.h"

class SystemHandler;

namespace TQ::UI {
class RewardListPanel;
}
namespace TQ::Gameplay::Services {
class INotificationsHandler;
}

namespace TQ::Gameplay::Rewards {

class DailyRewardsSystem : public Engine::Object, public IEntityComponentInit, public TQ::SDK::IRewardADRequestable {
public:
    static constexpr const char* PresetKey = "DailyRewardPreset";
    static constexpr const char* ReceivedKey = "DailyRewardsRecieved";
    static constexpr const char* LastRunKey = "DailyRewardsLastGameRun";
    static constexpr const char* NotificationIdKey = "DRNotificationID";
    static constexpr const char* Placement = "daily_reward";
    static constexpr const char* ReminderTitle = "Daily Reward!";
    static constexpr const char* ReminderText = "Your daily reward is ready! Take it!";

    // Queries
    int RewardsRecieved() const { return _rewardsRecieved; }
    int CurrentPreset() const { return _currentPreset; }
    RewardPresetPtr Preset() const;
    bool CanCollect() const { return _canCollect; }
    const std::vector<RewardPresetPtr>& Presets() const { return _presets; }

    // Changes
    void SetPresets(std::vector<RewardPresetPtr> presets) { _presets = std::move(presets); }
    // Replaces the handler found among the hosts (tests, tools).
    void SetNotifications(Services::INotificationsHandler* handler) { _notifications = handler; }
    void Initialize(EntitySystem& system) override;
    // Asks for the rewarded ad; the day only travels to OnRewardsClaimed.
    void ClaimReward(int day);

    // Events
    // (the current preset after the claim, the day given to ClaimReward)
    Engine::Event<const RewardPresetPtr&, int> OnRewardsClaimed;
    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }

    static void Reflect(Engine::TypeBuilder<DailyRewardsSystem>& t);

private:
    void Collect(int day);
    void Remind();
    // Local wall time, as the claim time is kept.
    static Engine::TimePoint LocalNow();

    std::vector<RewardPresetPtr> _presets;
    int _rewardsRecieved = 0;
    int _currentPreset = 0;
    bool _canCollect = false;
    SystemHandler* _systems = nullptr;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    Services::INotificationsHandler* _notifications = nullptr;
    RewardADRequestEvent _onRewardADRequest;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    ~DailyRewardsSystem() override { *_alive = false; }
};

}  // namespace TQ::Gameplay::Rewards

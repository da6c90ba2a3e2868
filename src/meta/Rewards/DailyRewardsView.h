#pragma once
// Connects the daily streak to the calendar panel: built once from the preset current at
// scene start, the current day open unless this run may not claim, claimed days marked.
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

namespace TQ::UI {
class DailyRewardsPanel;
}

namespace TQ::Gameplay::Rewards {

class DailyRewardsSystem;

class DailyRewardsView : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;
    // Get on the panel.
    void Claim(int day);
    void UpdateRewardState(int day);

private:
    TQ::UI::DailyRewardsPanel* _dailyRewardsPanel = nullptr;
    DailyRewardsSystem* _dailyRewardsSystem = nullptr;
};

}  // namespace TQ::Gameplay::Rewards

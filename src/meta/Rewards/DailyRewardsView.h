#pragma once
// Connects the daily streak to the calendar panel: built once from the preset current at
// scene start, the current day open unless this run may not claim, claimed days marked.
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

namespace Engine {
class Button;
}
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

    static void Reflect(Engine::TypeBuilder<DailyRewardsView>& t);

private:
    // HUD buttons that open the calendar.
    std::vector<Engine::Ref<Engine::Button>> _openButtons;
    TQ::UI::DailyRewardsPanel* _dailyRewardsPanel = nullptr;
    DailyRewardsSystem* _dailyRewardsSystem = nullptr;
};

}  // namespace TQ::Gameplay::Rewards

/*
 * Declares a component that ties fight counts to reward presets and keeps pointers to the systems,
 * panel and statistics it looks up on Initialize.
 */
#pragma once
// Pays a reward preset at the end of the fight cut-scene of a configured fight number.
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Rewards/Reward.h"

class SystemHandler;

namespace TQ::UI {
class RewardListPanel;
}
namespace TQ::Gameplay {
class GlobalEventStatistics;
}

namespace TQ::Gameplay::Rewards {

class RewardByFightSystem : public Engine::Object, public IEntityComponentInit {
public:
    static constexpr const char* FightEndCode = "player_fight_cutscene_end";

    // One rule: the exact fight count that pays, and what it pays. A null preset pays nothing.
    struct FightData {
        int Count = 0;
        RewardPresetPtr Preset;
    };

    const std::vector<FightData>& Data() const { return _data; }
    void SetData(std::vector<FightData> data) { _data = std::move(data); }

    void Initialize(EntitySystem& system) override;
    // Public, so a fight end can also be passed in directly; other codes are ignored.
    void EventTriggered(const std::string& code);

    static void Reflect(Engine::TypeBuilder<RewardByFightSystem>& t);

private:
    std::vector<FightData> _data;
    SystemHandler* _systems = nullptr;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    // While this is null, EventTriggered grants nothing.
    GlobalEventStatistics* _statistics = nullptr;
};

}  // namespace TQ::Gameplay::Rewards

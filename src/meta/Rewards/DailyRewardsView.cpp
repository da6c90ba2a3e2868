/*
 * Fills the calendar panel from the streak and carries claims between the two. A claim on the
 * panel goes through Claim to the system, and the panel is marked only when OnRewardsClaimed comes
 * back to UpdateRewardState. The system must have loaded its saves before Initialize here reads
 * the preset, the position and the claim permission.
 */
#include "meta/Rewards/DailyRewardsView.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Services/FindPanel.h"
#include "meta/Rewards/DailyRewardsSystem.h"
#include "screens/DailyRewards/DailyRewardsPanel.h"

namespace TQ::Gameplay::Rewards {

void DailyRewardsView::Initialize(EntitySystem& system) {
    _dailyRewardsPanel = Services::FindPanel<TQ::UI::DailyRewardsPanel>(system.Systems());
    system.TryGetEntityComponent(_dailyRewardsSystem, true);
    if (!_dailyRewardsPanel || !_dailyRewardsSystem) return;
    for (auto& ref : _openButtons)
        if (auto* button = ref.Get()) button->onClick.Add([this] { _dailyRewardsPanel->Show(); });
    std::vector<TQ::UI::DailyRewardsPanel::RewardData> entries;
    if (auto preset = _dailyRewardsSystem->Preset())
        for (const auto& reward : preset->Rewards())
            if (reward) entries.push_back({reward->RewardText(), reward->Icon()});
    // The preset passed along is ignored: the panel keeps the entries it was built with, even when
    // the claim has moved the streak to the next preset.
    _dailyRewardsSystem->OnRewardsClaimed += [this](const RewardPresetPtr&, int day) { UpdateRewardState(day); };
    const int current = _dailyRewardsSystem->RewardsRecieved();
    _dailyRewardsPanel->Initialize(entries, current, [this](int day) { Claim(day); });
    // Comes after the panel's Initialize, which sets up the entry that is locked here.
    if (!_dailyRewardsSystem->CanCollect()) _dailyRewardsPanel->LockReward(current);
}

void DailyRewardsView::Claim(int day) {
    if (_dailyRewardsSystem) _dailyRewardsSystem->ClaimReward(day);
}

// `day` is the number the panel gave to Claim, returned unchanged by the system.
void DailyRewardsView::UpdateRewardState(int day) {
    if (_dailyRewardsPanel) _dailyRewardsPanel->RewardCollected(day);
}

void DailyRewardsView::Reflect(Engine::TypeBuilder<DailyRewardsView>& t) { t.Field("_openButtons", &DailyRewardsView::_openButtons); }

}  // namespace TQ::Gameplay::Rewards

ENGINE_TYPE(TQ::Gameplay::Rewards::DailyRewardsView, "TQ.Gameplay.Rewards.DailyRewardsView", IEntityComponentInit);

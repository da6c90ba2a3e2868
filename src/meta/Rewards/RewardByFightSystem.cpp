/*
 * Grants a preset when the fight-end event arrives and the player's fight count equals a
 * configured one. Initialize finds the statistics and the event tracker and subscribes
 * EventTriggered, which picks the entry, collects its rewards and then lists them on the panel.
 * Without the tracker no event arrives by this path, and without the statistics an event does
 * nothing.
 */
#include "meta/Rewards/RewardByFightSystem.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/Services/FindPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "screens/Rewards/RewardListPanel.h"

namespace TQ::Gameplay::Rewards {

void RewardByFightSystem::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    if (!_systems) return;
    _rewardListPanel = Services::FindPanel<TQ::UI::RewardListPanel>(_systems);
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _statistics);
    Controllers::GameplayEventTracker* bus = nullptr;
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, bus) && bus)
        bus->OnEventTriggered += [this](const std::string& code, const Base::EventArgs&) { EventTriggered(code); };
}

void RewardByFightSystem::EventTriggered(const std::string& code) {
    if (code != FightEndCode || !_statistics) return;
    // The count is read when the event arrives, so the fight must already be counted by then for
    // its own entry to match.
    const int fights = _statistics->PlayerFightsCount();
    // The match is exact and the first one wins: with entries for 5 and 10, count 6 pays nothing.
    auto it = std::find_if(_data.begin(), _data.end(), [&](const FightData& d) { return d.Count == fights; });
    if (it == _data.end() || !it->Preset) return;
    const auto& rewards = it->Preset->Rewards();
    for (const auto& reward : rewards)
        if (reward) reward->Collect(_systems);
    std::vector<TQ::UI::RewardData> rows;
    for (const auto& reward : rewards) {
        if (!reward) continue;
        TQ::UI::RewardData row;
        row.Icon = reward->Icon();
        // One call fills both the flag and the row's text.
        row.IsPossibleToTake = reward->IsPossibleToTake(_systems, row.Text);
        rows.push_back(std::move(row));
    }
    // Checked only after the rewards are granted, so a missing panel costs the player the display
    // and not the reward.
    if (!_rewardListPanel) return;
    _rewardListPanel->GenerateRewards(rows);
    _rewardListPanel->Show();
}

void RewardByFightSystem::Reflect(Engine::TypeBuilder<RewardByFightSystem>& t) {
    // Entries: {"Count": 5, "Preset": "Rewards/Fight5"} or an inline typed preset.
    t.Custom([](RewardByFightSystem& s, const Engine::Json& j) {
        auto it = j.find("_data");
        if (it == j.end() || !it->is_array()) return;
        s._data.clear();
        for (const auto& entry : *it) {
            if (!entry.is_object()) continue;
            FightData data;
            data.Count = entry.value("Count", 0);
            // An entry whose preset is missing or unreadable stays in the list and pays nothing,
            // yet it still hides a later entry with the same Count.
            if (auto p = entry.find("Preset"); p != entry.end()) data.Preset = ReadPreset(*p);
            s._data.push_back(std::move(data));
        }
    });
}

}  // namespace TQ::Gameplay::Rewards

ENGINE_TYPE(TQ::Gameplay::Rewards::RewardByFightSystem, "TQ.Gameplay.Rewards.RewardByFightSystem");

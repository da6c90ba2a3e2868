/*
 * Runs a reward streak that is kept in the saves. Initialize loads the preset index, the number of
 * rewards taken and the last claim time, then works out from the time gone by whether this run may
 * claim and whether the streak starts over. ClaimReward merely raises an ad request; once the ad
 * pays out, Collect grants the reward, moves the streak on, saves it, tells the listeners, fills
 * the reward list and ends in Remind. Initialize has to come first, because the later steps use
 * the systems and the panel it looks up.
 */
#include "meta/Rewards/DailyRewardsSystem.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "gameplay/Services/FindPanel.h"
#include "gameplay/Services/Neighbours.h"
#include "meta/Services/NotificationServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "screens/Rewards/RewardListPanel.h"

namespace TQ::Gameplay::Rewards {

using SaveLoad::SaveLoad;

// The offset is looked up for this same instant rather than kept, so a change of offset between
// two runs shifts the gap that Initialize measures.
Engine::TimePoint DailyRewardsSystem::LocalNow() {
    const Engine::TimePoint utc = Engine::Clock::UtcNow();
    return utc + std::chrono::seconds(Engine::Clock::Current().LocalOffsetSeconds(utc));
}

RewardPresetPtr DailyRewardsSystem::Preset() const {
    if (_currentPreset < 0 || _currentPreset >= static_cast<int>(_presets.size())) return nullptr;
    return _presets[size_t(_currentPreset)];
}

void DailyRewardsSystem::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    _rewardListPanel = Services::FindPanel<TQ::UI::RewardListPanel>(_systems);
    auto* saves = SaveLoad::Saves();
    std::optional<Engine::TimePoint> last;
    if (saves) {
        const auto* cache = saves->DefaultCacheSettings();
        _currentPreset = saves->Load<int>(PresetKey, 0, cache);
        _rewardsRecieved = saves->Load<int>(ReceivedKey, 0, cache);
        const Engine::SaveValue stored = saves->Load(LastRunKey, Engine::SaveValue(), cache);
        // A stored value of another type leaves `last` empty, which counts as a first run and
        // opens the reward.
        if (stored.Tag() == Engine::SaveTag::DateTime) last = stored.AsDateTime();
    }
    // Whole 24-hour periods; a clock set back gives a negative count and opens nothing.
    long long days = 0;
    if (last) {
        const auto elapsed = LocalNow() - *last;
        // The cast drops part hours and the division drops part days: 23 h 59 min gives 0, 24 to
        // 47 hours give 1, 48 hours give 2.
        days = std::chrono::duration_cast<std::chrono::hours>(elapsed).count() / 24;
        if (elapsed.count() < 0) days = -1;
    }
    _canCollect = !last || days == 1;
    // A whole period was missed: the streak returns to the first reward, but of the same preset,
    // as the preset index stays.
    if (days > 1) {
        _rewardsRecieved = 0;
        _canCollect = true;
    }
    // The saved index can exceed a list that has since become shorter, so it is brought into range
    // before Preset() is asked for the length.
    if (_currentPreset < 0 || _currentPreset >= static_cast<int>(_presets.size())) _currentPreset = 0;
    auto preset = Preset();
    const int length = preset ? static_cast<int>(preset->Rewards().size()) : 0;
    if (_rewardsRecieved < 0 || _rewardsRecieved >= length) _rewardsRecieved = 0;
    // A handler given earlier through SetNotifications is kept.
    if (!_notifications) _notifications = Services::FindNeighbour<Services::INotificationsHandler>(_systems);
}

void DailyRewardsSystem::ClaimReward(int day) {
    if (_onRewardADRequest.Empty()) return;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    std::weak_ptr<bool> alive = _alive;
    // The ad may end after this object is gone. The destructor clears the flag, so `this` is
    // touched only while the flag can be locked and still reads true.
    request->OnReward += [this, alive, day] {
        if (auto a = alive.lock(); a && *a) Collect(day);
    };
    _onRewardADRequest.Invoke(request);
}

void DailyRewardsSystem::Collect(int day) {
    auto preset = Preset();
    if (!preset || _rewardsRecieved >= static_cast<int>(preset->Rewards().size())) return;
    RewardPtr reward = preset->Rewards()[size_t(_rewardsRecieved)];
    // A null entry grants nothing but still uses up its place in the streak.
    if (reward) reward->Collect(_systems);
    ++_rewardsRecieved;
    // After the last reward the next preset begins at 0, and the last preset leads back to the
    // first: with 2 presets, index 1 gives (1 + 1) % 2 = 0.
    if (_rewardsRecieved >= static_cast<int>(preset->Rewards().size())) {
        _currentPreset = _presets.empty() ? 0 : (_currentPreset + 1) % static_cast<int>(_presets.size());
        _rewardsRecieved = 0;
    }
    if (auto* saves = SaveLoad::Saves()) {
        const auto* cache = saves->DefaultCacheSettings();
        saves->Save<int>(PresetKey, _currentPreset, cache);
        saves->Save<int>(ReceivedKey, _rewardsRecieved, cache);
        saves->Save<Engine::TimePoint>(LastRunKey, LocalNow(), cache);
        // The reward itself (the wallet) waits in the deferred saves: write it now too.
        saves->SaveCacheToDisk();
    }
    OnRewardsClaimed.Invoke(Preset(), day);
    if (_rewardListPanel && reward) {
        TQ::UI::RewardData row;
        row.Icon = reward->Icon();
        row.Text = reward->RewardText();
        row.IsPossibleToTake = true;
        _rewardListPanel->GenerateRewards({row});
        _rewardListPanel->Show();
    }
    Remind();
}

void DailyRewardsSystem::Remind() {
    auto* saves = SaveLoad::Saves();
    if (!saves) return;
    // -1 stands for no reminder scheduled yet, so there is nothing to cancel.
    const int previous = saves->Load<int>(NotificationIdKey, -1);
    if (!_notifications) return;
    if (previous != -1) _notifications->CancelNotification(previous);
    // The same 24 hours that Initialize asks for before it opens the next reward.
    const Engine::TimePoint at = Engine::Clock::UtcNow() + std::chrono::hours(24);
    const int id = _notifications->ScheduleNotification(ReminderTitle, ReminderText, at, "icon_small", "icon_large");
    saves->Save<int>(NotificationIdKey, id);
    // Lost, the id would leave this reminder pending next to the next one.
    saves->SaveCacheToDisk();
}

void DailyRewardsSystem::Reflect(Engine::TypeBuilder<DailyRewardsSystem>& t) {
    // "_presets": resource paths ("Rewards/DailyRewards0") or inline typed presets.
    t.Custom([](DailyRewardsSystem& s, const Engine::Json& j) {
        auto it = j.find("_presets");
        if (it == j.end() || !it->is_array()) return;
        // The old list goes only when the data holds an array. Unreadable entries are left out, so
        // the saved preset index counts the presets that loaded.
        s._presets.clear();
        for (const auto& entry : *it)
            if (auto preset = ReadPreset(entry)) s._presets.push_back(std::move(preset));
    });
}

}  // namespace TQ::Gameplay::Rewards

ENGINE_TYPE(TQ::Gameplay::Rewards::DailyRewardsSystem, "TQ.Gameplay.Rewards.DailyRewardsSystem", IEntityComponentInit);

/*
 * Connects the mission data to the missions window and the reward list. Initialize draws the
 * groups and then hands this object to the window, which reads it as an IMissionsSource and sends
 * claims back. Claims pass through Claim, which checks the mission, lets the data pay it and
 * reports its name, while the public methods decide what the reward list shows. The group queries
 * accept any index and answer a bad one with a neutral value.
 */
#include "meta/Missions/DailyMissionsControll.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Sprite.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "screens/Missions/MissionsDisplayer.h"
#include "screens/Rewards/RewardListPanel.h"

using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::ResourceValue;

namespace {

// Builds one line of the reward list; a resource type that is not found leaves the icon unset but
// keeps the amount.
TQ::UI::RewardData Row(const ResourceValue& reward) {
    TQ::UI::RewardData row;
    if (auto resource = TQ::Gameplay::Currency::Resource::GetResource(reward.GetResourceType()))
        row.Icon = Engine::Sprite::Find(resource->SmallSprite());
    row.Text = reward.Value().GetStartString();
    row.IsPossibleToTake = true;
    return row;
}

}  // namespace

void DailyMissionsControll::Initialize(SystemHandler& handler) {
    _systems = &handler;
    // Connected before the load, because loading already updates some missions and those changes
    // should reach the source's listeners as well.
    _data.OnMissionUpdated += [this](const Mission&, MissionProgress&, bool passed) { _anyUpdated.Invoke(passed); };
    // The groups are drawn before the window's Init receives this source, so the window can query
    // them from the start.
    _data.LoadAllMissionGroups(&handler, this);
    // A display wired in the scene wins; the search through the UI service runs only when none is
    // set and the flag allows it.
    if (!_display.Get() && _tryToFindDisplayOnSceneStart)
        if (auto* ui = handler.GetSystemOfType<TQ::UI::UIService>()) _display = Engine::Ref<MissionsDisplayer>(ui->GetElementByType<MissionsDisplayer>());
    if (auto* display = _display.Get()) {
        display->SetOpenButton(_openButton.Get(), _openButtonMarker.Get());
        display->Init(this);
    }
    if (auto* ui = handler.GetSystemOfType<TQ::UI::UIService>()) _rewardListPanel = ui->GetElementByType<TQ::UI::RewardListPanel>();
}

int DailyMissionsControll::ActiveGroup() const {
    // Without a window the group is -1, which the data rejects as out of range, so claims on the
    // active group then do nothing.
    auto* display = _display.Get();
    return display ? display->ActiveGroup() : -1;
}

bool DailyMissionsControll::Claim(int group, int mission, ResourceValue& reward) {
    const MissionDataPtr data = _data.GetMissionData(group, mission);
    // This is the guard against paying twice or too early: the data's own ClaimMissionReward tests
    // neither condition. On a refusal the caller's reward stays untouched.
    if (!data || data->RewardTaken() || !data->Passed()) return false;
    std::string name;
    reward = _data.ClaimMissionReward(group, mission, name);
    // The window is told only the mission's index, so it is called just when it shows this group;
    // otherwise the same row of another group would change.
    if (auto* display = _display.Get(); display && display->ActiveGroup() == group) display->ClaimMissionReward(mission);
    // Raised last, when the reward is already paid and marked as taken.
    OnMissionCollected.Invoke(name);
    return true;
}

void DailyMissionsControll::ClaimMissionReward(int mission) {
    ResourceValue reward;
    if (!Claim(ActiveGroup(), mission, reward)) return;
    if (_rewardListPanel) {
        _rewardListPanel->GenerateRewards({Row(reward)});
        _rewardListPanel->Show();
    }
}

void DailyMissionsControll::ClaimAllMissionsRewardFromGroup(int group) {
    std::vector<ResourceValue> sums;
    // The list is a copy whose entries are shared pointers, so a listener that reloads the groups
    // during a claim does not disturb this loop. Missions that cannot be claimed are skipped.
    for (const auto& data : _data.GetAllMissionsData(group)) {
        ResourceValue reward;
        if (!Claim(group, data->MissionIndexInGroup, reward)) continue;
        // Rewards of one resource type are merged into one row: claims of 50 and 30 of one type
        // and 5 of another show as two rows, 80 and 5. The wallet has been paid per mission by
        // then; the sums are only for display.
        auto same = std::find_if(sums.begin(), sums.end(), [&](const ResourceValue& s) { return s.GetResourceType() == reward.GetResourceType(); });
        if (same == sums.end()) sums.push_back(reward);
        else same->SetValue(same->Value() + reward.Value());
    }
    // Nothing claimed means no empty reward list pops up.
    if (sums.empty() || !_rewardListPanel) return;
    std::vector<TQ::UI::RewardData> rows;
    for (const auto& sum : sums) rows.push_back(Row(sum));
    _rewardListPanel->GenerateRewards(rows);
    _rewardListPanel->Show();
}

void DailyMissionsControll::ClaimMissionGroupGoalReward(int goal) {
    // The data changes first, so that the window redraws from the new goal states.
    _data.ClaimMissionGroupGoalReward(ActiveGroup(), goal);
    if (auto* display = _display.Get()) display->ClaimMissionGroupGoalReward();
}

void DailyMissionsControll::RegenerateMissionsOnRuntime() {
    auto* display = _display.Get();
    if (display) display->Hide();
    // Needs the SystemHandler kept by Initialize. The reload drops the current mission objects,
    // which is why the window is hidden before it and its markers are refreshed after it. A period
    // that is still running keeps its missions and saved progress.
    _data.LoadAllMissionGroups(_systems, this);
    if (display) display->UpdateNotTakenRewardsMarkers();
}

int DailyMissionsControll::GroupPeriod(int group) const {
    const auto& groups = _data.MGroups();
    // -1 marks an unknown group, since a valid period is passed on as its enum number.
    return group >= 0 && group < static_cast<int>(groups.size()) ? static_cast<int>(groups[size_t(group)].PeriodLength()) : -1;
}

int DailyMissionsControll::GroupMissionsCount(int group) const { return static_cast<int>(_data.GetAllMissionsData(group).size()); }

std::shared_ptr<IMissionRowSource> DailyMissionsControll::GroupMission(int group, int mission) const {
    return _data.GetMissionData(group, mission);
}

std::chrono::seconds DailyMissionsControll::GroupTimeLeft(int group) const {
    const auto& groups = _data.MGroups();
    return group >= 0 && group < static_cast<int>(groups.size()) ? groups[size_t(group)].TimeLeft() : std::chrono::seconds(0);
}

bool DailyMissionsControll::GroupNotTakenRewardsExists(int group) const {
    const auto& groups = _data.MGroups();
    return group >= 0 && group < static_cast<int>(groups.size()) && groups[size_t(group)].NotTakenRewardsExists();
}

const DailyMissionsData::MissionsGroup* DailyMissionsControll::GroupAt(int group) const {
    // The pointer goes into the data's own list, so it must not be kept across a new ReadGroups.
    const auto& groups = _data.MGroups();
    return group >= 0 && group < static_cast<int>(groups.size()) ? &groups[size_t(group)] : nullptr;
}

int DailyMissionsControll::GroupGoalsCount(int group) const {
    const auto* g = GroupAt(group);
    return g ? static_cast<int>(g->CurrentSessionGroupGoalsStatus().size()) : 0;
}

int DailyMissionsControll::GroupGoalStatus(int group, int goal) const {
    const auto* g = GroupAt(group);
    // Both indexes are checked here; an unknown group or goal gives 0, otherwise the status is its
    // enum value as a number.
    if (!g || goal < 0 || goal >= static_cast<int>(g->CurrentSessionGroupGoalsStatus().size())) return 0;
    return static_cast<int>(g->CurrentSessionGroupGoalsStatus()[size_t(goal)]);
}

int DailyMissionsControll::GroupProgress(int group) const {
    const auto* g = GroupAt(group);
    return g ? g->GroupProgress() : 0;
}

int DailyMissionsControll::GroupGoalThreshold(int group, int goal) const {
    const auto* g = GroupAt(group);
    return g ? g->GoalThreshold(goal) : 0;
}

void DailyMissionsControll::Reflect(Engine::TypeBuilder<DailyMissionsControll>& t) {
    t.Field("_display", &DailyMissionsControll::_display)
        .Field("_tryToFindDisplayOnSceneStart", &DailyMissionsControll::_tryToFindDisplayOnSceneStart)
        .Field("_openButton", &DailyMissionsControll::_openButton)
        .Field("_openButtonMarker", &DailyMissionsControll::_openButtonMarker)
        .Custom([](DailyMissionsControll& c, const Engine::Json& j) {
            // _data is either a path to an asset or an inline object, and both hold
            // _missionsGroups. Without the key, or with a missing asset, the groups stay as they
            // were. This step only reads definitions; the missions are drawn in Initialize.
            auto data = j.find("_data");
            if (data == j.end()) return;
            // The groups inline or in their own asset.
            if (data->is_string()) {
                auto text = Engine::Assets::LoadJson(data->get<std::string>());
                if (!text) {
                    Engine::Log::Error("Missions groups {} are missing", data->get<std::string>());
                    return;
                }
                c._data.ReadGroups(text->value("_missionsGroups", Engine::Json::array()));
            } else if (data->is_object()) {
                c._data.ReadGroups(data->value("_missionsGroups", Engine::Json::array()));
            }
        });
}

ENGINE_TYPE(DailyMissionsControll, "DailyMissionsControll", Engine::Component, ISystem);

/*
 * Draws the missions of each group for its current period and keeps their progress, claims and
 * goals in Prefs. ReadGroups supplies the definitions; LoadAllMissionGroups then restores or
 * redraws each group and connects its unfinished missions to a timer or an event. Updates save the
 * progress and go out through OnMissionUpdated, while claims pay the wallet, recount the group's
 * progress and derive the goals from it. Only the period's start is stored, not the chosen
 * missions: the draw is repeated from that start, so it must give the same result each time.
 */
#include "meta/Missions/DailyMissionsData.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "framework/Economy/Currency/Wallet.h"

using namespace std::chrono;
using Engine::TimePoint;
using TQ::Gameplay::Currency::ResourceValue;

namespace {

int OffsetAt(TimePoint utc) { return Engine::Clock::Current().LocalOffsetSeconds(utc); }

// Local wall time as a plain time point, and back.
sys_time<microseconds> Wall(TimePoint utc) { return sys_time<microseconds>(utc.time_since_epoch() + seconds(OffsetAt(utc))); }
// The offset is the one in force at near, not at the wall time being converted. With an offset of
// +2 hours, local midnight becomes 22:00 UTC of the day before.
TimePoint FromWall(sys_time<microseconds> wall, TimePoint near) {
    return TimePoint(wall.time_since_epoch() - seconds(OffsetAt(near)));
}

// A string names a shared mission asset and anything else is built as an inline object. Failures
// are logged and give null, which ReadGroups leaves out of the pool.
MissionPtr ReadMission(const Engine::Json& entry) {
    if (entry.is_string()) {
        auto mission = Engine::Assets::Load<Mission>(entry.get<std::string>());
        if (!mission) Engine::Log::Error("Mission {} is missing", entry.get<std::string>());
        return mission;
    }
    auto object = Engine::Assets::Instantiate(entry);
    auto* typed = dynamic_cast<Mission*>(object.get());
    if (!typed) {
        Engine::Log::Error("Not a mission: {}", entry.dump());
        return nullptr;
    }
    // Ownership moves only after the cast has succeeded; until then the holder still frees an
    // object of the wrong type.
    object.release();
    return MissionPtr(typed);
}

}  // namespace

// ----- keys -----

std::string DailyMissionsData::StartKey(int group) { return Engine::Format::Apply("MGroup{0}-LGD", group); }
std::string DailyMissionsData::ProgressKey(int group, int mission) { return Engine::Format::Apply("G{0}-M{1}-Progress", group, mission); }
// These texts are the keys of saved games. Changing any character, the bracket at the end
// included, would leave earlier claims unread and make taken rewards claimable again.
std::string DailyMissionsData::TakenKey(int group, int mission) { return Engine::Format::Apply("G{0}-M{1}-Taken)", group, mission); }
std::string DailyMissionsData::GoalTakenKey(int group, int goal) { return Engine::Format::Apply("G{0}-G{1}-Taken)", group, goal); }

// ----- periods -----

int DailyMissionsData::MissionsGroup::GoalRequirements(int goal) const {
    return goal >= 0 && goal < GoalsAmount() ? _goalsRequiredPoints[size_t(goal)] : 0;
}

// Periods open at local midnight, so the day is found in wall time and only the result is turned
// back into UTC.
TimePoint DailyMissionsData::MissionsGroup::GetStartOfChoosenPeriod(PeriodType type, TimePoint now) {
    const auto wall = Wall(now);
    const sys_days today = floor<days>(wall);
    switch (type) {
    case PeriodType::Day: return FromWall(today, now);
    // c_encoding counts from Sunday as 0, so a Wednesday (3) goes back three days to Sunday, and a
    // Sunday stays where it is.
    case PeriodType::Week: return FromWall(today - days(weekday(today).c_encoding()), now);
    case PeriodType::Month: {
        const year_month_day ymd(today);
        return FromWall(sys_days(ymd.year() / ymd.month() / 1), now);
    }
    }
    return FromWall(today, now);
}

TimePoint DailyMissionsData::MissionsGroup::GetEndOfChoosenPeriod(PeriodType type, TimePoint start) {
    const sys_days first = floor<days>(Wall(start));
    switch (type) {
    case PeriodType::Day: return FromWall(first + days(1), start);
    case PeriodType::Week: return FromWall(first + days(8), start);
    case PeriodType::Month: {
        const year_month_day ymd(first);
        // Stepping from the first of the month keeps the date valid: 31 January plus a month would
        // be 31 February. December carries over into January of the next year.
        const year_month_day next = ymd.year() / ymd.month() / 1 + months(1);
        return FromWall(sys_days(next), start);
    }
    }
    return FromWall(first, start);
}

int DailyMissionsData::MissionsGroup::PeriodLengthInDays(TimePoint now) const {
    switch (_periodLength) {
    case PeriodType::Day: return 1;
    case PeriodType::Week: return 7;
    case PeriodType::Month: {
        const year_month_day ymd(floor<days>(Wall(now)));
        // The length is that of the local month containing now, so it varies from 28 to 31 and
        // follows leap years.
        return static_cast<int>(unsigned(year_month_day_last(ymd.year(), month_day_last(ymd.month())).day()));
    }
    }
    return 0;
}

// Turns the period's start into a repeatable seed: the minutes of local wall time since the first
// day of year 1, cut to 32 bits. Starts one day apart differ by 1440, and equal local midnights
// give equal seeds in any time zone.
std::int32_t DailyMissionsData::MissionsGroup::SeedOf(TimePoint start) {
    const auto epoch = sys_days(year(1) / January / 1);
    const long long minutesSince = duration_cast<minutes>(Wall(start) - epoch).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(minutesSince)));
}

seconds DailyMissionsData::MissionsGroup::TimeLeft() const {
    // Measured from the stored start against the present clock, so the value turns negative when
    // the period has run out and the groups have not been loaded again.
    return duration_cast<seconds>(GetEndOfChoosenPeriod(_periodLength, _periodStart) - Engine::Clock::UtcNow());
}

bool DailyMissionsData::MissionsGroup::NotTakenRewardsExists() const {
    // A reward waits if a goal is reached but not taken, or if a mission is passed but not taken;
    // either one is enough.
    for (GoalStatus status : _goals)
        if (status == GoalStatus::Achived) return true;
    for (const auto& data : _current)
        if (!data->RewardTaken() && data->Passed()) return true;
    return false;
}

// Draws without repetition, and the same start, pool and count give the same missions in the same
// order. Progress is saved by position in this order, so changing the pool, its order or the
// number of random calls would attach saved progress to other missions.
std::vector<MissionPtr> DailyMissionsData::MissionsGroup::GetMissionsForPeriod(TimePoint start) const {
    Engine::Random random(static_cast<std::uint32_t>(SeedOf(start)));
    std::vector<MissionPtr> chosen;
    for (int i = 0; i < _missionsCount; ++i) {
        std::vector<MissionPtr> candidates;
        for (const auto& mission : _missionsPool)
            if (mission && std::find(chosen.begin(), chosen.end(), mission) == chosen.end()) candidates.push_back(mission);
        // A pool smaller than the wanted count gives fewer missions, so callers go by the size of
        // the result.
        if (candidates.empty()) break;
        // Dropping one bit keeps the value within a non-negative int. With five candidates a value
        // of 7 picks index 7 % 5 = 2; the next round then chooses among the remaining four.
        const int next = static_cast<int>(random.NextU32() >> 1);
        chosen.push_back(candidates[size_t(next) % candidates.size()]);
    }
    return chosen;
}

// ----- loading -----

DailyMissionsData::~DailyMissionsData() {
    // The event sources may already be gone with the scene: only make the listeners inert.
    _missionsGroups.clear();
}

// Replaces the definitions only: the new groups have no current missions or goal states until
// LoadAllMissionGroups runs. Missing fields fall back to defaults, such as 100 points to close a
// group.
void DailyMissionsData::ReadGroups(const Engine::Json& list) {
    _missionsGroups.clear();
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        MissionsGroup group;
        group._groupName = entry.value("_groupName", std::string());
        group._periodLength = static_cast<PeriodType>(entry.value("_periodLength", 0));
        group._requiredRewardPointsToClose = entry.value("_requiredRewardPointsToClose", 100);
        if (auto it = entry.find("_goalsRequiredPoints"); it != entry.end() && it->is_array())
            group._goalsRequiredPoints = it->get<std::vector<int>>();
        group._missionsCount = entry.value("_missionsCount", 0);
        if (auto it = entry.find("_missionsPool"); it != entry.end() && it->is_array())
            for (const auto& m : *it)
                if (auto mission = ReadMission(m)) group._missionsPool.push_back(std::move(mission));
        _missionsGroups.push_back(std::move(group));
    }
}

// Takes the listeners off before the mission data is released, because they capture this object
// and a progress held elsewhere would go on reporting into a session that has ended.
void DailyMissionsData::DropCurrentSession() {
    for (auto& group : _missionsGroups) {
        for (auto& data : group._current) {
            data->Progress->OnProgressUpdated.Remove(data->_forward);
            if (auto* events = dynamic_cast<IEventDependentMissionProgress*>(data->Progress.get()))
                events->EventForSystemToListen().Remove(data->_eventListener);
            if (auto* counting = dynamic_cast<CountingMissionProgress*>(data->Progress.get())) counting->Detach();
        }
        group._current.clear();
    }
    _sortedByUpdatePeriodMissions.clear();
}

// The order matters: the old timers are stopped on the host that started them before the new host
// is stored, and the new host must be set before missions subscribe, since their timers start on
// it.
void DailyMissionsData::LoadAllMissionGroups(SystemHandler* systems, Engine::Component* host) {
    DropCurrentSession();
    if (auto* old = _host.Get())
        for (const auto& [period, id] : _updaters) old->StopSequence(id);
    // Forgetting the ids is needed as well: a period still listed here would count as running and
    // get no new timer.
    _updaters.clear();
    _host = Engine::WeakRef<Engine::Component>(host);
    for (int g = 0; g < static_cast<int>(_missionsGroups.size()); ++g) {
        LoadMissionsOfGroup(g, systems);
        // Goals need the group progress that loading the missions has just counted.
        RecomputeGoals(g);
    }
    Engine::Prefs::Save();
}

void DailyMissionsData::LoadMissionsOfGroup(int g, SystemHandler* systems) {
    MissionsGroup& group = _missionsGroups[size_t(g)];
    const TimePoint now = Engine::Clock::UtcNow();
    const std::string key = StartKey(g);
    std::optional<TimePoint> stored;
    if (Engine::Prefs::HasKey(key)) {
        stored = ParseMissionDate(Engine::Prefs::GetString(key));
        if (!stored) Engine::Log::Warning("Missions group {} start \"{}\" cannot be read; drawn anew", g, Engine::Prefs::GetString(key));
    }
    // A stored start is kept while its end lies ahead; the end itself already belongs to the next
    // period. A daily group begun on Monday at 00:00 is kept at 23:59 and redrawn on Tuesday at
    // 00:00. A missing or unreadable start also leads to a new draw.
    const bool generated = stored && now < MissionsGroup::GetEndOfChoosenPeriod(group._periodLength, *stored);
    TimePoint start;
    if (generated) {
        start = *stored;
    } else {
        start = MissionsGroup::GetStartOfChoosenPeriod(group._periodLength, now);
        // Keys go by position, not by mission, so the old period's entries must be wiped or the
        // new missions would inherit its progress and claims.
        for (int m = 0; m < group._missionsCount; ++m) {
            Engine::Prefs::DeleteKey(ProgressKey(g, m));
            Engine::Prefs::DeleteKey(TakenKey(g, m));
        }
        for (int k = 0; k < group.GoalsAmount(); ++k) Engine::Prefs::SetInt(GoalTakenKey(g, k), 0);
        // The start is saved so that the next load can rebuild the same draw from it.
        Engine::Prefs::SetString(key, MissionDateText(start));
    }
    group._periodStart = start;
    const auto drawn = group.GetMissionsForPeriod(start);
    std::vector<MissionDataPtr> current;
    for (int m = 0; m < static_cast<int>(drawn.size()); ++m) {
        const MissionPtr& mission = drawn[size_t(m)];
        auto progress = mission->DeserializeProgress(Engine::Prefs::GetString(ProgressKey(g, m)), systems);
        // Restored before the forwarding listener is added, so that nothing from the restoring is
        // reported as an update.
        progress->SetRewardTaken(Engine::Prefs::GetInt(TakenKey(g, m)) > 0);
        auto data = std::make_shared<MissionData>(mission, progress, g, m);
        // The listener sits in the progress that this data owns, so a strong pointer in it would
        // form a cycle and the data would never be freed.
        std::weak_ptr<MissionData> weak = data;
        data->_forward = progress->OnProgressUpdated.Add([this, weak](const Mission& which, MissionProgress& p, bool passed) {
            OnMissionUpdated.Invoke(which, p, passed);
            if (auto d = weak.lock()) d->_onUpdated.Invoke(passed);
        });
        current.push_back(data);
    }
    group._current = current;
    group._groupProgress = 0;
    // The taken rewards of a kept period count again.
    RecountGroupProgress(g);
    // Subscribing waits until the group holds its missions, because OnEventFromProgress finds the
    // sender by searching the groups.
    for (const auto& data : current) TrySubscribeMissionToAutoUpdates(data);
}

void DailyMissionsData::TrySubscribeMissionToAutoUpdates(const MissionDataPtr& data) {
    // Passed and claimed missions need no further updates, so they get no timer or event listener.
    if (data->Progress->RewardTaken() || data->Passed()) return;
    const Mission& mission = *data->Mission;
    switch (mission.UProgressType()) {
    case Mission::UpdateProgressType::OnInicialization: {
        bool save = false, passed = false;
        // Such a mission is updated once per load and connected to nothing afterwards.
        data->Progress->Update(mission, save, passed, {});
        if (save) SaveMissionProgress(*data);
        break;
    }
    case Mission::UpdateProgressType::Periodically: {
        // Zero or negative lengths become one second. ClaimMissionReward clamps in the same way,
        // and has to, in order to find the same list.
        const int period = std::max(1, mission.UpdatePeriodLength());
        auto& list = _sortedByUpdatePeriodMissions[period];
        list.push_back(data);
        // Missions with equal periods share one timer: two with 5 seconds and one with 60 need two
        // timers. The first mission of a period starts it, and without a host none is started.
        if (list.size() == 1 && !_updaters.count(period))
            if (auto* host = _host.Get()) _updaters[period] = host->StartSequence(Updater(period));
        break;
    }
    case Mission::UpdateProgressType::ByEvent: {
        auto* events = dynamic_cast<IEventDependentMissionProgress*>(data->Progress.get());
        if (!events) {
            Engine::Log::Warning(Engine::Format::Apply(
                "Mission \"{0}\" not inherited from IEventDependentMission, but its update type marked as ByEvent. We cant handle such situation :(",
                mission.KindName()));
            break;
        }
        data->_eventListener = events->EventForSystemToListen().Add(
            [this](MissionProgress& sender, const MissionParams& params) { OnEventFromProgress(sender, params); });
        break;
    }
    }
}

// The event carries only the progress, so its mission is found by comparing addresses over all
// groups. The shared pointer in found keeps the data alive even if a listener reloads the groups
// during the update.
void DailyMissionsData::OnEventFromProgress(MissionProgress& sender, const MissionParams& params) {
    MissionDataPtr found;
    for (const auto& group : _missionsGroups)
        for (const auto& data : group._current)
            if (data->Mission->UProgressType() == Mission::UpdateProgressType::ByEvent && data->Progress.get() == &sender) found = data;
    if (!found) {
        Engine::Log::Warning("Unrecognized progress detected!");
        return;
    }
    bool save = false;
    found->Progress->UpdateAndNotify(*found->Mission, save, params);
    if (save) SaveMissionProgress(*found);
}

Engine::Sequence DailyMissionsData::Updater(int period) {
    for (;;) {
        // The wait comes first, so the first update falls one full period after the load. The loop
        // has no end of its own; LoadAllMissionGroups stops it through its id.
        co_await Engine::WaitSeconds(period);
        // A copy: a claim made by a listener removes from the list.
        const auto list = _sortedByUpdatePeriodMissions[period];
        for (const auto& data : list) {
            // A passed mission stays in the list until it is claimed, but its progress is no
            // longer updated.
            if (data->Passed()) continue;
            bool save = false;
            data->Progress->UpdateAndNotify(*data->Mission, save, {});
            if (save) SaveMissionProgress(*data);
        }
    }
}

void DailyMissionsData::SaveMissionProgress(const MissionData& data) {
    const std::string text = data.Mission->SerializeProgress(data.Progress.get());
    // An empty text leaves the previously saved progress in place instead of overwriting it.
    if (!text.empty()) Engine::Prefs::SetString(ProgressKey(data.GroupDependency, data.MissionIndexInGroup), text);
    Engine::Log::Message("Mission progress saved");
}

// ----- claims and goals -----

ResourceValue DailyMissionsData::ClaimMissionReward(int g, int m, std::string& missionName) {
    // Checks only that the mission exists. The caller must make sure that it is passed and not yet
    // taken, as DailyMissionsControll::Claim does, because a second call would pay again.
    const MissionDataPtr data = GetMissionData(g, m);
    if (!data) {
        missionName.clear();
        return {};
    }
    // Marked as taken, in Prefs and in memory, before the wallet is paid, so whatever reacts to
    // the payment already sees the claim as done.
    Engine::Prefs::SetInt(TakenKey(g, m), 1);
    data->Progress->SetRewardTaken(true);
    if (data->Mission->UProgressType() == Mission::UpdateProgressType::Periodically) {
        auto& list = _sortedByUpdatePeriodMissions[std::max(1, data->Mission->UpdatePeriodLength())];
        // Removes the mission from its timer's work. Updater walks a copy, so this may happen in
        // the middle of its pass.
        list.erase(std::remove(list.begin(), list.end(), data), list.end());
    }
    const ResourceValue& reward = data->Mission->Reward();
    if (auto* wallet = TQ::Gameplay::Currency::Wallet::Instance()) wallet->Add(reward.GetResourceType(), reward.Value());
    // The goals are derived from the group's progress, so the recount has to come first.
    RecountGroupProgress(g);
    RecomputeGoals(g);
    Engine::Prefs::Save();
    missionName = data->Mission->Name();
    return reward;
}

void DailyMissionsData::RecountGroupProgress(int g) {
    MissionsGroup& group = _missionsGroups[size_t(g)];
    const auto drawn = static_cast<long long>(group._current.size());
    long long taken = 0;
    for (const auto& data : group._current)
        if (data->RewardTaken()) ++taken;
    // Rounded up, so t of n taken reaches the goals at t / n of the way; all taken close the group.
    const long long required = std::max(0, group._requiredRewardPointsToClose);
    // With 100 points required and three missions drawn, one taken gives (100 + 2) / 3 = 34, two
    // give 67 and three give 100. An empty group gives 0 and avoids the division, and the 64-bit
    // product keeps large point values from overflowing.
    group._groupProgress = drawn > 0 ? static_cast<int>((required * taken + drawn - 1) / drawn) : 0;
}

int DailyMissionsData::MissionsGroup::GoalThreshold(int goal) const {
    const long long count = GoalsAmount();
    // This also covers a group without goals, where the division below would be by zero.
    if (goal < 0 || goal >= count) return 0;
    // The smallest progress p with (goal + 1) / count <= p / required.
    const long long need = static_cast<long long>(std::max(0, _requiredRewardPointsToClose)) * (goal + 1);
    // Goals are spaced evenly by their number; the values in _goalsRequiredPoints are not used
    // here. For 100 points and three goals the thresholds are 34, 67 and 100.
    return static_cast<int>((need + count - 1) / count);
}

// Rebuilds all goal states from the group's progress and the saved claims, so it can be called
// after either changes.
void DailyMissionsData::RecomputeGoals(int g) {
    MissionsGroup& group = _missionsGroups[size_t(g)];
    const int count = group.GoalsAmount();
    group._goals.assign(size_t(count), GoalStatus::NotAchived);
    const float reached = group._requiredRewardPointsToClose > 0
                              ? static_cast<float>(group._groupProgress) / static_cast<float>(group._requiredRewardPointsToClose)
                              : 0.0f;
    for (int k = 0; k < count; ++k) {
        // Goal fractions rise, so the first one out of reach ends the loop. At 67 of 100 points
        // with three goals, 1/3 and 2/3 are reached and 3/3 is not. When no points are required,
        // reached is 0 and no goal counts.
        if (static_cast<float>(k + 1) / static_cast<float>(count) > reached) break;
        group._goals[size_t(k)] = Engine::Prefs::GetInt(GoalTakenKey(g, k)) > 0 ? GoalStatus::Taken : GoalStatus::Achived;
    }
}

void DailyMissionsData::ClaimMissionGroupGoalReward(int g, int goal) {
    if (g < 0 || g >= static_cast<int>(_missionsGroups.size())) return;
    auto& goals = _missionsGroups[size_t(g)]._goals;
    // Takes the chosen goal together with the reached ones before it. With states Taken, Achived,
    // Achived and goal 2, the last two become Taken; a negative goal changes nothing.
    for (int k = 0; k <= goal && k < static_cast<int>(goals.size()); ++k) {
        if (goals[size_t(k)] != GoalStatus::Achived) continue;
        goals[size_t(k)] = GoalStatus::Taken;
        Engine::Prefs::SetInt(GoalTakenKey(g, k), 1);
        Engine::Log::Message(Engine::Format::Apply("Reward of goal num {0} - taken", k));
    }
}

// Returns null if either index is out of range, including the -1 that stands for no active group.
MissionDataPtr DailyMissionsData::GetMissionData(int g, int m) const {
    if (g < 0 || g >= static_cast<int>(_missionsGroups.size())) return nullptr;
    const auto& current = _missionsGroups[size_t(g)]._current;
    return m >= 0 && m < static_cast<int>(current.size()) ? current[size_t(m)] : nullptr;
}

std::vector<MissionDataPtr> DailyMissionsData::GetAllMissionsData(int g) const {
    if (g < 0 || g >= static_cast<int>(_missionsGroups.size())) return {};
    // Handed out as a copy, so callers can claim or reload while they walk it; the entries
    // themselves are shared with the group.
    return _missionsGroups[size_t(g)]._current;
}

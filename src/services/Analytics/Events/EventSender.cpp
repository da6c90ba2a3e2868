/*
 * Turns returning days, watched ads and play time into numbered events and stored marks. Where an
 * event has a counter, ReportEvent raises and stores it first, then decides whether the new number
 * earns an event, which SendEvent passes to the senders in turn. The day events depend on the last
 * start date, so they must run before DayEventHelper moves it to today.
 */
#include "services/Analytics/Events/EventSender.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/Analytics/Events/DayEventHelper.h"

namespace TQ::SDK {

namespace {

std::string Numbered(const char* prefix, int n, const char* suffix = "") { return fmt::format("{}{}{}", prefix, n, suffix); }

bool Important(int day) { return std::find(ImportantDays.begin(), ImportantDays.end(), day) != ImportantDays.end(); }

}  // namespace

void VostrandEventSender::SendAnalyticEvent(const std::string& eventName, const EventParams& parametrs) {
    AnalyticsManager::CustomEvent(eventName, parametrs, false);
}

void DebugEventSender::SendAnalyticEvent(const std::string&, const EventParams& parametrs) {
    for (const auto& [key, value] : parametrs.items()) {
        // Strings are taken raw because dump() would add quotes, and null is shown as empty text.
        std::string text = value.is_null() ? "" : value.is_string() ? value.get<std::string>() : value.dump();
        Engine::Log::Message("{} : {}", key, text);
    }
}

EventSender::EventSender()
    : _analyticEventSenders{std::make_unique<VostrandEventSender>(), std::make_unique<BeaconEventSender>(),
                            std::make_unique<DebugEventSender>()} {}

void EventSender::SendEvent(const std::string& eventName, int param) { SendEvent(eventName, EventParams{{"count", param}}); }

void EventSender::SendEvent(const std::string& eventName, const EventParams& parametrs) {
    for (auto& sender : _analyticEventSenders) sender->SendAnalyticEvent(eventName, parametrs);
}

void RetentionEvent::ReportEvent() {
    // Called before the new-day check on purpose: it stores the install date on the very first
    // start, when IsNewDay is false and the method returns.
    int days = DayEventHelper::DaysScineInstall();
    if (!DayEventHelper::IsNewDay()) return;
    if (Important(days)) SendEvent(Numbered("RR", days), days);
}

void DaySpendEvent::ReportEvent() {
    if (!DayEventHelper::IsNewDay()) return;
    // The default of 1 stands for the first day, which returns above. The next day with a start
    // stores 2 and sends "Day_spend2".
    int count = Engine::PlatformStore::GetInt(CountKey, 1) + 1;
    Engine::PlatformStore::SetInt(CountKey, count);
    if (Important(count)) SendEvent(Numbered("Day_spend", count), count);
}

void DayRowEvent::ReportEvent() {
    if (!DayEventHelper::IsNewDay()) return;
    // The day that breaks the row is stored as 0 and sends nothing; the day after it then counts
    // as 1.
    if (DayEventHelper::DaysScinceLastStartup() >= 2) {
        Engine::PlatformStore::SetInt(CountKey, 0);
        return;
    }
    int row = Engine::PlatformStore::GetInt(CountKey, 0) + 1;
    Engine::PlatformStore::SetInt(CountKey, row);
    // The row goes on growing in the store past the limit, but without events.
    if (row <= MaxReportedRow) SendEvent(Numbered("Day_row", row), row);
}

void IntersitialEvent::ReportEvent() {
    // The stored count is read on the first report; after that the member carries it.
    if (_count <= 0) _count = Engine::PlatformStore::GetInt(CountKey, 0);
    ++_count;
    Engine::PlatformStore::SetInt(CountKey, _count);
    SendEvent("Interstitial_Video", _count);
    // The two checks overlap: on the install day, count 2 gives "IT2d0", count 5 gives "IT5" and
    // count 10 gives both.
    if (_count % 2 == 0 && _count <= 10 && DayEventHelper::IsInstallDate()) SendEvent(Numbered("IT", _count, "d0"), _count);
    if (_count % 5 == 0 && _count <= 50) SendEvent(Numbered("IT", _count), _count);
}

void RewardedEvent::ReportEvent() {
    if (_count <= 0) _count = Engine::PlatformStore::GetInt(CountKey, 0);
    ++_count;
    Engine::PlatformStore::SetInt(CountKey, _count);
    Engine::Log::Message("RewardedEvent: {}", _count);
    SendEvent("Rewarded_Video", _count);
    if (_count % 2 != 0 || _count > 20) return;
    SendEvent(Numbered("RV", _count), _count);
    if (DayEventHelper::IsInstallDate()) SendEvent(Numbered("RV", _count, "d0"), _count);
}

void TimeSpendEvent::Load() {
    if (_loaded) return;
    // Set before parsing, so unreadable text is warned about once and then treated as an empty
    // list.
    _loaded = true;
    _spendedTimeData.clear();
    auto text = Engine::PlatformStore::GetString(ListKey);
    if (text.empty()) return;
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_array()) {
        Engine::Log::Warning("Unreadable {} in the platform store; starting empty", ListKey);
        return;
    }
    for (const auto& v : parsed)
        if (v.is_number_integer()) _spendedTimeData.push_back(v.get<int>());
}

const std::vector<int>& TimeSpendEvent::SpendedTimeData() {
    Load();
    return _spendedTimeData;
}

void TimeSpendEvent::ReportEvent() {
    Load();
    double minutes = Engine::PlatformStore::GetFloat(TimeEventHelper::AllTimeKey, 1) / 60.0;
    bool changed = false;
    for (int mark : _timeStamps) {
        // Stopping here relies on _timeStamps being in ascending order. A total of 330 seconds is
        // 5.5 minutes, which reaches marks 1 and 5 and stops at 10.
        if (mark > minutes) break;
        if (std::find(_spendedTimeData.begin(), _spendedTimeData.end(), mark) != _spendedTimeData.end()) continue;
        _spendedTimeData.push_back(mark);
        changed = true;
    }
    if (changed) Engine::PlatformStore::SetString(ListKey, nlohmann::json(_spendedTimeData).dump());
}

}  // namespace TQ::SDK

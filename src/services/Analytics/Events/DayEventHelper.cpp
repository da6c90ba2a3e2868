/*
 * Works out the calendar facts behind the day events and keeps the running total of play time,
 * both in the platform store. LogTime lets the day events compare against the previous start and
 * only then moves that date to today. Play time is added up by a repeating sequence that measures
 * real time, so late wake-ups are counted in full.
 */
#include "services/Analytics/Events/DayEventHelper.h"

#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/sequences/Sequence.h"
#include "engine/time/Time.h"
#include "services/Analytics/Events/EventSender.h"

namespace TQ::SDK {

namespace {

using Days = std::chrono::duration<long long, std::ratio<86400>>;

// Gives nothing for a missing key and also for text that does not parse, so InstallDay replaces an
// unreadable date with now.
std::optional<Engine::TimePoint> Stored(const char* key) {
    if (!Engine::PlatformStore::HasKey(key)) return std::nullopt;
    return Engine::ParseIso8601(Engine::PlatformStore::GetString(key));
}

struct LocalDate {
    int year, month, day;
    bool operator==(const LocalDate&) const = default;
};

LocalDate DateOf(Engine::TimePoint t) {
    auto local = Engine::Clock::ToLocal(t, Engine::Clock::Current().LocalOffsetSeconds(t));
    return {local.year, local.month, local.day};
}

// Whole days from `from` to now, rounded down (negative when `from` lies ahead).
int WholeDaysSince(Engine::TimePoint from) {
    // floor matters for dates ahead of now: 36 hours ago gives 1, and 12 hours ahead gives -1
    // where a plain cast would give 0.
    return static_cast<int>(std::floor(std::chrono::duration<double>(Engine::Clock::UtcNow() - from).count() / 86400.0));
}

// Shifts to local time, cuts to the day and shifts back. With an offset of +3 hours, 22:00 UTC is
// 01:00 local, so the result is 21:00 UTC.
Engine::TimePoint LocalMidnight(Engine::TimePoint t) {
    auto offset = std::chrono::seconds(Engine::Clock::Current().LocalOffsetSeconds(t));
    auto local = t + offset;
    return std::chrono::floor<Days>(local) - offset;
}

}  // namespace

Engine::TimePoint DayEventHelper::InstallDay() {
    if (auto stored = Stored(InstallDateKey)) return *stored;
    auto now = Engine::Clock::UtcNow();
    Engine::PlatformStore::SetString(InstallDateKey, Engine::ToIso8601(now));
    return now;
}

Engine::TimePoint DayEventHelper::LastStartupDay() {
    if (auto stored = Stored(LastStartupDateKey)) return *stored;
    return Engine::Clock::UtcNow();
}

void DayEventHelper::LastStartupDay(Engine::TimePoint day) { Engine::PlatformStore::SetString(LastStartupDateKey, Engine::ToIso8601(day)); }

int DayEventHelper::DaysScineInstall() { return WholeDaysSince(InstallDay()); }

int DayEventHelper::DaysScinceLastStartup() { return WholeDaysSince(LastStartupDay()); }

bool DayEventHelper::IsInstallDate() { return DateOf(InstallDay()) == DateOf(Engine::Clock::UtcNow()); }

bool DayEventHelper::IsNewDay() { return !(DateOf(LastStartupDay()) == DateOf(Engine::Clock::UtcNow())); }

void DayEventHelper::LogTime() {
    RetentionEvent().ReportEvent();
    DaySpendEvent().ReportEvent();
    DayRowEvent().ReportEvent();
    // Must follow the reports, which would otherwise see no new day. Midnight makes the gap count
    // calendar days: after a start on Monday at 23:00, Wednesday at 08:00 is 56 hours on and gives
    // 2; the exact moment would give 1.
    LastStartupDay(LocalMidnight(Engine::Clock::UtcNow()));
    DayReportDone = true;
}

void TimeEventHelper::LogPlayTime() {
    // Static, so the marks it has loaded are kept between calls.
    static TimeSpendEvent timeSpend;
    double delta = Engine::Time::RealtimeSinceStartup() - SessionTimeSpend;
    SessionTimeSpend += delta;
    // A missing total is read as 1 second, the same default that TimeSpendEvent uses.
    Engine::PlatformStore::SetFloat(AllTimeKey, Engine::PlatformStore::GetFloat(AllTimeKey, 1) + static_cast<float>(delta));
    timeSpend.ReportEvent();
}

namespace {

Engine::Sequence LogPlayTimeForever() {
    co_await Engine::WaitFrames(2);
    for (;;) {
        TimeEventHelper::LogPlayTime();
        co_await Engine::WaitRealSeconds(TimeEventHelper::LogPeriodSeconds);
        co_await Engine::NextFrame();
    }
}

}  // namespace

void TimeEventHelper::Start() {
    // Keeps the object alive across scene loads, so that the sequence goes on counting.
    runtime().DontDestroyOnLoad(gameObject());
    StartSequence(LogPlayTimeForever());
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::DayEventHelper, "TQ.SDK.DayEventHelper", Engine::Component);
ENGINE_TYPE(TQ::SDK::TimeEventHelper, "TQ.SDK.TimeEventHelper", Engine::Component);

#pragma once
// The day events of one start of the game (retention, days played, days in a row), reported
// once by the start-up scene's loader before the game scene loads. Dates come from the
// injectable clock and are kept in the platform store; a new day is another local date.
#include "engine/core/Clock.h"
#include "engine/scene/Component.h"

namespace TQ::SDK {

class DayEventHelper : public Engine::Component {
public:
    static constexpr const char* InstallDateKey = "INSTALL_DATE";
    static constexpr const char* LastStartupDateKey = "LAST_STARTUP_DATE";

    bool DayReportDone = false;

    void LogTime();

    // The install moment, stored as now on the first read.
    static Engine::TimePoint InstallDay();
    // The last start's local midnight; now when none was stored (not written).
    static Engine::TimePoint LastStartupDay();
    static void LastStartupDay(Engine::TimePoint day);
    static int DaysScineInstall();
    static int DaysScinceLastStartup();
    // Today is the install's local calendar date.
    static bool IsInstallDate();
    // The last start was on another local calendar date than today.
    static bool IsNewDay();

    static void Reflect(Engine::TypeBuilder<DayEventHelper>&) {}
};

// Total play time: two frames after it starts, then every 60 s (plus a frame), adds the real
// time since the last log to "ALL_TIME_SPEND" and hands over to the play-time marks.
class TimeEventHelper : public Engine::Component {
public:
    static constexpr const char* AllTimeKey = "ALL_TIME_SPEND";
    static constexpr double LogPeriodSeconds = 60;

    static inline double SessionTimeSpend = 0;

    // delta = real time since start - SessionTimeSpend, added to both.
    static void LogPlayTime();

    void Start() override;

    static void Reflect(Engine::TypeBuilder<TimeEventHelper>&) {}
};

}  // namespace TQ::SDK

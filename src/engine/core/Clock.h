#pragma once
// Wall time. Nothing in the game reads the system clock directly: it asks Clock,
// which tests replace with a ManualClock.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

struct LocalDateTime {
    TimePoint utc;
    int offsetSeconds = 0;  // local minus UTC
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual TimePoint UtcNow() const = 0;
    virtual int LocalOffsetSeconds(TimePoint at) const = 0;
};

class SystemClock : public IClock {
public:
    TimePoint UtcNow() const override;
    int LocalOffsetSeconds(TimePoint at) const override;  // localtime_r
};

class ManualClock : public IClock {
public:
    explicit ManualClock(TimePoint start = TimePoint{}, int offsetSeconds = 0) : _now(start), _offset(offsetSeconds) {}
    TimePoint UtcNow() const override { return _now; }
    int LocalOffsetSeconds(TimePoint) const override { return _offset; }
    void Set(TimePoint now) { _now = now; }
    void Advance(std::chrono::microseconds by) { _now += by; }
    void AdvanceSeconds(double s) { _now += std::chrono::microseconds(static_cast<long long>(s * 1e6)); }
    void SetOffset(int seconds) { _offset = seconds; }

private:
    TimePoint _now;
    int _offset;
};

class Clock {
public:
    static const IClock& Current();
    static void Set(std::shared_ptr<IClock> clock);  // null restores the system clock
    static TimePoint UtcNow() { return Current().UtcNow(); }
    static LocalDateTime LocalNow();
    static LocalDateTime ToLocal(TimePoint utc, int offsetSeconds);
};

// ISO 8601: "2026-12-27T14:30:00.000000Z", or with "+02:00" when an offset is given.
std::string ToIso8601(TimePoint t, std::optional<int> offsetSeconds = std::nullopt);
// Accepts a date, "T" time with optional fraction, and "Z" or "+hh:mm"; nullopt when malformed.
std::optional<TimePoint> ParseIso8601(std::string_view text);

}  // namespace Engine

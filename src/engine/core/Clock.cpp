/*
 * Supplies the current time through a replaceable clock, splits instants into calendar fields and
 * converts them to and from ISO 8601 text. Callers reach the clock through one shared slot that
 * starts with the system clock. ToIso8601 reuses ToLocal for its fields, while ParseIso8601 works
 * the other way and subtracts the offset to get back to UTC.
 */
#include "engine/core/Clock.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>

namespace Engine {
namespace {
// The static is created on first use, so the slot is filled even for code that runs during static
// initialization. Set swaps null for a new SystemClock, which keeps the dereference in Current
// valid.
std::shared_ptr<IClock>& Slot() {
    static std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

TimePoint SystemClock::UtcNow() const {
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

int SystemClock::LocalOffsetSeconds(TimePoint at) const {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is the offset in force at that instant, daylight saving included, so it can differ
    // between two values of `at`.
    return static_cast<int>(local.tm_gmtoff);
}

const IClock& Clock::Current() { return *Slot(); }

void Clock::Set(std::shared_ptr<IClock> clock) { Slot() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

LocalDateTime Clock::ToLocal(TimePoint utc, int offsetSeconds) {
    using namespace std::chrono;
    LocalDateTime out;
    out.utc = utc;
    out.offsetSeconds = offsetSeconds;
    auto local = utc + seconds(offsetSeconds);
    // floor rounds down even before 1970: one second before the epoch falls on the previous day at
    // 23:59:59, where truncation would give day 0 and a negative time.
    auto days = floor<std::chrono::days>(local);
    year_month_day ymd{days};
    hh_mm_ss hms{floor<seconds>(local - days)};
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.hour = static_cast<int>(hms.hours().count());
    out.minute = static_cast<int>(hms.minutes().count());
    out.second = static_cast<int>(hms.seconds().count());
    out.dayOfWeek = static_cast<int>(weekday{days}.c_encoding());
    return out;
}

LocalDateTime Clock::LocalNow() {
    // One reading serves both calls, so the offset belongs to the very instant being converted.
    TimePoint now = UtcNow();
    return ToLocal(now, Current().LocalOffsetSeconds(now));
}

std::string ToIso8601(TimePoint t, std::optional<int> offsetSeconds) {
    LocalDateTime l = Clock::ToLocal(t, offsetSeconds.value_or(0));
    // The remainder of a negative count is negative, so it is shifted into 0..999999: -1 becomes
    // 999999, matching the second that ToLocal rounded down to.
    long long micros = (t.time_since_epoch().count() % 1000000 + 1000000) % 1000000;
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}", l.year, l.month, l.day, l.hour, l.minute,
                                  l.second, micros);
    // No offset gives "Z", while an explicit offset of 0 gives "+00:00".
    if (!offsetSeconds || *offsetSeconds == 0) return out + (offsetSeconds ? "+00:00" : "Z");
    int o = *offsetSeconds;
    char sign = o < 0 ? '-' : '+';
    o = o < 0 ? -o : o;
    // The sign is split off first so that both parts format as positive numbers: -19800 gives
    // "-05:30".
    return out + fmt::format("{}{:02}:{:02}", sign, o / 3600, (o / 60) % 60);
}

// Reads left to right with i as the cursor; num and expect move it only when they match. A bare
// date means midnight, and a time without a zone is taken as UTC.
std::optional<TimePoint> ParseIso8601(std::string_view s) {
    using namespace std::chrono;
    size_t i = 0;
    auto num = [&](int digits, int& out) {
        if (i + digits > s.size()) return false;
        out = 0;
        for (int k = 0; k < digits; ++k) {
            char c = s[i + k];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            out = out * 10 + (c - '0');
        }
        i += digits;
        return true;
    };
    auto expect = [&](char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int y, mo, d, h = 0, mi = 0, se = 0;
    if (!num(4, y) || !expect('-') || !num(2, mo) || !expect('-') || !num(2, d)) return std::nullopt;
    long long micros = 0;
    int offset = 0;
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
        ++i;
        if (!num(2, h) || !expect(':') || !num(2, mi)) return std::nullopt;
        if (expect(':') && !num(2, se)) return std::nullopt;
        if (expect('.') || expect(',')) {
            // Scale is the worth of the next digit in microseconds: ".5" gives 500000. After six
            // digits it reaches 0, so further digits are consumed but dropped.
            long long scale = 100000;
            size_t start = i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                if (scale > 0) micros += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
            if (i == start) return std::nullopt;
        }
        if (expect('Z')) {
        } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            int sign = s[i] == '-' ? -1 : 1;
            ++i;
            int oh, om = 0;
            if (!num(2, oh)) return std::nullopt;
            // The colon and the minutes are both optional, so "+02", "+0200" and "+02:00" mean the
            // same.
            expect(':');
            if (i < s.size()) {
                if (!num(2, om)) return std::nullopt;
            }
            offset = sign * (oh * 3600 + om * 60);
        }
    }
    // Leftover characters make the whole text malformed.
    if (i != s.size()) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects dates such as 30 February. Second 60 is let through for leap seconds and rolls
    // into the next minute in the sum below.
    if (!ymd.ok() || h > 23 || mi > 59 || se > 60) return std::nullopt;
    // Subtracting the offset turns local time into UTC: 14:30 at +02:00 becomes 12:30.
    auto tp = sys_days{ymd} + hours{h} + minutes{mi} + seconds{se} + microseconds{micros} - seconds{offset};
    return time_point_cast<microseconds>(tp);
}

}  // namespace Engine

/*
 * Turns the device's local clock into the text dates and countdowns the daily offers use. A date
 * written by one call can be saved and later compared as plain text with a fresh one.
 */
#include "meta/Offers/DailyDate.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Clock.h"

namespace TQ::Offers {

std::string TodayLocalDate() {
    const Engine::LocalDateTime now = Engine::Clock::LocalNow();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
    return text;
}

// The digit checks come first so that stoi cannot throw; the calendar check then turns away dates
// like 2026-02-30.
std::optional<std::string> ParseLocalDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(5, 2)), d = std::stoi(text.substr(8, 2));
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))};
    if (!date.ok()) return std::nullopt;
    return text;
}

int MinutesToLocalMidnight() {
    const Engine::LocalDateTime now = Engine::Clock::LocalNow();
    const int passed = now.hour * 60 + now.minute;
    return 1440 - passed;
}

// Rounds down: at 18:30:00 19800 seconds remain, which gives 5.
int HoursToLocalMidnight() {
    const Engine::LocalDateTime now = Engine::Clock::LocalNow();
    return (86400 - (now.hour * 3600 + now.minute * 60 + now.second)) / 3600;
}

}  // namespace TQ::Offers

#pragma once
// The calendar dates of the daily offers: today's local date as ISO 8601 ("2026-12-28"),
// read back strictly; anything else counts as missing.
#include <optional>
#include <string>

namespace TQ::Offers {

std::string TodayLocalDate();
// The date's "YYYY-MM-DD" when `text` is exactly a valid calendar date.
std::optional<std::string> ParseLocalDate(const std::string& text);
// Whole hours from now to the next local midnight (0 to 24).
int HoursToLocalMidnight();
// Minutes from now to the next local midnight (1 to 1440).
int MinutesToLocalMidnight();

}  // namespace TQ::Offers

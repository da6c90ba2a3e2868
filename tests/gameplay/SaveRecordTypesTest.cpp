// Stored records whose values have the wrong types: each subject keeps its state and logs an
// error that names the record's key (and the field), instead of dropping the record silently.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Controllers/PlayerSaveSubject.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "world/Planet/PlanetSaveSubject.h"

using TQ::Gameplay::SaveLoad::SaveData;
using Engine::Json;
using Engine::SaveValue;

namespace {

// One bad record and the error it must cause. The load is stored as a function, not as a result,
// because it has to run inside the test, after the log capture is in place.
struct RecordCase {
    const char* name;
    // Loads the bad value into a fresh subject; false when the subject did not keep its state.
    std::function<bool()> load;
    std::vector<std::string> logged;  // fragments of one error line
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages; without it the struct would appear as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

bool PlayerRecord(SaveValue value) {
    TQ::Gameplay::Controllers::PlayerSaveSubject subject;
    subject.Load(SaveData("Player", std::move(value), 0));
    return subject.Data() == nullptr;  // nothing taken: the country is chosen again
}

// Loads a good record first, so there is a state to lose. A count of 2 afterwards rules out both
// an overwrite by the bad record and a reset to zero.
bool Statistics(Json counts) {
    TQ::Gameplay::GlobalEventStatistics statistics;
    statistics.Load(SaveData("GlobalEventStatistics", SaveValue::Record(Json{{"nuke", 2}}), 0));
    statistics.Load(SaveData("GlobalEventStatistics", SaveValue::Record(std::move(counts)), 0));
    return statistics.NukeUses() == 2;  // the earlier counts stay
}

// The bad records passed in also carry a valid "CountryKey" of "BB". If fields were taken one by
// one, the country would change before the bad field was met, so finding "AA" afterwards shows
// that the record is taken whole or not at all.
bool RegionRecord(Json record) {
    TQ::Gameplay::Planet::CountrySaveData region;
    region.RegionKey = "AA-1";
    region.CountryKey = "AA";
    region.Load(SaveData("AA-1", SaveValue::Record(std::move(record)), 0));
    return region.CountryKey == "AA" && region.Buildings.empty() && !region.Explored;  // nothing half taken
}

// A stamp that is no time: the cooldown starts now, as in a new game.
bool NukeStamp(SaveValue value) {
    // A manual clock stands still, so the stamp set during Load can be compared for equality with
    // a later reading; a running clock would differ between the two.
    auto clock = std::make_shared<Engine::ManualClock>(*Engine::ParseIso8601("2030-01-01T10:00:00Z"));
    Engine::Clock::Set(clock);
    TQ::Gameplay::Controllers::NukeController nuke;
    nuke.Load(SaveData("NukeTimestamp", std::move(value), 0));
    bool now = nuke.Timestamp() == clock->UtcNow();
    // The clock is shared by the whole process. It is cleared before returning so that the fixed
    // time does not stay installed for later tests.
    Engine::Clock::Set(nullptr);
    return now;
}

// The list must exist and be empty. With ["AA-1", 3] even the valid key ahead of the number is not
// kept.
bool RegionList(SaveValue value) {
    TQ::Gameplay::Planet::PlanetSaveSubject planet;
    planet.Load(SaveData("Planet", std::move(value), 0));
    return planet.Countries() && planet.Countries()->empty();
}

class SaveRecordTypesTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(SaveRecordTypesTest, KeepsTheStateAndLogsTheKey) {
    Engine::LogOutput::SetConsole(false);
    Engine::LogCapture log;
    // An EXPECT rather than an ASSERT: the test goes on after a failure, so the console output is
    // switched back on and the log is still examined.
    EXPECT_TRUE(GetParam().load());
    Engine::LogOutput::SetConsole(true);
    bool found = false;
    // The fragments must all stand in one line at error level. Pieces spread over several lines,
    // or a matching warning, do not count. Splitting the text into fragments leaves the words
    // between them free to change.
    for (const auto& line : log.Lines()) {
        if (line.level != Engine::LogLevel::Error) continue;
        bool all = true;
        for (const auto& fragment : GetParam().logged) all = all && line.text.find(fragment) != std::string::npos;
        found = found || all;
    }
    std::string lines;
    for (const auto& line : log.Lines()) lines += line.text + "\n";
    EXPECT_TRUE(found) << "no error with every fragment in:\n" << lines;
}

// The last argument turns the case name into the test name, so names must be unique and made of
// letters and digits. The out-of-range count is 1LL << 40, or 1099511627776, far above the
// 2147483647 a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRecordTypesTest,
    ::testing::Values(
        RecordCase{"PlayerCountryKeyIsANumber", [] { return PlayerRecord(SaveValue::Record(Json{{"CountryKey", 7}})); },
                   {"Save record Player: \"CountryKey\" holds a number, not a text"}},
        RecordCase{"PlayerRecordIsAText", [] { return PlayerRecord(SaveValue::String("DEU")); }, {"Save record Player holds a string value"}},
        RecordCase{"PlayerRecordIsAList", [] { return PlayerRecord(SaveValue::Record(Json::array({"DEU"}))); },
                   {"Save record Player is an array, not a player record"}},
        RecordCase{"EventCountIsAText", [] { return Statistics(Json{{"nuke", "x"}}); },
                   {"Save record GlobalEventStatistics", "\"nuke\" holds a string"}},
        RecordCase{"EventCountsAreAList", [] { return Statistics(Json::array({1, 2})); },
                   {"Save record GlobalEventStatistics is an array"}},
        RecordCase{"EventCountOutOfRange", [] { return Statistics(Json{{"nuke", 1LL << 40}}); },
                   {"Save record GlobalEventStatistics", "\"nuke\" holds the out-of-range 1099511627776"}},
        RecordCase{"RegionExploredIsAText",
                   [] { return RegionRecord(Json{{"CountryKey", "BB"}, {"Explored", "yes"}}); },
                   {"Save record AA-1 could not be read", "\"Explored\" holds a string"}},
        RecordCase{"RegionBuildingsAreAText",
                   [] { return RegionRecord(Json{{"CountryKey", "BB"}, {"Buildings", "none"}}); },
                   {"Save record AA-1", "\"Buildings\" holds a string, not a list"}},
        RecordCase{"RegionBuildingLevelIsAText",
                   [] {
                       // The wrong type sits two levels down, in a field of an object inside the
                       // list. The text "2" is not converted to a number, and the building list
                       // stays empty.
                       return RegionRecord(Json{{"CountryKey", "BB"}, {"Buildings", Json::array({Json{{"Key", "TOWN_HALL"}, {"Level", "2"}}})}});
                   },
                   {"Save record AA-1", "\"Level\" holds a string"}},
        RecordCase{"RegionArmyIsANumber",
                   [] { return RegionRecord(Json{{"CountryKey", "BB"}, {"Armies", Json::array({3})}}); },
                   {"Save record AA-1", "an army is a number"}},
        RecordCase{"RegionRecordIsANumber", [] {
                       // RegionRecord wraps its argument as a JSON record, so a plain int value
                       // cannot go through it. This case builds its own region and leaves the
                       // country key empty, which is what must remain.
                       TQ::Gameplay::Planet::CountrySaveData region;
                       region.RegionKey = "AA-1";
                       region.Load(SaveData("AA-1", SaveValue::Int(4), 0));
                       return region.CountryKey.empty();
                   },
                   {"Save record AA-1 holds an int value"}},
        RecordCase{"RegionListHoldsANumber", [] { return RegionList(SaveValue::Record(Json::array({"AA-1", 3}))); },
                   {"Save record Planet lists a number"}},
        RecordCase{"RegionListIsAText", [] { return RegionList(SaveValue::String("junk")); },
                   {"Save record Planet is not a list of region keys"}},
        RecordCase{"NukeStampIsAText", [] { return NukeStamp(SaveValue::String("10:00")); },
                   {"Save record NukeTimestamp holds a string value, not a time"}}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

}  // namespace

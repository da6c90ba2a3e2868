// Day, ad and play-time counter events over one data directory, the clock set by hand. Each
// "launch" forgets the platform store in memory and reads it back from the file.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/Analytics/Events/DayEventHelper.h"
#include "services/Analytics/Events/EventSender.h"
#include "support/TempDir.h"

using namespace TQ::SDK;
using namespace std::chrono_literals;

namespace {

// 2027-01-05 10:00 UTC.
Engine::TimePoint At(int year, int month, int day, int hour) {
    // Zero padding matters: January must become "01", since the parser is given ISO 8601 text.
    auto text = fmt::format("{:04}-{:02}-{:02}T{:02}:00:00Z", year, month, day, hour);
    return *Engine::ParseIso8601(text);
}

// Time moves only when a test sets the clock, so day changes are exact. Launch() plays one start
// of the game and Report() one counter event; both return just the names that step added to the
// file.
class RetentionEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataDirectory::Set(dir.Path());
        Engine::LogOutput::SetConsole(false);
        // The clock is global to the process; TearDown passes null to take it out again, so later
        // tests do not keep reading this one.
        Engine::Clock::Set(clock);
        backend.SetCollection(true);
    }
    void TearDown() override {
        Engine::Clock::Set(nullptr);
        Engine::LogOutput::SetConsole(true);
    }

    // One start of the game at `when`: the store read back from disk, the day report run.
    std::vector<std::string> Launch(Engine::TimePoint when) {
        clock->Set(when);
        // Values that were set but never written to disk are lost here, so a counter that forgets
        // to save shows up at the next launch.
        Engine::PlatformStore::Reload();
        // Remembers how many names exist so the return can cut them off: with 3 before and 5
        // after, the last 2 belong to this launch.
        size_t before = Names().size();
        DayEventHelper helper;
        helper.LogTime();
        EXPECT_TRUE(helper.DayReportDone);
        auto names = Names();
        return {names.begin() + static_cast<long>(before), names.end()};
    }
    std::vector<nlohmann::json> Lines() {
        backend.Flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(backend.FilePath());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& l : Lines()) out.push_back(l["name"]);
        return out;
    }
    // Works for any counter with a ReportEvent() method, and cuts the result the same way as
    // Launch().
    template <class Counter>
    std::vector<std::string> Report(Counter& counter) {
        size_t before = Names().size();
        counter.ReportEvent();
        auto names = Names();
        return {names.begin() + static_cast<long>(before), names.end()};
    }

    TestSupport::TempDir dir{"orb-retention"};
    Engine::LogCapture log;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::AnalyticsBackend backend{dir.Path()};
    EventMeterComp eventMeter{backend};
    AttributorComp attributor{backend};
    AnalyticsManager manager{backend, &eventMeter, &attributor};
};

using Sent = std::vector<std::string>;

}  // namespace

TEST_F(RetentionEventsTest, TheNextDayCountsOnceAndTheFirstStartSendsNothing) {
    EXPECT_EQ(Launch(At(2027, 1, 5, 10)), Sent{});
    EXPECT_EQ(Launch(At(2027, 1, 5, 22)), Sent{});
    // 26 h after the install, the last start on the install day.
    EXPECT_EQ(Launch(At(2027, 1, 6, 12)), (Sent{"RR1", "Day_spend2", "Day_row1"}));
    EXPECT_EQ(Launch(At(2027, 1, 6, 20)), Sent{});
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The three counts differ because Day_spend includes the install day, giving 2, while RR and
    // Day_row start from the day after it, giving 1.
    EXPECT_EQ(lines[0]["parameters"]["count"], 1);
    EXPECT_EQ(lines[1]["parameters"]["count"], 2);
    EXPECT_EQ(lines[2]["parameters"]["count"], 1);
}

TEST_F(RetentionEventsTest, AGapOfThreeDaysStartsTheRowOverButStillCountsTheDay) {
    Launch(At(2027, 1, 5, 10));
    Launch(At(2027, 1, 6, 10));
    EXPECT_EQ(Engine::PlatformStore::GetInt(DayRowEvent::CountKey), 1);
    auto sent = Launch(At(2027, 1, 9, 10));
    // Day 4 after the install has no retention event; the third day played has one.
    EXPECT_EQ(sent, Sent{"Day_spend3"});
    // The default of -1 tells a stored 0 from a missing key: the gap must write 0, not remove the
    // counter.
    EXPECT_EQ(Engine::PlatformStore::GetInt(DayRowEvent::CountKey, -1), 0);
    EXPECT_EQ(Engine::PlatformStore::GetInt(DaySpendEvent::CountKey), 3);
}

TEST_F(RetentionEventsTest, TheEleventhDayInARowSendsNothingForTheRow) {
    Launch(At(2027, 1, 1, 9));
    // The install day counts as 0 in the row, so launches on the 2nd to the 11th bring it to 10
    // and the one on the 12th to 11. The counter goes on growing where the events have stopped.
    for (int day = 2; day <= 11; ++day) Launch(At(2027, 1, day, 9));
    EXPECT_EQ(Engine::PlatformStore::GetInt(DayRowEvent::CountKey), 10);
    auto sent = Launch(At(2027, 1, 12, 9));
    EXPECT_EQ(Engine::PlatformStore::GetInt(DayRowEvent::CountKey), 11);
    EXPECT_EQ(sent, Sent{}) << "day 11 after the install and the 12th day played have no event either";
    // A start late in the evening and one early the next morning are two days in a row.
    sent = Launch(At(2027, 1, 13, 23));
    EXPECT_EQ(Engine::PlatformStore::GetInt(DayRowEvent::CountKey), 12);
    // Only 2 h separate 23:00 and 01:00, yet the row grows from 12 to 13, because calendar dates
    // are compared and not elapsed hours.
    Launch(At(2027, 1, 14, 1));
    EXPECT_EQ(Engine::PlatformStore::GetInt(DayRowEvent::CountKey), 13);
}

TEST_F(RetentionEventsTest, TheSameDayNumberOfTheNextMonthIsANewDay) {
    Launch(At(2027, 1, 5, 10));
    // Both starts fall on a 5th, so comparing the day of the month alone would take them for one
    // day. The 31 days between them also put the row back to 0.
    auto sent = Launch(At(2027, 2, 5, 10));
    EXPECT_EQ(sent, Sent{"Day_spend2"});
    EXPECT_EQ(Engine::PlatformStore::GetInt(DaySpendEvent::CountKey), 2);
    EXPECT_EQ(Engine::PlatformStore::GetInt(DayRowEvent::CountKey, -1), 0);
}

TEST_F(RetentionEventsTest, TheLocalDateDecidesTheDay) {
    // UTC+3: 22:00 UTC on the 5th is already the 6th in local time.
    clock->SetOffset(3 * 3600);
    Launch(At(2027, 1, 5, 10));
    // 10:00 UTC is 13:00 local on the 5th, and 22:00 UTC is 01:00 on the 6th, so the day counters
    // move. RR1 is absent: only 12 h have passed since the install.
    EXPECT_EQ(Launch(At(2027, 1, 5, 22)), (Sent{"Day_spend2", "Day_row1"}));
    EXPECT_EQ(Launch(At(2027, 1, 5, 23)), Sent{});
}

TEST_F(RetentionEventsTest, InterstitialMilestonesAndTheInstallDayVariant) {
    clock->Set(At(2027, 1, 5, 10));
    // Records the install date directly, as no Launch() runs here; the d0 names depend on it.
    DayEventHelper::InstallDay();
    IntersitialEvent inter;
    // Brings the count to 3 unchecked, so the next report is the 4th and the first one compared.
    for (int i = 0; i < 3; ++i) Report(inter);
    EXPECT_EQ(Report(inter), (Sent{"Interstitial_Video", "IT4d0"}));
    EXPECT_EQ(Report(inter), (Sent{"Interstitial_Video", "IT5"}));
    clock->Set(At(2027, 1, 6, 10));
    EXPECT_EQ(Report(inter), Sent{"Interstitial_Video"}) << "the 6th on the day after the install";
    // A new counter object reads the stored count.
    IntersitialEvent later;
    // Reports 7 to 9. Had the new object started from zero, the next would be the 4th and not
    // reach IT10.
    for (int i = 0; i < 3; ++i) Report(later);
    EXPECT_EQ(Report(later), (Sent{"Interstitial_Video", "IT10"}));
    EXPECT_EQ(Engine::PlatformStore::GetInt(IntersitialEvent::CountKey), 10);
    EXPECT_EQ(Lines().back()["parameters"]["count"], 10);
}

TEST_F(RetentionEventsTest, RewardedMilestonesStopAboveTwenty) {
    clock->Set(At(2027, 1, 5, 10));
    DayEventHelper::InstallDay();
    RewardedEvent rewarded;
    EXPECT_EQ(Report(rewarded), Sent{"Rewarded_Video"});
    EXPECT_EQ(Report(rewarded), (Sent{"Rewarded_Video", "RV2", "RV2d0"}));
    // Two days after the install, so no d0 name can join the milestones that follow.
    clock->Set(At(2027, 1, 7, 10));
    // Runs 17 times, for reports 3 to 19, which makes the next one the 20th.
    for (int i = 3; i < 20; ++i) Report(rewarded);
    EXPECT_EQ(Report(rewarded), (Sent{"Rewarded_Video", "RV20"}));
    Report(rewarded);
    EXPECT_EQ(Report(rewarded), Sent{"Rewarded_Video"}) << "the 22nd";
    EXPECT_TRUE(log.Contains("RewardedEvent: 22"));
}

TEST_F(RetentionEventsTest, TheCountersSurviveASaveReset) {
    Launch(At(2027, 1, 5, 10));
    Launch(At(2027, 1, 6, 10));
    IntersitialEvent inter;
    Report(inter);
    RewardedEvent rewarded;
    Report(rewarded);
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Save();
    // Reads the store back from disk, so the checks below cover what was saved and not just what
    // was in memory.
    Engine::PlatformStore::Reload();
    EXPECT_EQ(Engine::PlatformStore::GetInt(DaySpendEvent::CountKey), 2);
    EXPECT_EQ(Engine::PlatformStore::GetInt(DayRowEvent::CountKey), 1);
    EXPECT_TRUE(Engine::PlatformStore::HasKey(DayEventHelper::InstallDateKey));
    IntersitialEvent again;
    EXPECT_EQ(Report(again), Sent{"Interstitial_Video"});
    // A count of 2 shows the new object went on from the single report made before the reset.
    EXPECT_EQ(Lines().back()["parameters"]["count"], 2);
    EXPECT_EQ(Launch(At(2027, 1, 6, 18)), Sent{}) << "the reset did not forget the last start";
}

TEST_F(RetentionEventsTest, TheDebugSenderLogsEachParameter) {
    DebugEventSender debug;
    debug.SendAnalyticEvent("any", EventParams{{"count", 3}, {"name", "x"}, {"none", nullptr}});
    EXPECT_TRUE(log.Contains("count : 3"));
    EXPECT_TRUE(log.Contains("name : x"));
    // A null parameter still gets its own log entry, with nothing after the colon.
    EXPECT_TRUE(log.Contains("none : "));
}

TEST_F(RetentionEventsTest, PlayTimeMarksAreKeptOnceReached) {
    TimeSpendEvent marks;
    // The total is in seconds: 30 is under the first mark of one minute. Marks are worked out when
    // ReportEvent() runs, not when the total changes.
    Engine::PlatformStore::SetFloat(TimeEventHelper::AllTimeKey, 30);
    Report(marks);
    EXPECT_TRUE(marks.SpendedTimeData().empty());
    Engine::PlatformStore::SetFloat(TimeEventHelper::AllTimeKey, 6 * 60);
    EXPECT_EQ(Report(marks), Sent{}) << "the marks send no event";
    // 6 * 60 s is 6 minutes, which passes the marks at 1 and 5 but not the one at 10.
    EXPECT_EQ(marks.SpendedTimeData(), (std::vector<int>{1, 5}));
    Engine::PlatformStore::SetFloat(TimeEventHelper::AllTimeKey, 45 * 60);
    Report(marks);
    Engine::PlatformStore::Reload();
    TimeSpendEvent reloaded;
    // 45 minutes adds 10, 20 and 40 to the earlier marks without repeating them, and a new object
    // reads all five back from the reloaded store.
    EXPECT_EQ(reloaded.SpendedTimeData(), (std::vector<int>{1, 5, 10, 20, 40}));
}

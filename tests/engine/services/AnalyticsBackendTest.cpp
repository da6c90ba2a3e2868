// Analytics lines: held until the player's answer, written in batches, rotated, private.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/services/AnalyticsBackend.h"
#include "support/TempDir.h"

using Engine::AnalyticsBackend;

namespace {

// Checks when analytics lines reach disk and in what order. Each test points a backend at a
// temporary directory, drives it through SetCollection, Record and Update, then reads back
// analytics/events.jsonl. Lines parses one JSON document per line, so a half-written line throws
// and fails the test, while a file that cannot be opened gives an empty list.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST(AnalyticsBackendTest, EventsWaitForTheAnswerThenAreWrittenOrDropped) {
    TestSupport::TempDir yes("orb-analytics-yes"), no("orb-analytics-no");
    {
        AnalyticsBackend backend(yes.Path());
        // The final true asks for immediate sending, yet nothing may be written before the player
        // has answered. With 510 events and room for 500, e0 to e9 are pushed out and e10 becomes
        // the first line.
        for (int i = 0; i < 510; ++i) backend.Record("EventMeter", "event", "e" + std::to_string(i), {{"i", i}}, true);
        EXPECT_FALSE(std::filesystem::exists(backend.FilePath()));
        EXPECT_EQ(backend.Buffered(), AnalyticsBackend::MaxHeld);
        backend.SetCollection(true);
        auto lines = Lines(backend.FilePath());
        ASSERT_EQ(lines.size(), 500u);
        EXPECT_EQ(lines.front()["name"], "e10");  // the oldest went first
        EXPECT_EQ(lines.front()["service"], "EventMeter");
        EXPECT_EQ(lines.front()["kind"], "event");
        EXPECT_EQ(lines.front()["parameters"]["i"], 10);
        EXPECT_TRUE(lines.front().contains("time"));
        struct stat st {};
        ASSERT_EQ(::stat(backend.FilePath().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    {
        AnalyticsBackend backend(no.Path());
        // One event comes before the refusal and one after it, so both the held queue and later
        // records must be dropped, even when immediate sending is asked for.
        backend.Record("Beacon", "event", "early", {});
        backend.SetCollection(false);
        backend.Record("Beacon", "event", "late", {}, true);
        backend.Flush();
        EXPECT_EQ(backend.Buffered(), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(no.Path() / "analytics" / "events.jsonl"));
}

TEST(AnalyticsBackendTest, BufferedLinesGoEveryTenSecondsAndAtTheEnd) {
    TestSupport::TempDir dir("orb-analytics-flush");
    const auto file = dir.Path() / "analytics" / "events.jsonl";
    {
        AnalyticsBackend backend(dir.Path());
        backend.SetCollection(true);
        backend.Update(0);
        backend.Record("EventMeter", "event", "a", {});
        backend.Update(9.9);
        EXPECT_EQ(Lines(file).size(), 0u);
        backend.Update(10.0);
        EXPECT_EQ(Lines(file).size(), 1u);
        backend.Record("EventMeter", "event", "b", {});
        backend.Record("EventMeter", "event", "c", {}, true);  // sends what waited too
        EXPECT_EQ(Lines(file).size(), 3u);
        // Left in the buffer on purpose: the end of this block destroys the backend, which must
        // write it and bring three lines to four.
        backend.Record("EventMeter", "event", "d", {});
    }
    EXPECT_EQ(Lines(file).size(), 4u);  // written when the back-end goes (quit)
}

TEST(AnalyticsBackendTest, RotationKeepsThreeOldFiles) {
    TestSupport::TempDir dir("orb-analytics-rotate");
    AnalyticsBackend backend(dir.Path());
    backend.SetCollection(true);
    const std::string big(100 * 1024, 'x');
    // Each line is slightly over 100 KiB, about 6 MB altogether, and is sent at once so that
    // rotation can happen between records.
    for (int i = 0; i < 60; ++i) backend.Record("EventMeter", "event", "big", {{"pad", big}, {"n", i}}, true);
    const auto folder = dir.Path() / "analytics";
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_LE(std::filesystem::file_size(e.path()), AnalyticsBackend::RotateBytes) << e.path();
    }
    EXPECT_EQ(files, 4);
    EXPECT_TRUE(std::filesystem::exists(folder / "events.jsonl.3"));
    // The newest lines are in the current file, the next older in .1.
    EXPECT_EQ(Lines(folder / "events.jsonl").back()["parameters"]["n"], 59);
    EXPECT_LT(Lines(folder / "events.jsonl.1").back()["parameters"]["n"], Lines(folder / "events.jsonl").front()["parameters"]["n"]);
}

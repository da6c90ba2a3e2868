// The gameplay log on the test planet, with English tables of its own (written beside links
// to the gameplay fixtures, so that no other test sees them): Aland (AA, colour
// E63333) is "Aland Republic", Bland (BB, 33CC33) "Bland Kingdom"; region "AA 1" is in the
// region table, "AA 2" only in the country table, "CC 1" in neither.
#include <gtest/gtest.h>

#include <fstream>

#include "GameplayFixture.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RichText.h"
#include "gameplay/Controllers/Log/GameplayLogSystem.h"
#include "gameplay/Controllers/Log/LogData.h"
#include "gameplay/Services/ScreensServices.h"

namespace GameplayTest {
namespace {

// Stands in for the on-screen log: each ShowLog call adds one entry to both vectors, so a text and
// its show time share an index as long as neither is cleared alone.
class RecordingLogPanel : public Engine::Component, public TQ::Gameplay::Services::IGameplayLogPanel {
public:
    void ShowLog(const std::string& text, float showTime) override {
        lines.push_back(text);
        times.push_back(showTime);
    }
    std::vector<std::string> lines;
    std::vector<float> times;
};

// The expected form of a country name in a line: the localized name wrapped in a rich-text tag
// with the country's colour as RRGGBB.
const std::string Aland = "<color=#E63333>Aland Republic</color>";
const std::string Bland = "<color=#33CC33>Bland Kingdom</color>";

class GameplayLog : public GameplayFixture {
protected:
    // The order matters. The folder must be complete before it becomes the asset root, the root
    // must be set before SetLocale reads the tables below it, and the hook must be stored before
    // Build(), which leaves panel and logs filled in for the tests.
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto root = _root.Path();
        // The asset root moves to the temporary folder below, so every fixture entry is linked
        // into it; otherwise the templates that Build() needs could not be found there.
        for (const auto& entry : std::filesystem::directory_iterator(FixtureRoot()))
            std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
        std::filesystem::create_directories(root / "Localization" / "en");
        // The stream is a temporary, destroyed at the end of the statement, so each table is
        // flushed and closed before SetLocale opens it.
        auto write = [&](const char* table, const char* json) { std::ofstream(root / "Localization" / "en" / table) << json; };
        write("Text Localization.json", R"({"[LogConquer]": "$a took a region from $d"})");
        write("Country Localization.json", R"({"[Aland]": "Aland Republic", "[Bland]": "Bland Kingdom", "[AA 2]": "Second Aland"})");
        write("Region Localization.json", R"({"[AA 1]": "Northern Aland"})");
        Engine::Assets::SetRoot(root);
        // Drops assets cached under the earlier root, so that lookups go to the new folder.
        Engine::Assets::ClearCache();
        ASSERT_TRUE(Engine::Localization::SetLocale("en"));
        withScreen = true;
        beforeInit = [this] {
            panel = runtime->CreateObject("LogPanel", runtime->Find("UI", true))->AddComponent<RecordingLogPanel>();
            logs = Add<GameplayLogSystem>();
            auto data = std::make_shared<LogData>();
            // Only "conquer" names a key of the text table; "both" and "inspected" hold their
            // literal text. The repeated "conquer" row sets up a duplicate code: if the later row
            // won, each conquest line in these tests would differ.
            data->SetLogs({{"conquer", "[LogConquer]"},
                           {"both", "$c met $a; $c won"},
                           {"inspected", "$r of $c explored"},
                           {"conquer", "never used: the first entry of a code wins"}});
            logs->SetLogData(data);
        };
        Build();
    }
    void TearDown() override {
        // The locale is global state, so it is reset here; otherwise these tables would stay
        // active for whichever test runs next in the process.
        Engine::Localization::Reset();
        GameplayFixture::TearDown();
    }

    // Raises the code on the log and lets its look-ups finish.
    std::vector<std::string> Log(const std::string& code, Base::EventArgs args) {
        // Only the texts are cleared. The times keep adding up over several calls in one test, so
        // a check of the times fits a test that logs once.
        panel->lines.clear();
        logs->EventTriggered(code, args);
        // Ten steps of 0.25 s give 2.5 s, more than the line needs; a single step is not enough,
        // because the template and the names are looked up one after the other.
        for (int i = 0; i < 10; ++i) runtime->Step(0.25);
        return panel->lines;
    }

    // Holds the linked fixtures and the written tables for the length of one test.
    TestSupport::TempDir _root{"orb-gameplay-log"};
    RecordingLogPanel* panel = nullptr;
    GameplayLogSystem* logs = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(GameplayLog, TheAttackerAndTheDefenderFillTheirPlaceholdersInTheirColours) {
    EXPECT_EQ(Log("conquer", Base::MakeEventArgs(Country("AA"), Country("BB"))), Lines{Aland + " took a region from " + Bland});
    EXPECT_EQ(panel->times, std::vector<float>{3.0f});
}

TEST_F(GameplayLog, ATemplateTheTextTableLacksIsUsedAsWrittenAndEveryPlaceholderIsFilled) {
    // A placeholder letter is not tied to one argument position. With both $c and $a in the
    // template, AA goes to $c and BB to $a, whereas in "conquer" AA goes to $a. The repeated $c is
    // filled both times.
    EXPECT_EQ(Log("both", Base::MakeEventArgs(Country("AA"), Country("BB"))), Lines{Aland + " met " + Bland + "; " + Aland + " won"});
}

TEST_F(GameplayLog, RegionsComeFromTheRegionTableThenTheCountryTableElseTheirKey) {
    // The region key AA-1 is looked up as "[AA 1]", with a space for the dash. The three checks
    // walk the fallback in order: region table, country table, then the bracketed key itself.
    EXPECT_EQ(Log("inspected", Base::MakeEventArgs(Country("AA"), Region("AA-1"))), Lines{"Northern Aland of " + Aland + " explored"});
    EXPECT_EQ(Log("inspected", Base::MakeEventArgs(Country("AA"), Region("AA-2"))), Lines{"Second Aland of " + Aland + " explored"});
    EXPECT_EQ(Log("inspected", Base::MakeEventArgs(Country("CC"), Region("CC-1"))),
              Lines{"[CC 1] of <color=#334DE6>Cland</color> explored"});
}

TEST_F(GameplayLog, ACountryNameTheTableLacksShowsAsTypedAndNeverAsMarkup) {
    // The typed name contains markup and is in no table. Its opening bracket must come out
    // escaped, or the label would read it as a colour tag nested in the country's own.
    countryHandler->ChangeCountryName("AA", "<color=red>X");
    auto lines = Log("conquer", Base::MakeEventArgs(Country("AA"), Country("BB")));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "<color=#E63333>&lt;color=red&gt;X</color> took a region from " + Bland);
    // What the label shows: the typed text itself.
    EXPECT_EQ(Engine::RichText::Plain(lines[0]), "<color=red>X took a region from Bland Kingdom");
}

TEST_F(GameplayLog, ACodeWithoutATemplateShowsNothingAndArgumentsWithoutAPlaceholderAreDropped) {
    EXPECT_TRUE(Log("player_fight", Base::MakeEventArgs(Country("AA"))).empty());
    // Null arguments are allowed: the line still appears, with its placeholders left as they are.
    EXPECT_EQ(Log("inspected", nullptr), Lines{"$r of $c explored"});
    EXPECT_EQ(Log("conquer", Base::MakeEventArgs(Country("AA"), Country("BB"), Country("CC"))), Lines{Aland + " took a region from " + Bland});
}

TEST_F(GameplayLog, TheLineWaitsForItsLookUps) {
    panel->lines.clear();
    logs->EventTriggered("conquer", Base::MakeEventArgs(Country("AA"), Country("BB")));
    // EventTriggered only starts the work; nothing reaches the panel within the call itself.
    EXPECT_TRUE(panel->lines.empty());
    runtime->Step(0.25);
    EXPECT_TRUE(panel->lines.empty());  // the template's look-up is done, the names' not yet
    for (int i = 0; i < 10; ++i) runtime->Step(0.25);
    EXPECT_EQ(panel->lines, Lines{Aland + " took a region from " + Bland});
}

}  // namespace
}  // namespace GameplayTest

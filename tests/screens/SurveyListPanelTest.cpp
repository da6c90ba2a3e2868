// The region list from its shipped template: pages and their buttons in both modes, search
// and sorts with folded case, row taps, and the name look-up of a row.
#include <fmt/format.h>

#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "screens/Survey/SurveyListPanel.h"
#include "screens/Survey/SurveyListPanelElement.h"

using namespace ScreensTest;
using TQ::Gameplay::Services::InspectionData;
using TQ::UI::InspectionListPanel;

namespace {

// The path prefix of the panel's parts. The object in the scene is called InspectionListPanel
// although its template is SurveyListPanel. The trailing slash has to be cut off to address the
// panel itself.
const std::string Root = "UI/InspectionListPanel/";

// Loads the region list and records each selection as "country/region". The list is read back
// through ShownKeys, so the tests check what the visible rows stand for, after paging, search and
// sort have all been applied.
class RegionList : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        panel = Load<InspectionListPanel>("UI/Panels/SurveyListPanel");
        ASSERT_NE(panel, nullptr);
        panel->Initialize();
        panel->OnElementSelected() += [this](const std::string& country, const std::string& region) {
            selected.push_back(country + "/" + region);
        };
    }
    // Entries "R0".."Rn-1" (keys "K0".., country "C"), strength = index.
    static std::vector<InspectionData> Entries(int n) {
        std::vector<InspectionData> out;
        for (int i = 0; i < n; ++i) {
            InspectionData d;
            d.RegionName = fmt::format("R{}", i);
            d.RegionKey = fmt::format("K{}", i);
            d.CountryKey = "C";
            // Strength rises with the index, and the list first sorts by ascending strength, so
            // these entries appear in the order they were built.
            d.Strength = i;
            out.push_back(d);
        }
        return out;
    }
    static InspectionData Entry(const std::string& name, int strength, const std::string& key) {
        InspectionData d;
        d.RegionName = name;
        d.RegionKey = key;
        d.CountryKey = "C";
        d.Strength = strength;
        return d;
    }
    // Switches mode through the real button, after a frame for the freshly shown panel. A failed
    // assertion leaves only this helper, not the calling test.
    void PlayerMode() {
        Frames(1);
        ASSERT_TRUE(driver->Click(Root + "Modes/Player"));
    }
    void InspectionMode() {
        Frames(1);
        ASSERT_TRUE(driver->Click(Root + "Modes/Inspection"));
    }
    bool NextShown() const { return driver->Active(Root + "Footer/Next"); }
    bool PreviousShown() const { return driver->Active(Root + "Footer/Previous"); }
    // The region keys of the shown rows, in row order.
    std::vector<std::string> ShownKeys() const {
        std::vector<std::string> keys;
        // A row's Id is its index into CurrentInspectionData. Only rows active in the hierarchy
        // count, so the result is empty while the whole list is hidden.
        for (auto* row : panel->Elements())
            if (row->gameObject()->ActiveInHierarchy()) keys.push_back(panel->CurrentInspectionData()[row->Id()].RegionKey);
        return keys;
    }
    void Type(const std::string& text) {
        // Sets the text on the field directly instead of sending key presses; the panel has to
        // react to the field's change.
        auto* field = runtime->Find(Root + "Tools/Search", true)->GetComponent<Engine::InputField>();
        field->SetText(text);
    }

    InspectionListPanel* panel = nullptr;
    std::vector<std::string> selected;
};

}  // namespace

TEST_F(RegionList, PagesFollowTheEntryCountAndThePageButtonsTheirPosition) {
    panel->Show();
    PlayerMode();
    struct Case {
        int entries;
        int pages;
    };
    // Player mode holds seven entries a page: 14 fill two pages exactly, 15 need a third, and an
    // empty list still has one.
    for (const Case c : {Case{14, 2}, Case{15, 3}, Case{0, 1}, Case{7, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.entries);
        panel->UpdateData(Entries(c.entries));
        EXPECT_EQ(panel->Pages(), c.pages);
        EXPECT_EQ(panel->CurrentPage(), 0);
        EXPECT_FALSE(PreviousShown());
        EXPECT_EQ(NextShown(), c.pages > 1);
    }

    panel->UpdateData(Entries(15));
    // On index 1 of 3 both neighbours exist, and the buttons carry their numbers counted from one.
    // The rows then hold entries 7 to 13.
    panel->NextPage();
    EXPECT_TRUE(NextShown());
    EXPECT_TRUE(PreviousShown());
    EXPECT_EQ(driver->Text(Root + "Footer/Next/Page"), "3");
    EXPECT_EQ(driver->Text(Root + "Footer/Previous/Page"), "1");
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"K7", "K8", "K9", "K10", "K11", "K12", "K13"}));
    // The last page holds one entry and wraps forward to the first.
    ASSERT_TRUE(driver->Click(Root + "Footer/Next"));
    EXPECT_EQ(panel->CurrentPage(), 2);
    EXPECT_FALSE(NextShown());
    EXPECT_EQ(driver->Text(Root + "Footer/Previous/Page"), "2");
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"K14"}));
    // NextPage still wraps on the last page although its button is hidden there. Back on the first
    // page, the hidden previous button reads "3".
    panel->NextPage();
    EXPECT_EQ(panel->CurrentPage(), 0);
    EXPECT_EQ(driver->Text(Root + "Footer/Previous/Page"), "3");
    panel->PreviousPage();
    EXPECT_EQ(panel->CurrentPage(), 2);
}

TEST_F(RegionList, ARowTapSelectsItsEntryOfThePageAndClosesTheList) {
    panel->Show();
    PlayerMode();
    auto entries = Entries(15);
    // Reversed strengths: the strength sort reverses the supplied order.
    for (auto& e : entries) e.Strength = 100 - e.Strength;
    // K14 now has the lowest strength, 100 - 14 = 86, and leads the list. Position 9, counted from
    // zero, therefore holds K(14 - 9) = K5, which tells the sorted order apart from the supplied
    // one, where it would be K9.
    panel->UpdateData(entries);
    panel->NextPage();
    Frames(1);
    ASSERT_TRUE(driver->Click(Root + "Rows/Row2"));
    // Sorted: K14, K13, ...; page 2 row 2 is entry 9 of that order.
    EXPECT_EQ(selected, (std::vector<std::string>{"C/K5"}));
    // The prefix without its slash is the panel itself, which the tap must have closed.
    EXPECT_FALSE(driver->Active(Root.substr(0, Root.size() - 1)));
}

// Inspection mode gives up the last row, so a page holds six entries and thirteen need 6 + 6 + 1,
// three pages. If paging still counted seven, one entry of each full page would vanish behind the
// hidden row.
TEST_F(RegionList, InspectionModePagesSkipTheHiddenLastRow) {
    panel->Show();
    InspectionMode();
    EXPECT_TRUE(driver->Active(Root + "Footer/InspectRandom"));
    panel->UpdateData(Entries(13));
    EXPECT_EQ(panel->PageSize(), 6);
    ASSERT_EQ(panel->Pages(), 3);
    std::vector<std::string> seen;
    for (int page = 0; page < panel->Pages(); ++page) {
        EXPECT_FALSE(panel->Elements().back()->gameObject()->ActiveSelf());
        for (const auto& key : ShownKeys()) seen.push_back(key);
        panel->NextPage();
    }
    // Compares everything seen across the pages with the full list, which catches skipped,
    // repeated and reordered entries alike.
    std::vector<std::string> all;
    for (const auto& e : Entries(13)) all.push_back(e.RegionKey);
    EXPECT_EQ(seen, all);

    // Back to player mode: seven a page, the last row in use again.
    PlayerMode();
    EXPECT_FALSE(driver->Active(Root + "Footer/InspectRandom"));
    // The mode change alone has to page the same data again: thirteen entries at seven a page make
    // two pages, the first one full.
    EXPECT_EQ(panel->Pages(), 2);
    EXPECT_EQ(ShownKeys().size(), 7u);
}

// Until a mode button is pressed the panel is not in player mode and uses six rows, so seven
// entries already need a second page.
TEST_F(RegionList, BeforeAnyModePressTheLastRowStaysHidden) {
    panel->Show();
    panel->UpdateData(Entries(7));
    EXPECT_FALSE(panel->IsPlayerMode());
    EXPECT_FALSE(panel->Elements().back()->gameObject()->ActiveSelf());
    EXPECT_EQ(ShownKeys().size(), 6u);
    EXPECT_EQ(panel->Pages(), 2);
}

TEST_F(RegionList, SearchFoldsCaseByUnicodeRulesAndResetsToTheFirstPage) {
    struct Case {
        const char* name;
        const char* text;
        bool match;
    };
    // The text may match in part and in either case, across scripts, and "ß" folds to "ss".
    // Accents are not folded away, so "ile" does not find "Île". An empty text matches everything.
    for (const Case c : {Case{"Île-de-France", "ÎLE", true}, Case{"Île-de-France", "île-DE", true}, Case{"Bayern", "BAY", true},
                         Case{"Straße", "STRASSE", true}, Case{"Москва", "МОСК", true}, Case{"Île-de-France", "ile", false},
                         Case{"Bayern", "", true}}) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.text);
        EXPECT_EQ(InspectionListPanel::Matches(c.name, c.text), c.match);
    }

    panel->Show();
    PlayerMode();
    auto entries = Entries(10);
    entries[8].RegionName = "Île-de-France";
    panel->UpdateData(entries);
    // Leaves the first page on purpose; otherwise the reset by the search could not be seen.
    panel->NextPage();
    ASSERT_EQ(panel->CurrentPage(), 1);
    Type("ÎLE");
    EXPECT_EQ(panel->CurrentPage(), 0);
    EXPECT_EQ(panel->Pages(), 1);
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"K8"}));
    // New data keeps the search.
    panel->UpdateData(entries);
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"K8"}));
    // Clearing the text brings back all ten entries, which make two pages again.
    Type("");
    EXPECT_EQ(panel->Pages(), 2);
}

TEST_F(RegionList, SortsKeepTheSuppliedOrderOfEqualKeys) {
    panel->Show();
    PlayerMode();
    // The pairs with strength 5 (A, C) and 3 (B, D) are ties. Ascending strength gives E with 1,
    // then B and D, then A and C, each pair in the order supplied.
    panel->UpdateData({Entry("b", 5, "A"), Entry("a", 3, "B"), Entry("C", 5, "C"), Entry("é", 3, "D"), Entry("A", 1, "E")});
    // Strength is the first sort.
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"E", "B", "D", "A", "C"}));
    ASSERT_TRUE(driver->Click(Root + "Tools/AlphabetSort"));
    // Sort function 0 is the alphabetical one.
    EXPECT_EQ(panel->CurrentSortFunction(), 0);
    // Folded names: "a" and "A" tie and keep their order.
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"B", "E", "A", "C", "D"}));
    // B came before E in the alphabetical sort although the strength sort had shown E first, so
    // each sort has to start from the supplied order and not from the one on screen.
    ASSERT_TRUE(driver->Click(Root + "Tools/StrengthSort"));
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"E", "B", "D", "A", "C"}));
}

TEST_F(RegionList, ARowNameFallsBackToTheCountryTableThenToTheBracketedName) {
    ASSERT_TRUE(Engine::Localization::SetLocale("fr"));
    panel->Show();
    PlayerMode();
    // One entry per outcome: "Bavaria" is found as a region, "Germany" only in the country table,
    // and "Nowhere" in neither. Strengths 0 to 2 keep them in rows 0 to 2.
    auto entries = std::vector<InspectionData>{Entry("Bavaria", 0, "A"), Entry("Germany", 1, "B"), Entry("Nowhere", 2, "C")};
    // Army text reaches the row unchanged, sprite tag included; an entry without any leaves the
    // row's text empty.
    entries[0].ArmyData = "12 <sprite=30>";
    panel->UpdateData(entries);
    auto rows = panel->Elements();
    // At once the given name, then the look-ups.
    EXPECT_EQ(rows[0]->RegionNameText()->Text(), "Bavaria");
    EXPECT_EQ(rows[0]->ArmyDataText()->Text(), "12 <sprite=30>");
    EXPECT_EQ(rows[1]->ArmyDataText()->Text(), "");
    // The look-ups finish some frames after the fill, so the translated names can only be checked
    // after pumping.
    Frames(4);
    EXPECT_EQ(rows[0]->RegionNameText()->Text(), "Bavière");
    EXPECT_EQ(rows[1]->RegionNameText()->Text(), "Allemagne");
    EXPECT_EQ(rows[2]->RegionNameText()->Text(), "[Nowhere]");
}

// Both updates fill row 0, and the first one's look-up may still be pending when the second
// arrives. A result has to be dropped if its row has since been given another entry, or the row
// would end up with the French or English name of a region it no longer shows.
TEST_F(RegionList, ALateLookUpNeverOverwritesANewerEntry) {
    panel->Show();
    PlayerMode();
    panel->UpdateData({Entry("Bavaria", 0, "A")});
    // Refilled before the first look-up lands.
    panel->UpdateData({Entry("Nowhere", 0, "B")});
    Frames(4);
    EXPECT_EQ(panel->Elements()[0]->RegionNameText()->Text(), "[Nowhere]");
}

TEST_F(RegionList, ModeButtonsRunTheControllersActionsAndTheRandomButtonItsEvent) {
    int player = 0, inspection = 0, random = 0;
    // The actions handed in run alongside the panel's own mode switch: IsPlayerMode must still be
    // true at the end.
    panel->SetupModeButtons([&] { ++player; }, [&] { ++inspection; });
    panel->OnInspectRandomClicked() += [&] { ++random; };
    panel->Show();
    InspectionMode();
    // Pressed while inspection mode is on, because player mode hides this button.
    ASSERT_TRUE(driver->Click(Root + "Footer/InspectRandom"));
    PlayerMode();
    EXPECT_EQ(player, 1);
    EXPECT_EQ(inspection, 1);
    EXPECT_EQ(random, 1);
    EXPECT_TRUE(panel->IsPlayerMode());
    // The close button hides the list.
    ASSERT_TRUE(driver->Click(Root + "Close"));
    // Closing is checked on the panel object, not on its parts.
    EXPECT_FALSE(driver->Active("UI/InspectionListPanel"));
}

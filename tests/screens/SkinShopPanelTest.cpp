// The skin shop screen from its shipped template: page buttons and texts, tabs, the tiles'
// pictures and marks, and what a click on a tile hands back.
#include "PanelFixture.h"
#include "screens/Skins/SkinShopPanel.h"

using namespace ScreensTest;
using TQ::Gameplay::Services::SkinType;
using TQ::UI::SkinItemData;

namespace {

// Opens the shop and writes its page, visibility and selection events into one list of strings. A
// single list lets a test check the order across different events, not just that each was raised.
class SkinShopScreen : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        panel = Open<TQ::UI::SkinShopPanel>("UI/Panels/SkinShopPanel");
        ASSERT_NE(panel, nullptr);
        panel->Initialize();
        // Recorded as tab then page, both counted from zero: "page 2 0" is the first page of tab
        // 2.
        panel->OnPageChanged += [this](int tab, int page) { events.push_back("page " + std::to_string(tab) + " " + std::to_string(page)); };
        panel->OnMenuActive += [this](const std::string& key, bool shown, TQ::UI::UIPanel*) {
            events.push_back(key + (shown ? " shown" : " hidden"));
        };
        panel->OnElementSelected += [this](const SkinItemData& data) { events.push_back("selected " + data.Key); };
    }
    // A record that is explored and carries a price, so a test only has to set the flags it is
    // about. None of the defaults given here puts the unexplored mark on a tile.
    static SkinItemData Record(const std::string& key, SkinType type = SkinType::Face) {
        SkinItemData data;
        data.Key = key;
        data.Type = type;
        data.Cost = 100;
        data.GlyphIndex = 5;
        data.Explored = true;
        return data;
    }
    // Brings tab 2 to the given page, counted from zero, with two records. The page count is set
    // before stepping because NextPage wraps by it; page has to be below pages, or the steps run
    // past the end and start over.
    void ShowPage(int page, int pages) {
        panel->Show(2);
        std::vector<SkinItemData> items{Record("A"), Record("B")};
        panel->UpdateTab(&items, pages);
        for (int i = 0; i < page; ++i) panel->NextPage();
        // Drops what the preparation raised, so a test sees only the events of its own actions.
        events.clear();
    }
    // Tile(0, "Cost") gives "SkinShopPanel/Window/Tiles/Tile0/Cost". The path leaves out the
    // canvas, so direct calls on the driver put "UI/" in front.
    std::string Tile(int i, const std::string& part = "") const {
        return "SkinShopPanel/Window/Tiles/Tile" + std::to_string(i) + (part.empty() ? "" : "/" + part);
    }

    TQ::UI::SkinShopPanel* panel = nullptr;
    std::vector<std::string> events;
};

}  // namespace

// Show must go back to page 0 whatever was showing before. Its page event comes ahead of "skins
// shown", so a listener that answers the request can fill the tab before the screen is announced.
TEST_F(SkinShopScreen, OpeningAsksForTheTabsFirstPageBeforeItAnnouncesItself) {
    panel->NextPage();
    events.clear();
    panel->Show(2);
    EXPECT_TRUE(Active("SkinShopPanel"));
    EXPECT_EQ(panel->Page(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"page 2 0", "skins shown"}));
    panel->Hide();
    EXPECT_FALSE(Active("SkinShopPanel"));
    // Only the last event is compared, which leaves room for others raised while hiding.
    EXPECT_EQ(events.back(), "skins hidden");
}

// One page of three, counted from zero, with the expected state of both buttons. The texts are
// given for hidden buttons too.
struct PageTextCase {
    int page;
    bool previousShown;
    const char* previous;
    bool nextShown;
    const char* next;
    const char* label;
};
class PageTexts : public SkinShopScreen, public ::testing::WithParamInterface<PageTextCase> {};

// The number on a button wraps even where the button itself is hidden. On page 0 the previous
// neighbour is index 2, so the hidden button reads "3"; on page 2 the next one is index 0 and
// reads "1".
TEST_P(PageTexts, ThreePagesShowTheNeighboursNumbersAndHideTheEndsButtons) {
    const auto& c = GetParam();
    ShowPage(c.page, 3);
    EXPECT_EQ(Active("SkinShopPanel/Window/Previous"), c.previousShown);
    EXPECT_EQ(Active("SkinShopPanel/Window/Next"), c.nextShown);
    EXPECT_EQ(Text("SkinShopPanel/Window/Previous/Text"), c.previous);
    EXPECT_EQ(Text("SkinShopPanel/Window/Next/Text"), c.next);
    EXPECT_EQ(Text("SkinShopPanel/Window/Page"), c.label);
}
// The generator supplies the test name suffix, which GoogleTest requires to be unique within the
// suite.
INSTANTIATE_TEST_SUITE_P(Pages, PageTexts,
                         ::testing::Values(PageTextCase{0, false, "3", true, "2", "1/3"}, PageTextCase{1, true, "1", true, "3", "2/3"},
                                           PageTextCase{2, true, "2", false, "1", "3/3"}),
                         [](const auto& info) { return "Page" + std::to_string(info.param.page); });

TEST_F(SkinShopScreen, PageButtonsWrapAroundAndAZeroCountKeepsThePagesAndTiles) {
    // Starts on index 2, so the walk is 2 to 1 by the click, to 2 and 0 by the two NextPage calls,
    // and back to 2 by PreviousPage. Each step raises one page event.
    ShowPage(2, 3);
    ASSERT_TRUE(Click("SkinShopPanel/Window/Previous"));
    EXPECT_EQ(panel->Page(), 1);
    panel->NextPage();
    panel->NextPage();
    EXPECT_EQ(panel->Page(), 0);
    panel->PreviousPage();
    EXPECT_EQ(panel->Page(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"page 2 1", "page 2 2", "page 2 0", "page 2 2"}));
    // A null list with a count of 0 must not reset the paging: the three pages and the label "3/3"
    // remain.
    panel->UpdateTab(nullptr, 0);
    EXPECT_EQ(panel->Pages(), 3);
    EXPECT_EQ(Text("SkinShopPanel/Window/Page"), "3/3");
}

// Two records for six tiles: the four left over are hidden rather than shown empty. The second
// tile has to hand back the second record.
TEST_F(SkinShopScreen, OnlyTheGivenRecordsShowAndAClickHandsBackTheTilesRecord) {
    ShowPage(0, 1);
    ASSERT_EQ(panel->Elements(), 6);
    EXPECT_TRUE(Active(Tile(0)));
    EXPECT_TRUE(Active(Tile(1)));
    for (int i = 2; i < 6; ++i) EXPECT_FALSE(Active(Tile(i))) << i;
    ASSERT_TRUE(Click(Tile(1)));
    EXPECT_EQ(events, (std::vector<std::string>{"selected B"}));
    // The price text is the cost followed by a sprite tag built from GlyphIndex, here 100 and 5.
    // The next check confirms that the tag is taken as a sprite.
    EXPECT_EQ(Text(Tile(0, "Cost")), "100<sprite=5>");
    EXPECT_EQ(Sprites(Tile(0, "Cost")), (std::vector<int>{5}));
}

// Starts from index 1 of tab 2, so the expected "page 1 0" shows both the new tab and the return
// to its first page. The chosen tab is told apart from the others by its sprite.
TEST_F(SkinShopScreen, ATabButtonChangesTabAndStartsAtItsFirstPage) {
    ShowPage(1, 3);
    ASSERT_TRUE(Click("SkinShopPanel/Window/Tabs/Flags"));
    EXPECT_EQ(panel->Tab(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"page 1 0"}));
    EXPECT_EQ(driver->SpriteName("UI/SkinShopPanel/Window/Tabs/Flags"), "button_wide");
    EXPECT_EQ(driver->SpriteName("UI/SkinShopPanel/Window/Tabs/Hats"), "frame");
}

// For one kind of skin, which parts of the tile must be active.
struct PictureCase {
    SkinType type;
    bool foreground;
    bool outline;
    bool flag;
};
// GoogleTest finds this by name when it reports a parameter; without it a failure would show the
// struct as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << "type " << int(c.type); }
class TilePictures : public SkinShopScreen, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(TilePictures, EachKindShowsItsOwnFrame) {
    const auto& c = GetParam();
    auto picture = Engine::Sprite::Find("UI/SpriteAtlas:star");
    ASSERT_NE(picture, nullptr);
    SkinItemData data = Record("K", c.type);
    data.ItemSprite = picture;
    // The same tab is used for every kind, so the differing frames can only come from the record's
    // type.
    panel->Show(2);
    std::vector<SkinItemData> items{data};
    panel->UpdateTab(&items, 1);
    EXPECT_EQ(Active(Tile(0, "Foreground")), c.foreground);
    EXPECT_EQ(Active(Tile(0, "Outline")), c.outline);
    EXPECT_EQ(Active(Tile(0, "Flag")), c.flag);
    // A flag's picture goes into its own part and the other kinds share the foreground. Checking
    // the sprite name there catches a part that is active but shows the wrong picture.
    const std::string holder = c.type == SkinType::Flag ? "Flag" : "Foreground";
    EXPECT_EQ(driver->SpriteName("UI/" + Tile(0, holder)), "star");
}
INSTANTIATE_TEST_SUITE_P(Kinds, TilePictures,
                         ::testing::Values(PictureCase{SkinType::Face, true, true, false}, PictureCase{SkinType::Flag, false, true, true},
                                           PictureCase{SkinType::Hat, true, false, false}),
                         [](const auto& info) { return std::to_string(int(info.param.type)); });

// The first row holds the record's flags, the second the marks expected from them.
struct MarkCase {
    bool opened, perAdvert, selected, explored;
    bool lock, advert, selectedMark, unexplored;
};
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << "opened " << c.opened << " advert " << c.perAdvert << " selected " << c.selected << " explored " << c.explored;
}
class TileMarks : public SkinShopScreen, public ::testing::WithParamInterface<MarkCase> {};

// The cases pin these rules: an unopened skin shows either the advert mark or the lock, depending
// on PerAdvert; once opened it shows neither, even if PerAdvert is still set. The selected mark
// follows Selected, and the explore mark appears whenever Explored is false, also together with
// the lock.
TEST_P(TileMarks, FollowTheRecordsFlags) {
    const auto& c = GetParam();
    SkinItemData data = Record("K");
    data.Opened = c.opened;
    data.PerAdvert = c.perAdvert;
    data.Selected = c.selected;
    data.Explored = c.explored;
    panel->Show(0);
    std::vector<SkinItemData> items{data};
    panel->UpdateTab(&items, 1);
    EXPECT_EQ(Active(Tile(0, "Lock")), c.lock);
    EXPECT_EQ(Active(Tile(0, "Advert")), c.advert);
    EXPECT_EQ(Active(Tile(0, "Selected")), c.selectedMark);
    EXPECT_EQ(Active(Tile(0, "Explore")), c.unexplored);
}
INSTANTIATE_TEST_SUITE_P(Flags, TileMarks,
                         ::testing::Values(MarkCase{false, false, false, true, true, false, false, false},   // on sale
                                           MarkCase{false, true, false, true, false, true, false, false},    // for an advert
                                           MarkCase{true, true, true, true, false, false, true, false},      // owned advert skin
                                           MarkCase{true, false, false, false, false, false, false, true},   // owned, never seen
                                           MarkCase{false, false, false, false, true, false, false, true}),  // locked, hidden
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The country selection from its template: pages, difficulty marks, the highlight of a country
// selected on the planet, tile clicks and the approval.
#include <fmt/format.h>

#include "ScreensFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "screens/CountrySelection/SelectCountryPanel.h"
#include "screens/CountrySelection/SelectCountryPanelElement.h"

using namespace ScreensTest;
using TQ::UI::SelectCountryPanel;

namespace {

// Loads the selection panel beside a stand-alone HUD object, so tests can watch the panel switch
// the HUD off and on. Tests feed it through GeneratePanels and then look at tiles by country key,
// not by position, because a key stays valid whichever page its tile lands on.
class Selection : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        hud = runtime->CreateObject("MainPanel", ui);
        panel = Load<SelectCountryPanel>("UI/Panels/SelectCountryPanel");
        ASSERT_NE(panel, nullptr);
        // The game scene's template names the HUD by its scene path.
        panel->SetMainPanel(hud);
        // One white opaque pixel is enough: the flag test compares the sprite pointer, not the
        // picture.
        flag = Engine::Sprite::FromTexture("flag", std::make_shared<Engine::SpriteTexture>(1, 1, std::vector<unsigned char>(4, 255)));
    }
    // Countries "C0".."Cn-1" with keys "K0".., every one with `regions` regions.
    static std::vector<UICountryData> Countries(int n, int regions = 1) {
        std::vector<UICountryData> out;
        // The arguments are region count, name, key and flag. Equal region counts keep the
        // difficulty out of the paging tests, and the null flag means no sprite is needed.
        for (int i = 0; i < n; ++i) out.emplace_back(regions, fmt::format("C{}", i), fmt::format("K{}", i), nullptr);
        return out;
    }
    std::string PageText() const { return driver->Text("UI/SelectCountryPanel/Footer/Page"); }
    // Null if no tile carries the key. Name below dereferences the result directly, so it may only
    // be given keys that were generated.
    TQ::UI::SelectCountryPanelElement* Tile(const std::string& key) const {
        for (auto* e : panel->Elements())
            if (e->Key() == key) return e;
        return nullptr;
    }
    std::string Name(const std::string& key) const { return Tile(key)->NameText()->Text(); }

    Engine::GameObject* hud = nullptr;
    SelectCountryPanel* panel = nullptr;
    std::shared_ptr<Engine::Sprite> flag;
};

}  // namespace

// The page count rounds up: ten countries at five a page fill exactly 2 pages, and the eleventh
// opens a third. Next and Previous wrap at both ends.
TEST_F(Selection, PagesHoldTheTilesPerPageAndTurnRound) {
    panel->SetMaxForPage(5);
    panel->GeneratePanels(Countries(10));
    EXPECT_EQ(panel->Pages(), 2);
    EXPECT_EQ(PageText(), "1/2");
    panel->Next();
    EXPECT_EQ(PageText(), "2/2");

    // Generated again while page 2 is showing, so "1/3" also proves that a new list returns to the
    // first page.
    panel->GeneratePanels(Countries(11));
    ASSERT_EQ(panel->Pages(), 3);
    EXPECT_EQ(PageText(), "1/3");
    // Only the current page is shown; the last holds one tile.
    EXPECT_EQ(panel->Page(2)->ChildCount(), 1u);
    EXPECT_TRUE(panel->Page(0)->ActiveSelf());
    EXPECT_FALSE(panel->Page(1)->ActiveSelf());
    // Stepping back from the first page lands on the last, and the page left behind is switched
    // off.
    panel->Previous();
    EXPECT_EQ(PageText(), "3/3");
    EXPECT_TRUE(panel->Page(2)->ActiveSelf());
    EXPECT_FALSE(panel->Page(0)->ActiveSelf());
    panel->Next();
    EXPECT_EQ(PageText(), "1/3");
    // The arrow buttons page too.
    Frames(1);
    EXPECT_TRUE(driver->Click("UI/SelectCountryPanel/Footer/Next"));
    EXPECT_EQ(PageText(), "2/3");
    EXPECT_TRUE(driver->Click("UI/SelectCountryPanel/Footer/Previous"));
    EXPECT_EQ(PageText(), "1/3");

    // An empty list still has one page, without tiles, so the footer reads "1/1" and not "1/0".
    panel->GeneratePanels({});
    EXPECT_EQ(panel->Pages(), 1);
    EXPECT_EQ(PageText(), "1/1");
    EXPECT_TRUE(panel->Elements().empty());
    EXPECT_EQ(panel->Page(0)->ChildCount(), 0u);
    // With a single page the wrap leads back to the same page.
    panel->Next();
    EXPECT_EQ(PageText(), "1/1");
}

// The mark depends on a country's regions relative to the largest country in the list, here 40.
// The expected steps are 1 region to mark 0, 10 to mark 1, 20 to mark 2, and both 39 and 40 to
// mark 3, so the top mark isn't reserved for the largest country.
TEST_F(Selection, TheDifficultyMarkGrowsWithTheRegionsAgainstTheLargestCountry) {
    std::vector<UICountryData> countries{{40, "Big", "B", flag}, {20, "Half", "H", nullptr}, {1, "Tiny", "T", nullptr},
                                         {39, "Almost", "A", nullptr}, {10, "Quarter", "Q", nullptr}};
    panel->GeneratePanels(countries);
    Frames(1);
    struct Case {
        const char* key;
        int sprite;
    };
    for (Case c : {Case{"B", 3}, Case{"H", 2}, Case{"T", 0}, Case{"A", 3}, Case{"Q", 1}}) {
        auto* tile = Tile(c.key);
        ASSERT_NE(tile, nullptr) << c.key;
        std::string path = "UI/SelectCountryPanel/Pages/Page/" + tile->gameObject()->Name() + "/Difficulty";
        auto* image = tile->gameObject()->FindChild("Difficulty")->GetComponent<Engine::Image>();
        EXPECT_EQ(image->GetSprite()->Name(), fmt::format("difficulty{}", c.sprite)) << c.key;
    }
    // Compares shared pointers: the tile must show the very sprite it was given.
    EXPECT_EQ(Tile("B")->gameObject()->FindChild("Flag")->GetComponent<Engine::Image>()->GetSprite(), flag);
    // Degenerate input yields index 0: first a largest country of 0 regions, then a third argument
    // of 0.
    EXPECT_EQ(SelectCountryPanel::DifficultyIndex(5, 0, 4), 0);
    EXPECT_EQ(SelectCountryPanel::DifficultyIndex(5, 10, 0), 0);
}

// With twelve countries at five a page, K11 is on page index 11 / 5 = 2, shown as "3/3", and K3 is
// on index 3 / 5 = 0. Selecting by key has to turn the page as well as mark the tile.
TEST_F(Selection, ACountrySelectedOnThePlanetTurnsToItsPageAndIsUnderlined) {
    panel->SetMaxForPage(5);
    panel->GeneratePanels(Countries(12));
    Frames(1);
    panel->SelectElementByKey("K11");
    EXPECT_EQ(panel->CurrentPage(), 2);
    EXPECT_EQ(PageText(), "3/3");
    EXPECT_EQ(panel->Highlighted(), Tile("K11"));
    // The label is kept in a variable so that the same object can be checked again after the
    // highlight has moved on.
    auto* label = Tile("K11")->NameText();
    EXPECT_TRUE(label->Underline());
    EXPECT_EQ(label->GetFont(), Engine::Font::Bold());
    // The comparison is exact, so the panel's colour has to come out as the same float values as
    // 210 / 255 and 63 / 255 here.
    EXPECT_EQ(label->Color(), glm::vec4(1.0f, 210 / 255.0f, 63 / 255.0f, 1.0f));

    // Selecting another country must restore the old label completely: underline, font and colour.
    panel->SelectElementByKey("K3");
    EXPECT_EQ(PageText(), "1/3");
    EXPECT_FALSE(label->Underline());
    EXPECT_EQ(label->GetFont(), Engine::Font::Default());
    EXPECT_EQ(label->Color(), glm::vec4(1.0f));
    EXPECT_TRUE(Tile("K3")->NameText()->Underline());

    // A key without a tile only takes the highlight away.
    panel->Next();
    panel->SelectElementByKey("ZZ");
    // The unknown key leaves the page where Next put it; only the mark on K3 goes.
    EXPECT_EQ(PageText(), "2/3");
    EXPECT_FALSE(Tile("K3")->NameText()->Underline());
}

TEST_F(Selection, NamesComeFromTheCountryTableElseTheBracketedName) {
    // The locale changes after the panel was loaded under "en", so the German title below also
    // shows that text already on screen follows the change.
    ASSERT_TRUE(Engine::Localization::SetLocale("de"));
    // The given English name serves for the look-up. "Austria" has a German entry, while
    // "Atlantis" has none and shows in brackets.
    panel->GeneratePanels({{9, "Austria", "AT", nullptr}, {2, "Atlantis", "XA", nullptr}});
    Frames(1);
    EXPECT_EQ(Name("AT"), "Österreich");
    EXPECT_EQ(Name("XA"), "[Atlantis]");
    EXPECT_EQ(driver->Text("UI/SelectCountryPanel/Title"), "Wähle dein Land");
}

// Follows the whole exchange: the list arrives, the panel replaces the HUD, a tile reports its
// key, the approve button appears, and approving brings the HUD back.
TEST_F(Selection, HiddenUntilTheListComesThenItHidesTheHudUntilTheApproval) {
    EXPECT_FALSE(driver->Active("UI/SelectCountryPanel"));
    std::vector<std::string> selected;
    std::vector<bool> approvals;  // whether the HUD was back when each approval ran
    panel->GeneratePanels(Countries(3));
    // Both callbacks are set after the tiles were generated, and the taps below must still reach
    // them.
    panel->SetElementSelectedCallback([&](const std::string& key) { selected.push_back(key); });
    // Stores the HUD's state at the moment of the call. The single true expected later proves two
    // things: the HUD is back before the callback runs, and the callback runs once.
    panel->SetApproveSelectionCallback([&] { approvals.push_back(hud->ActiveSelf()); });
    Frames(1);
    EXPECT_TRUE(driver->Active("UI/SelectCountryPanel"));
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_FALSE(driver->Active("UI/SelectCountryPanel/Footer/Approve"));
    // The button exists but is inactive, so the click has to fail until ActivateButton is called.
    EXPECT_FALSE(driver->Click("UI/SelectCountryPanel/Footer/Approve"));

    // A tap on a tile reports its key; the controller then shows the approve button.
    EXPECT_TRUE(driver->Click(Tile("K1")->gameObject()));
    EXPECT_EQ(selected, std::vector<std::string>{"K1"});
    panel->ActivateButton();
    EXPECT_TRUE(driver->Click("UI/SelectCountryPanel/Footer/Approve"));
    EXPECT_EQ(approvals, std::vector<bool>{true});
    EXPECT_FALSE(driver->Active("UI/SelectCountryPanel"));
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_EQ(driver->Text("UI/SelectCountryPanel/Footer/Approve/Text"), "Approve");
}

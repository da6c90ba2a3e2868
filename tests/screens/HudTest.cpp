// The HUD views from their templates: the top bar's calendar and read-outs, the main panel's
// nuke timer and side bars, the zoom buttons, the country panel's look-ups and the wallet
// labels.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ScreensFixture.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Template.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "support/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "framework/Economy/Currency/WalletDisplayEntry.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/HUD/CountryPanel.h"
#include "screens/HUD/MainPanel.h"
#include "screens/HUD/TopPanel.h"
#include "screens/HUD/ZoomPanel.h"

using namespace ScreensTest;
using TQ::UI::CountryPanel;
using TQ::UI::MainPanel;
using TQ::UI::TopPanel;
using TQ::UI::ZoomPanel;

namespace {
// Checks the HUD views one at a time. A test loads a view from its shipped template, or builds a
// small one from JSON, drives it through its methods or through simulated input, and reads texts,
// fills and positions back by object path. Movement and look-ups take several frames, so such
// tests let frames run before they compare. Hud adds nothing to ScreensFixture except a suite
// name, and Country builds on it for the tests whose look-ups finish later.
class Hud : public ScreensFixture {};
}  // namespace

// Twelve months of 30 days make a year of 360. After 359 steps, 11 full months and 29 days have
// passed, which is 30 December; step 360 gives 1 January 2001.
TEST_F(Hud, TheCalendarCountsMonthsOfThirtyDaysFromTheFirstOfJanuary2000) {
    // The number of NextDay calls, the three label texts, then the same date as numbers. The day's
    // label is padded to two digits, "09" for 9.
    struct Case {
        int days;
        const char *day, *month, *year;
        int dayValue, monthValue, yearValue;
    };
    // Until the first month change the month and year labels keep their authored text.
    for (const Case& c : {Case{8, "09", "JAN", "2000", 9, 1, 2000}, Case{9, "10", "JAN", "2000", 10, 1, 2000},
                          Case{29, "30", "JAN", "2000", 30, 1, 2000}, Case{30, "01", "FEB", "2000", 1, 2, 2000},
                          Case{359, "30", "DEC", "2000", 30, 12, 2000}, Case{360, "01", "JAN", "2001", 1, 1, 2001}}) {
        // A new panel for each case, so that its count starts from the first day again.
        auto* top = Load<TopPanel>("UI/Panels/TopPanel");
        ASSERT_NE(top, nullptr);
        const std::string path = "UI/" + top->gameObject()->Name() + "/Date/";
        for (int i = 0; i < c.days; ++i) top->NextDay();
        EXPECT_EQ(driver->Text(path + "Day"), c.day) << c.days;
        EXPECT_EQ(driver->Text(path + "Month"), c.month) << c.days;
        EXPECT_EQ(driver->Text(path + "Year"), c.year) << c.days;
        EXPECT_EQ((std::array{top->Day(), top->Month(), top->Year()}), (std::array{c.dayValue, c.monthValue, c.yearValue}));
        // Removed at once, because the next case loads another panel under the same parent and
        // would otherwise share its path with this one.
        runtime->DestroyImmediate(top->gameObject());
    }
}

TEST_F(Hud, TheTopBarIsHiddenUntilItsDriverShowsItAndWritesTheReadOuts) {
    auto* top = Load<TopPanel>("UI/Panels/TopPanel");
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(driver->Active("UI/TopPanel"));
    // The read-outs are driven through the service interface, while the arrow further down is set
    // on the panel itself.
    TQ::Gameplay::Services::ITopPanel& bar = *top;
    bar.SetShown(true);
    EXPECT_TRUE(driver->Active("UI/TopPanel"));
    bar.StatsUpdate("<sprite=31>3<sprite=32>1", 1204, "+1.5K/s");
    EXPECT_EQ(driver->Text("UI/TopPanel/Army"), "<sprite=31>3<sprite=32>1");
    EXPECT_EQ(driver->Text("UI/TopPanel/Regions/Count"), "1204");
    EXPECT_EQ(driver->Text("UI/TopPanel/Income/Text"), "+1.5K/s");
    // Changes the income alone: the region count written by StatsUpdate has to stay at 1204.
    bar.UpdateIncome("+2K/s");
    EXPECT_EQ(driver->Text("UI/TopPanel/Income/Text"), "+2K/s");
    EXPECT_EQ(driver->Text("UI/TopPanel/Regions/Count"), "1204");
    // The three controls the controllers listen to.
    EXPECT_EQ(bar.QuizButton(), driver->Find("UI/TopPanel/Quiz")->GetComponent<Engine::Button>());
    EXPECT_EQ(bar.InspectionListButton(), driver->Find("UI/TopPanel/InspectionList")->GetComponent<Engine::Button>());
    ASSERT_NE(bar.PlyerNameTextField(), nullptr);
    std::vector<std::string> typed;
    // Collects what listeners receive. Typing "Ys" has to arrive as one event with the whole text,
    // not as one event for each letter.
    bar.PlyerNameTextField()->onValueChanged += [&](const std::string& t) { typed.push_back(t); };
    driver->Type("UI/TopPanel/PlayerName", "Ys");
    EXPECT_EQ(typed, (std::vector<std::string>{"Ys"}));
    top->SetActiveArrow(true);
    EXPECT_TRUE(driver->Active("UI/TopPanel/Arrow"));
}

TEST_F(Hud, TheNukeTimerShowsTheClockOrTheAdMark) {
    auto* main = Load<MainPanel>("UI/Panels/MainPanel");
    ASSERT_NE(main, nullptr);
    const std::string nuke = "UI/MainPanel/Safe/RightBar/Nuke";
    // Hidden until the strike controller shows it.
    EXPECT_FALSE(driver->Active(nuke));
    main->NukeButton()->gameObject()->SetActive(true);
    auto* ad = driver->Find(nuke + "/AD")->GetComponent<Engine::Image>();
    // 3600 + 300 + 7 seconds read 01:05:07. With the flag false the clock is shown, the ad mark is
    // off and the button takes no taps.
    main->SetNukeTimer(Engine::TimeSpan{3600 + 5 * 60 + 7}, false, 0.3f);
    EXPECT_EQ(driver->Text(nuke + "/ETA"), "01:05:07");
    EXPECT_FALSE(ad->Enabled());
    EXPECT_FLOAT_EQ(driver->Fill(nuke + "/Fill"), 0.3f);
    EXPECT_FALSE(driver->Interactable(nuke));
    // The same span with the flag set: the ad mark replaces the clock and the button can be
    // pressed.
    main->SetNukeTimer(Engine::TimeSpan{3600 + 5 * 60 + 7}, true, 1.0f);
    EXPECT_EQ(driver->Text(nuke + "/ETA"), "");
    EXPECT_TRUE(ad->Enabled());
    EXPECT_TRUE(driver->Interactable(nuke));
    // The hours component of the span, not its total hours.
    main->SetNukeTimer(Engine::TimeSpan{26 * 3600 + 59.9}, false, 0.5f);
    // The span is one day, 2 hours and 59.9 seconds. The day is dropped, and the seconds are cut
    // to 59, not rounded up to 60.
    EXPECT_EQ(driver->Text(nuke + "/ETA"), "02:00:59");
    EXPECT_EQ(main->NukeAttentionMark(), driver->Find(nuke + "/Attention"));
}

TEST_F(Hud, TheSideBarsRestInWhileNoListedMenuIsOpenAndAwayOtherwise) {
    // A small panel with only the objects the rule needs. Settings is listed as a menu but sits
    // inside the inactive Menus object, and Factory is in the separate list of upgrade panels.
    Engine::Template source(Engine::Json::parse(R"({"name": "Hud", "components": [
        {"$type": "Engine.RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
        {"$type": "TQ.UI.MainPanel", "_rightRect": {"$ref": "Hud/Right"}, "_leftRect": {"$ref": "Hud/Left"},
         "exceptions": [{"$ref": "Hud/Store"}, {"$ref": "Hud/Menus/Settings"}], "_upgradePanels": [{"$ref": "Hud/Factory"}]}],
      "children": [
        {"name": "Right", "components": [{"$type": "Engine.RectTransform", "_anchorMin": [1, 0.5], "_anchorMax": [1, 0.5]}]},
        {"name": "Left", "components": [{"$type": "Engine.RectTransform", "_anchorMin": [0, 0.5], "_anchorMax": [0, 0.5]}]},
        {"name": "Store", "active": false}, {"name": "Menus", "active": false, "children": [{"name": "Settings"}]},
        {"name": "Factory", "active": false}]})"));
    auto* main = runtime->Instantiate(source, ui)->GetComponent<MainPanel>();
    ASSERT_NE(main, nullptr);
    // Each bar is anchored to its own screen edge, so the signs mirror each other: -92 on the
    // right and 92 on the left are inside the screen, 150 and -150 outside.
    auto x = [&](const char* bar) { return Engine::RectTransform::Of(driver->Find(std::string("UI/Hud/") + bar))->AnchoredPosition(); };
    // Each frame leaves five sixths of the distance, so after 120 frames the 242 units have shrunk
    // to far less than the tolerance of 0.01.
    auto settle = [&] { Frames(120); };
    settle();
    EXPECT_NEAR(x("Right").x, -92.0f, 0.01f);
    EXPECT_NEAR(x("Left").x, 92.0f, 0.01f);
    // Mind the name: HasActiveMenus is true while no listed menu is open, and HasAtLeastOne gives
    // the opposite answer.
    EXPECT_TRUE(main->HasActiveMenus());
    EXPECT_FALSE(main->HasAtLeastOne());
    // One frame moves a sixth of the way at 1/60 s (frame time x 10).
    driver->Find("UI/Hud/Store")->SetActive(true);
    Frames(1);
    // The way from -92 to 150 is 242 units. A sixth of it is about 40.33, which puts the bar near
    // -51.67.
    EXPECT_NEAR(x("Right").x, -92.0f + (150.0f + 92.0f) / 6.0f, 0.01f);
    settle();
    EXPECT_NEAR(x("Right").x, 150.0f, 0.01f);
    EXPECT_NEAR(x("Left").x, -150.0f, 0.01f);
    EXPECT_FLOAT_EQ(x("Right").y, 0.0f);
    EXPECT_TRUE(main->HasAtLeastOne());
    EXPECT_FALSE(main->HasActiveMenus());
    // A listed menu counts when it is active in the hierarchy, not by its own flag.
    driver->Find("UI/Hud/Store")->SetActive(false);
    // Settings has its own flag on, but its parent Menus is still inactive, so it does not count
    // until Menus is switched on below.
    EXPECT_TRUE(main->HasActiveMenus());
    driver->Find("UI/Hud/Menus")->SetActive(true);
    EXPECT_FALSE(main->HasActiveMenus());
    driver->Find("UI/Hud/Menus")->SetActive(false);
    // The open flag of the game state sends them away too.
    main->SetOpenMenu(false);
    settle();
    EXPECT_NEAR(x("Right").x, 150.0f, 0.01f);
    // The flag reads the other way round from its name: true brings the bars back in, false sends
    // them away.
    main->SetOpenMenu(true);
    settle();
    EXPECT_NEAR(x("Left").x, 92.0f, 0.01f);
    EXPECT_FALSE(main->HasAtLeastOneUpgradePanel());
    driver->Find("UI/Hud/Factory")->SetActive(true);
    EXPECT_TRUE(main->HasAtLeastOneUpgradePanel());
    // An open upgrade panel is reported by its own query and does not count as a listed menu.
    EXPECT_TRUE(main->HasActiveMenus());
}

TEST_F(Hud, PressingAndHoldingAZoomButtonZoomsOneStepAndSoundsOnce) {
    // Preferences are read from an empty directory, so sound settings stored on the machine cannot
    // affect the test.
    TestSupport::TempDir prefs("orb-zoom-sound");
    Engine::Prefs::SetDataDirectory(prefs.Path());
    Engine::Audio::UseSilent();
    // The audio system is in place before the zoom panel is loaded and pressed, so that the
    // button's sound has something to be called on.
    auto* audio = runtime->CreateObject("AudioSystem")->AddComponent<Game::AudioSystem::Core::AudioSystemBase>();
    audio->AudioCreator().SetMixer(&Engine::Audio::Mixer());
    std::vector<std::string> calls;
    // Sounds and zoom steps go into one list, so the comparison also fixes their order: the step
    // first, then its sound.
    audio->AudioCreator().AudioCalledByKey += [&](const std::string& key) { calls.push_back("sound " + key); };
    auto* zoom = Load<ZoomPanel>("UI/Panels/ZoomPanel");
    ASSERT_NE(zoom, nullptr);
    zoom->SetPlusCallback([&](float d) { calls.push_back(fmt::format("plus {:.2f}", d)); });
    zoom->SetMinusCallback([&](float d) { calls.push_back(fmt::format("minus {:.2f}", d)); });
    Frames(1);
    auto centre = [&](const char* button) {
        // The rectangle holds x, y, width and height, so the centre is the corner plus half the
        // size: (100, 40, 60, 20) gives (130, 50).
        glm::vec4 r = driver->ScreenRect(std::string("UI/ZoomPanel/") + button);
        return glm::vec2(r.x + r.z / 2, r.y + r.w / 2);
    };
    // The magnifier with the plus brings the camera nearer: it lowers the zoom value.
    driver->Press(centre("ZoomIn"));
    // Holds the button for a second and a half. A zoom that repeated while held would leave more
    // than one step in the list.
    Frames(90);
    driver->Release(centre("ZoomIn"));
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"minus 0.10", "sound ZoomTick"}));
    driver->Press(centre("ZoomOut"));
    Frames(3);
    driver->Release(centre("ZoomOut"));
    // The list is never cleared, so it still starts with the two entries of the first button.
    EXPECT_EQ(calls, (std::vector<std::string>{"minus 0.10", "sound ZoomTick", "plus 0.10", "sound ZoomTick"}));
    // Each button holds a press entry and a release entry.
    auto* trigger = driver->Find("UI/ZoomPanel/ZoomIn")->GetComponent<Engine::EventTrigger>();
    ASSERT_EQ(trigger->triggers.size(), 2u);
    EXPECT_EQ(trigger->triggers[0].eventID, Engine::TriggerType::PointerDown);
    EXPECT_EQ(trigger->triggers[1].eventID, Engine::TriggerType::PointerUp);
}

namespace {
// Fixture for the country panel in German, where a translated name differs from the raw one and so
// shows that a look-up took place.
class Country : public Hud {
protected:
    // The panel that Finish waits for. A test that builds its own panel has to store it here.
    CountryPanel* panel = nullptr;
    void SetUp() override {
        // Comes first, because Load and Frames rely on what the base fixture sets up.
        Hud::SetUp();
        ASSERT_TRUE(Engine::Localization::SetLocale("de"));
        panel = Load<CountryPanel>("UI/Panels/CountryPanel");
        ASSERT_NE(panel, nullptr);
        panel->SetShown(true);
        Frames(1);
    }
    std::string Title() const { return driver->Text("UI/CountryPanel/Title"); }
    std::string Owner() const { return driver->Text("UI/CountryPanel/Owner"); }
    // Until every look-up has come back.
    void Finish() {
        // Stops after 20 frames, so a look-up that never returns fails the assertion below and
        // does not hang the test.
        for (int i = 0; i < 20 && panel->Pending(); ++i) Frames(1);
        ASSERT_FALSE(panel->Pending());
    }
};
}  // namespace

TEST_F(Country, TheTitleComesFromTheRegionTableThenTheCountryTableElseRaw) {
    // The raw title and owner passed in, then the two lines expected on the panel.
    struct Case {
        std::string title, owner, titleLine, ownerLine;
    };
    // Without a mark the title line starts with a blank; an owner no table holds is shown raw.
    for (const Case& c : {Case{"Bavaria", "Germany", " Bayern", "gehört zu Deutschland"},
                          Case{"Austria", "Austria", " Österreich", "gehört zu Österreich"},
                          Case{"Nowhere Land", "Atlantis", " Nowhere Land", "gehört zu Atlantis"},
                          Case{"<sprite=5> Bavaria", "Germany", "<sprite=5> Bayern", "gehört zu Deutschland"},
                          Case{"<sprite=5>  <b>Austria", "France", "<sprite=5> Österreich", "gehört zu Frankreich"}}) {
        // The same panel takes all cases in turn. In the last one the sprite mark is kept while
        // the extra blank and the <b> tag are dropped before the look-up, so "Austria" is still
        // found.
        panel->SetCountryInfo(c.title, c.owner);
        Finish();
        EXPECT_EQ(Title(), c.titleLine) << c.title;
        EXPECT_EQ(Owner(), c.ownerLine) << c.title;
    }
}

TEST_F(Country, ANewerSelectionStopsTheEarlierLookUps) {
    // "Austria" needs the second look-up in the country table and so takes a frame longer.
    panel->SetCountryInfo("Austria", "Austria");
    // Called before a frame has run, so the slower look-up of "Austria" is still under way. If it
    // were not stopped, it would finish last and overwrite the newer lines.
    panel->SetCountryInfo("Bavaria", "Germany");
    Finish();
    // Gives a late result of the first selection time to show up after the second one is done.
    Frames(5);
    EXPECT_EQ(Title(), " Bayern");
    EXPECT_EQ(Owner(), "gehört zu Deutschland");
}

TEST_F(Country, TheLinesAreWrittenWhileThePanelIsHiddenAndFollowTheLocale) {
    panel->SetCountryInfo("<sprite=5> Bavaria", "Germany");
    // Hidden before the look-ups are back, so writing the lines must not depend on the panel being
    // active.
    panel->SetShown(false);
    Finish();
    EXPECT_EQ(Title(), "<sprite=5> Bayern");
    // The change starts new look-ups from the names as they were selected, hence the second wait.
    // The sprite mark has to survive it.
    ASSERT_TRUE(Engine::Localization::SetLocale("ru"));
    Finish();
    EXPECT_EQ(Title(), "<sprite=5> Бавария");
    EXPECT_EQ(Owner(), "владелец: Германия");
}

TEST_F(Country, ALocaleChangeBeforeTheFirstSelectionLeavesTheLines) {
    ASSERT_TRUE(Engine::Localization::SetLocale("fr"));
    // With nothing selected there is nothing to look up, and a few frames give a look-up started
    // by mistake time to show.
    Frames(5);
    EXPECT_FALSE(panel->Pending());
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(Owner(), "");
}

TEST_F(Country, AnOwnerTemplateTheTableLacksIsPutBeforeTheName) {
    // _regionText points at the label for the owner line and _countryText at the one for the
    // title, the reverse of what the names suggest. The key is one the table does not hold.
    Engine::Template source(Engine::Json::parse(R"({"name": "Named", "components": [
        {"$type": "Engine.RectTransform"},
        {"$type": "TQ.UI.CountryPanel", "_countryText": {"$ref": "Named/Title"}, "_regionText": {"$ref": "Named/Owner"},
         "_localizationKey": "[NoSuchTemplate]"}],
      "children": [{"name": "Title", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]},
                   {"name": "Owner", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]}]})"));
    // Replaces the panel loaded by SetUp, so that Finish waits for the look-ups of this one.
    panel = runtime->Instantiate(source, ui)->GetComponent<CountryPanel>();
    ASSERT_NE(panel, nullptr);
    panel->SetCountryInfo("Bavaria", "France");
    Finish();
    // The unknown key itself serves as the prefix, with no blank added, while the owner's name is
    // still translated.
    EXPECT_EQ(driver->Text("UI/Named/Owner"), "[NoSuchTemplate]Frankreich");
    // The constructor's key names the table and the key with a slash; the template authors
    // the key of the text table.
    EXPECT_EQ(CountryPanel().LocalizationKey(), "Text Localization/[OwenedBy]");
}

TEST_F(Hud, TheWalletLabelsShowTheBalancesWithTheirGlyphs) {
    auto* main = Load<MainPanel>("UI/Panels/MainPanel");
    ASSERT_NE(main, nullptr);
    using namespace TQ::Gameplay::Currency;
    auto* coins = driver->Find("UI/MainPanel/Safe/Wallet/Coins/Text")->GetComponent<WalletDisplayEntry>();
    auto* gems = driver->Find("UI/MainPanel/Safe/Wallet/Gems/Text")->GetComponent<WalletDisplayEntry>();
    ASSERT_TRUE(coins && gems);
    // 1500 is shortened to "1.5K", while 7 is written out. The sprite number differs by currency:
    // 0 for Soft, 1 for Hard.
    coins->Set(ResourceValue(ResourceType::Soft, ResourceValue::BigNumber(1500.0f)));
    gems->Set(ResourceValue(ResourceType::Hard, ResourceValue::BigNumber(7.0f)));
    EXPECT_EQ(driver->Text("UI/MainPanel/Safe/Wallet/Coins/Text"), "<sprite=0> 1.5K");
    EXPECT_EQ(driver->Text("UI/MainPanel/Safe/Wallet/Gems/Text"), "<sprite=1> 7");
}

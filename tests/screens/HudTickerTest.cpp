// The HUD ticker on the economy scene with the shipped top bar and nuke panel in the UI
// container and a strike controller that records its buttons. AA (AA-1, AA-2) is the
// player's country in the tests that approve it; the ticker lists tank, plane and ship.
#include "../gameplay/EconomyFixture.h"
#include "engine/ui/Label.h"
#include "gameplay/Controllers/UIHandler.h"
#include "gameplay/Services/NukeServices.h"
#include "screens/Battle/NukePanel.h"
#include "screens/HUD/TopPanel.h"

using namespace GameplayTest;

namespace {

// Runs the HUD ticker inside the economy scene and reads its results from the label texts, the
// bar's visibility and the values recorded by the main panel. SetUp hands the scene a callback
// that loads both panels and adds the fake controller, the ticker and its army list, so the tests
// start with everything wired. Approving a country starts the calendar, and Ticks then moves it a
// counted number of steps through the dates the ticker reports. The fake controller only counts
// presses and returns preset values, so a test raises the selection event itself.
class RecordingNukeController : public Engine::Object, public IEntityComponentInit, public TQ::Gameplay::Services::INukeController {
public:
    void Initialize(EntitySystem&) override {}
    void SelectButton() override { ++selects; }
    void CancelButton() override { ++cancels; }
    Engine::TimeSpan NukeETA() const override { return eta; }
    bool CanNuke() const override { return canNuke; }
    float NukeTimerNormalized() const override { return fill; }
    Engine::Event<bool>& OnNukeSelectionChanged() override { return selection; }

    int selects = 0, cancels = 0;
    // The preset time and fill are values a test can recognise when they turn up in the main
    // panel: 125 seconds and a quarter.
    Engine::TimeSpan eta{125};
    bool canNuke = false;
    float fill = 0.25f;
    Engine::Event<bool> selection;
};

class HudTicker : public EconomyFixture {
protected:
    // The base set-up runs first, then the callback is stored, and only then is the economy built.
    // The panels are created inside the callback, so storing it after BuildEconomy would leave
    // both pointers null and fail the two assertions at the end.
    void SetUp() override {
        EconomyFixture::SetUp();
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        afterEconomy = [this, planetRoot] {
            // The asset root points at the shipped assets only while the two panels are loaded. It
            // is set to the fixtures directory again before the components are added, so later
            // loads read the fixtures.
            Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
            auto* ui = runtime->Find("UI", true);
            top = runtime->Instantiate("UI/Panels/TopPanel", ui)->GetComponent<TQ::UI::TopPanel>();
            nukePanel = runtime->Instantiate("UI/Panels/NukePanel", ui)->GetComponent<TQ::UI::NukePanel>();
            Engine::Assets::SetRoot(planetRoot);
            nuke = Add<RecordingNukeController>();
            ticker = Add<UIHandler>();
            auto army = [](const char* key, const char* glyph) {
                return MakeTyped<GenerationArmyData>("GenerationArmyData", {{"_key", key}, {"_maxLevel", 10}, {"_Glyphindex", glyph}});
            };
            ticker->SetArmiesData({army("tank", "31"), army("plane", "32"), army("ship", "33")});
            ticker->OnDateChanged += [this](int d, int m, int y) { dates.push_back({d, m, y}); };
        };
        BuildEconomy();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(nukePanel, nullptr);
    }

    std::string Text(const std::string& path) {
        auto* object = runtime->Find("UI/TopPanel/" + path, true);
        auto* label = object ? object->GetComponent<Engine::Label>() : nullptr;
        return label ? label->Text() : "<none>";
    }
    // Frames of half a second until `ticks` more calendar steps have happened.
    void Ticks(size_t ticks) {
        // The target counts from the dates already seen, so calls can follow one another:
        // Ticks(30) and then Ticks(330) end at 360 dates. The guard of 10000 frames ends the loop
        // if the calendar stands still, and the exact comparison also fails if one frame adds two
        // dates.
        const size_t target = dates.size() + ticks;
        for (int guard = 0; dates.size() < target && guard < 10000; ++guard) Step(1, 0.5f);
        ASSERT_EQ(dates.size(), target);
    }

    TQ::UI::TopPanel* top = nullptr;
    TQ::UI::NukePanel* nukePanel = nullptr;
    RecordingNukeController* nuke = nullptr;
    UIHandler* ticker = nullptr;
    std::vector<std::array<int, 3>> dates;
};

TEST_F(HudTicker, BeforeAPlayerCountryNothingIsWrittenAndTheCalendarStandsStill) {
    // Forty frames of half a second are 20 seconds of play without a single date.
    Step(40, 0.5f);
    EXPECT_TRUE(dates.empty());
    EXPECT_EQ(top->Day(), 1);
    EXPECT_FALSE(top->gameObject()->ActiveSelf());
    EXPECT_EQ(mainPanel->nukeTimerCalls, 0);
    const std::string incomeText = Text("Income/Text");
    const std::string regionsText = Text("Regions/Count");
    income->SetIncome(BigNumber(1500.0f));
    Step(4, 0.5f);
    EXPECT_EQ(Text("Income/Text"), incomeText);
    EXPECT_EQ(Text("Regions/Count"), regionsText);
}

// The player's country shows the bar and writes its statistics at once, with no tick and no
// income change; every change of that country writes them again.
TEST_F(HudTicker, ThePlayersCountryShowsTheBarAndEachOfItsChangesRewritesTheStats) {
    Approve("AA");
    EXPECT_TRUE(top->gameObject()->ActiveSelf());
    EXPECT_EQ(Text("Regions/Count"), "2");
    EXPECT_EQ(Text("Army"), "");
    auto capital = Country("AA")->Capital();
    ASSERT_NE(capital, nullptr);
    // Listed order, not the capital's: ship comes after tank; inf is not listed.
    for (auto [key, level] : {std::pair{"ship", 2}, std::pair{"inf", 7}, std::pair{"tank", 3}}) {
        capital->AddArmyType(key);
        // The level is set silently, so the test raises the country's change event once, after all
        // three armies are in place.
        capital->Armies().back()->SilentSetLevel(level);
    }
    capital->TriggerChangeEvent();
    EXPECT_EQ(Text("Army"), "<sprite=31>3<sprite=33>2");
}

TEST_F(HudTicker, ThirtyTicksMakeTheFirstOfFebruaryAndThreeHundredSixtyTheFirstOfJanuaryNextYear) {
    Approve("AA");
    // Months have 30 days here: 30 steps from 1 January 2000 reach 1 February, and another 330
    // complete the 360-day year.
    Ticks(30);
    EXPECT_EQ(Text("Date/Day"), "01");
    EXPECT_EQ(Text("Date/Month"), "FEB");
    EXPECT_EQ(dates.back(), (std::array<int, 3>{1, 2, 2000}));
    Ticks(330);
    EXPECT_EQ(Text("Date/Day"), "01");
    EXPECT_EQ(Text("Date/Month"), "JAN");
    EXPECT_EQ(Text("Date/Year"), "2001");
    int d = 0, m = 0, y = 0;
    ticker->GetCurrentDate(d, m, y);
    EXPECT_EQ((std::array<int, 3>{d, m, y}), (std::array<int, 3>{1, 1, 2001}));
}

TEST_F(HudTicker, AnIncomeOf1500ShowsAsPlusOnePointFiveKPerSecondAndTheStrikeTimerFollowsTheController) {
    Approve("AA");
    // One farm (10) at incomemult 1.5, boosted a hundredfold.
    SetBuildings(*Region("AA-2"), {{"FARM", 1}});
    // 10 x 1.5 x 100 = 1500, which the next assertion confirms before any text is compared.
    income->SetIncomeMultiplier(100, Country("AA"));
    ASSERT_EQ(income->Income().ToString(), BigNumber(1500.0f).ToString());
    Ticks(1);
    EXPECT_EQ(Text("Income/Text"), "+1.5K/s");
    EXPECT_EQ(Text("Income/Text"), "+" + BigNumber(1500.0f).ToString() + "/s");
    // Writes made so far are taken as the base, so the later check proves that one tick writes the
    // timer exactly once.
    const int calls = mainPanel->nukeTimerCalls;
    EXPECT_GE(calls, 1);
    EXPECT_DOUBLE_EQ(mainPanel->nukeEta.seconds, 125);
    EXPECT_FALSE(mainPanel->nukeInteractable);
    EXPECT_FLOAT_EQ(mainPanel->nukeFill, 0.25f);
    nuke->canNuke = true;
    Ticks(1);
    EXPECT_EQ(mainPanel->nukeTimerCalls, calls + 1);
    EXPECT_TRUE(mainPanel->nukeInteractable);
}

TEST_F(HudTicker, TheStrikeSelectionSwapsTheNukeButtonForTheNukePanelAndTheButtonsReachTheController) {
    Approve("AA");
    mainPanel->nuke->onClick.Invoke();
    EXPECT_EQ(nuke->selects, 1);
    // The press above was only counted by the fake, so the selection has to be raised by hand
    // before the panels can swap.
    nuke->selection.Invoke(true);
    EXPECT_TRUE(nukePanel->IsShown());
    EXPECT_FALSE(mainPanel->nuke->gameObject()->ActiveSelf());
    ASSERT_NE(nukePanel->CancelButton(), nullptr);
    nukePanel->CancelButton()->onClick.Invoke();
    EXPECT_EQ(nuke->cancels, 1);
    nuke->selection.Invoke(false);
    EXPECT_FALSE(nukePanel->IsShown());
    EXPECT_TRUE(mainPanel->nuke->gameObject()->ActiveSelf());
}

}  // namespace

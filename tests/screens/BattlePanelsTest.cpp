// The power bars, the fighting, nuke and result panels, the aggression flash and the
// last-country pop-up, from their shipped templates (a bar of width 200 written here).
#include "PanelFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "screens/Battle/DoubleProgressBar.h"
#include "screens/Battle/EnemyRegionAggressionPanel.h"
#include "screens/Battle/FightingPanel.h"
#include "screens/Battle/LastCountryPopUP.h"
#include "screens/Battle/NukePanel.h"
#include "screens/Battle/WinLosePanel.h"

#include <nlohmann/json.hpp>

using namespace ScreensTest;

namespace {

// A bar 200 units wide with both labels; `type` is the bar class.
Engine::Json Bar(const std::string& type, float multiplier) {
    // The one anchor number serves as anchor x and pivot x, so a half hangs on its own edge of the
    // bar (0 left, 1 right) and grows inward when its width changes. Both x anchors are equal, so
    // the width is just the x of _sizeDelta. In y the anchors run from 0 to 1, which gives it the
    // full height of the bar.
    auto half = [](const char* name, float anchor) {
        return Engine::Json{{"name", name},
                            {"components", {{{"$type", "Engine.RectTransform"}, {"_anchorMin", {anchor, 0}}, {"_anchorMax", {anchor, 1}},
                                             {"_pivot", {anchor, 0.5}}, {"_sizeDelta", {100, 0}}},
                                            {{"$type", "Engine.Image"}}}}};
    };
    // Every bar gets all three labels, Timer included, even where the component has no field that
    // points to it.
    auto label = [](const char* name) {
        return Engine::Json{{"name", name}, {"components", {{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Label"}}}}};
    };
    // The references are paths that start at the template's root, so they must follow the object
    // names given below.
    Engine::Json component = {{"$type", type},           {"_leftImage", {{"$ref", "Bar/Left"}}},  {"_rightImage", {{"$ref", "Bar/Right"}}},
                              {"_leftText", {{"$ref", "Bar/LeftText"}}}, {"_rightText", {{"$ref", "Bar/RightText"}}},
                              {"_widthMultiplier", multiplier}};
    // Only the pop-up bar has a time to show, so only its component gets the timer field.
    if (type == "TQ.UI.BattlePopUp") component["_timerText"] = {{"$ref", "Bar/Timer"}};
    return {{"name", "Bar"},
            {"components", {{{"$type", "Engine.RectTransform"}, {"_sizeDelta", {200, 40}}}, component}},
            {"children", {half("Left", 0), half("Right", 1), label("LeftText"), label("RightText"), label("Timer")}}};
}

// Adds nothing to PanelFixture; it just gives the bar tests a suite name of their own.
class Bars : public PanelFixture {};

}  // namespace

// Half width = value / max(total, 1) x bar width x multiplier. For 30 and 10 the left half is 30 /
// 40 x 200 = 150, and a multiplier of 0.5 makes it 75. The lower limit of 1 also keeps the pair 0,
// 0 from dividing by zero.
TEST_F(Bars, HalvesShareTheBarByTheirValuesOverATotalOfAtLeastOne) {
    struct Case {
        float a, b, multiplier;
        float left, right;
        std::string leftText, rightText;
    } cases[] = {
        {0.4f, 0.4f, 1, 80, 80, "0", "0"},  // the total is clamped to 1: 0.4 of the bar each
        {0, 0, 1, 0, 0, "0", "0"},
        {30, 10, 1, 150, 50, "30", "10"},
        {30, 10, 0.5f, 75, 25, "30", "10"},
        {2.5f, 7.5f, 1, 50, 150, "3", "8"},  // labels round half away from zero
    };
    for (const auto& c : cases) {
        auto* root = Build(Bar("TQ.UI.DoubleProgressBar", c.multiplier));
        auto* bar = root->GetComponent<TQ::UI::DoubleProgressBar>();
        // The maximum is the sum of the pair, so with multiplier 1 and a sum of at least 1 the two
        // halves fill the bar exactly.
        bar->SetMaxValue(c.a + c.b);
        EXPECT_FLOAT_EQ(bar->Width(), 200);
        bar->SetValues(c.a, c.b);
        driver->PumpFrames(1);
        EXPECT_NEAR(Width("Bar/Left"), c.left, 1e-3f) << c.a << ", " << c.b;
        EXPECT_NEAR(Width("Bar/Right"), c.right, 1e-3f) << c.a << ", " << c.b;
        EXPECT_EQ(Text("Bar/LeftText"), c.leftText);
        EXPECT_EQ(Text("Bar/RightText"), c.rightText);
        // The next case builds another object named Bar. Removing this one at once keeps paths
        // such as Bar/Left down to a single object.
        runtime->DestroyImmediate(root);
    }
}

// The stronger side takes the drawn share of the weaker side's value on top of its own, and the
// weaker side keeps the rest. With 50 against 150 and a draw of 0.2, 10 changes hands: 40 and 160
// are drawn while the labels still read 50 and 150.
TEST_F(Bars, BattlePopUpDrawsTheStrongerSideWithAShareOfTheWeakerAndKeepsTheTrueLabels) {
    auto* bar = Build(Bar("TQ.UI.BattlePopUp", 1))->GetComponent<TQ::UI::BattlePopUp>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::pair<float, float>> asked;
    float r = 0.3f;
    // Stands in for the random draw: it notes the range it was asked for and returns whatever r
    // holds at that moment, since r is captured by reference.
    bar->SetRandomSource([&](float min, float max) {
        asked.emplace_back(min, max);
        return r;
    });
    // With a maximum of 200 on a bar 200 wide, one unit of value is one unit of width, so the
    // expected widths below are the skewed values themselves.
    bar->SetMaxValue(200);
    struct Case {
        float attacker, defender, r;
        float left, right;
    } cases[] = {
        {100, 100, 0.3f, 130, 70},   // a tie counts for the attacker
        {50, 150, 0.2f, 40, 160},    // the defender is stronger
        {150, 50, 0.4f, 170, 30},
    };
    for (const auto& c : cases) {
        // Must be set before SetValues(), which makes the draw for this case.
        r = c.r;
        bar->SetValues(c.attacker, c.defender);
        driver->PumpFrames(1);
        EXPECT_NEAR(Width("Bar/Left"), c.left, 1e-3f) << c.attacker << " vs " << c.defender;
        EXPECT_NEAR(Width("Bar/Right"), c.right, 1e-3f) << c.attacker << " vs " << c.defender;
        EXPECT_EQ(Text("Bar/LeftText"), Engine::Format::Number(c.attacker, "0"));
        EXPECT_EQ(Text("Bar/RightText"), Engine::Format::Number(c.defender, "0"));
    }
    // A new draw on every call, from 0.2 to 0.4.
    EXPECT_EQ(asked, (std::vector<std::pair<float, float>>(3, {0.2f, 0.4f})));
    // The time is rounded to whole seconds: 12.4 gives 12 here, and 12.6 gives 13 in the fighting
    // panel's test.
    bar->SetTime(12.4f);
    EXPECT_EQ(Text("Bar/Timer"), "12s");
    // The displayed pair keeps the sum.
    auto [a, b] = TQ::UI::BattlePopUp::Skewed(70, 30, 0.25f);
    // A share of 0.25 moves 7.5 of the 30 across, which gives 77.5 and 22.5. The skew only shifts
    // units between the sides, so a bar that was full before it stays full.
    EXPECT_FLOAT_EQ(a + b, 100);
}

// Follows the panel from its hidden start through one update to the button and back to hidden. The
// bar obeys the same skew rule as the battle pop-up, on a different width.
TEST_F(PanelFixture, FightingPanelSkewsItsBarShowsTheTrueValuesAndRunsReinforcements) {
    auto* panel = Open<TQ::UI::FightingPanel>("UI/Panels/FightingPanel");
    ASSERT_NE(panel, nullptr);
    // Opening the template is enough to make the panel available under its service interface, even
    // while it is still hidden.
    EXPECT_EQ(container->GetElementByType<TQ::Gameplay::Services::IFightingPanel>(), panel);
    EXPECT_FALSE(Active("FightingPanel"));
    panel->Show();
    driver->PumpFrames(1);
    EXPECT_TRUE(Active("FightingPanel"));
    // The draw is fixed before UpdateData(), otherwise the widths below would vary from run to
    // run.
    panel->SetRandomSource([](float, float) { return 0.3f; });
    // The third number is the bar's maximum, here equal to 120 + 80. The left half is then 144 /
    // 200 x 600 = 432 and the right one 56 / 200 x 600 = 168, together the full 600.
    panel->UpdateData(120, 80, 200, 12.6f);
    driver->PumpFrames(1);
    // (120 + 0.3 x 80, 0.7 x 80) = (144, 56) of the 600-unit bar.
    EXPECT_NEAR(Width("FightingPanel/Bar/Left"), 432, 1e-2f);
    EXPECT_NEAR(Width("FightingPanel/Bar/Right"), 168, 1e-2f);
    EXPECT_EQ(Text("FightingPanel/Bar/LeftText"), "120");
    EXPECT_EQ(Text("FightingPanel/Bar/RightText"), "80");
    EXPECT_EQ(Text("FightingPanel/Timer"), "13s");

    // Two different sprites, so that swapped flags would fail the checks.
    auto left = Engine::Sprite::Find("UI/SpriteAtlas:flag");
    auto right = Engine::Sprite::Find("UI/SpriteAtlas:crown");
    panel->SetFlags(left, right);
    EXPECT_EQ(Get<Engine::Image>("FightingPanel/LeftFlag")->GetSprite(), left);
    EXPECT_EQ(Get<Engine::Image>("FightingPanel/RightFlag")->GetSprite(), right);

    int sent = 0;
    // Registered callbacks add up instead of replacing each other, and a null one is skipped. The
    // steps of 1 and 10 make the total tell which ones ran: 11 means each of the two ran exactly
    // once.
    panel->RegisterReinforcementCallback([&] { ++sent; });
    panel->RegisterReinforcementCallback(nullptr);
    panel->RegisterReinforcementCallback([&] { sent += 10; });
    EXPECT_TRUE(Click("FightingPanel/Reinforce"));
    EXPECT_EQ(sent, 11);
    panel->Hide();
    EXPECT_FALSE(Active("FightingPanel"));
}

TEST_F(PanelFixture, ResultTextListsTheLossesInRedAndOnAWinTheConqueredRegion) {
    using TQ::UI::WinLosePanel;
    // The first unit type lost 2, the second lost none. Entries with a count of 0 leave no trace
    // in the text, and the third argument does not show up either.
    const std::vector<UIUnitData> lost = {UIUnitData(2, "<sprite=7>", "A"), UIUnitData(0, "<sprite=8>", "B")};
    const std::vector<UIUnitData> none;
    EXPECT_EQ(WinLosePanel::ResultText(&lost, true), "<color=red>2<sprite=7></color><color=green>+1<sprite=3></color>");
    EXPECT_EQ(WinLosePanel::ResultText(&lost, false), "<color=red>2<sprite=7></color>");
    // An empty list still writes the red pair of tags with nothing between them; only a null list
    // gives no text at all.
    EXPECT_EQ(WinLosePanel::ResultText(&none, true), "<color=red></color><color=green>+1<sprite=3></color>");
    EXPECT_EQ(WinLosePanel::ResultText(nullptr, true), "");

    auto* panel = Open<WinLosePanel>("UI/Panels/WinLosePanel");
    ASSERT_NE(panel, nullptr);
    panel->Show(&lost, true);
    EXPECT_TRUE(Active("WinLosePanel/Window/Win"));
    EXPECT_FALSE(Active("WinLosePanel/Window/Lose"));
    // Both result labels get the same text whichever window is showing.
    for (const char* label : {"WinLosePanel/Window/Win/Result", "WinLosePanel/Window/Lose/Result"})
        EXPECT_EQ(Text(label), "<color=red>2<sprite=7></color><color=green>+1<sprite=3></color>") << label;
    // The sprites come in text order: 7 from the lost units, then 3 from the conquered region.
    EXPECT_EQ(Sprites("WinLosePanel/Window/Win/Result"), (std::vector<int>{7, 3}));
    // Null clears the labels, even on a win.
    panel->Show(nullptr, true);
    EXPECT_EQ(Text("WinLosePanel/Window/Win/Result"), "");

    // Switched off by any means (here its parent), both sub-panels go off with it.
    ui->SetActive(false);
    // The parent is switched on again first, so the false below cannot come from the parent being
    // off: the panel itself has to be off.
    ui->SetActive(true);
    EXPECT_FALSE(Active("WinLosePanel"));
    // After being switched off from outside, the panel must open normally again and show only the
    // window of the new result.
    panel->Show(&lost, false);
    EXPECT_TRUE(Active("WinLosePanel/Window/Lose"));
    EXPECT_FALSE(Active("WinLosePanel/Window/Win"));
    panel->Hide();
    EXPECT_FALSE(Active("WinLosePanel"));
    // Reads the window's own flag, because the hidden panel above it must not be what makes it
    // count as off.
    EXPECT_FALSE(Object("WinLosePanel/Window/Lose")->ActiveSelf());
}

// DisableReturnButton() leaves a request that the next opening uses up. The opening in progress is
// untouched, the following one has no Cancel button, and the one after that has it again.
TEST_F(PanelFixture, NukePanelHidesItsCancelButtonForTheNextOpeningOnly) {
    auto* panel = Open<TQ::UI::NukePanel>("UI/Panels/NukePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(container->GetElementByType<TQ::Gameplay::Services::INukePanel>(), panel);
    panel->SetShown(true);
    EXPECT_TRUE(Active("NukePanel/Cancel"));
    panel->DisableReturnButton();  // while open: the current opening keeps it
    EXPECT_TRUE(Active("NukePanel/Cancel"));
    panel->SetShown(false);
    panel->SetShown(true);
    EXPECT_FALSE(Active("NukePanel/Cancel"));
    panel->SetShown(false);
    // The request was spent by the opening before, so this one shows the button without any call
    // to bring it back.
    panel->SetShown(true);
    EXPECT_TRUE(Active("NukePanel/Cancel"));

    // The panel adds the sprite tag to the bare number itself, so callers pass only the digits.
    panel->SetRegionPowerText("120");
    EXPECT_EQ(Text("NukePanel/Power"), "120<sprite=30 tint>");
    auto runs = Get<Engine::Label>("NukePanel/Power")->Runs();
    // Stops the test before runs[1] is read from a list that is too short. Run 0 is the number,
    // run 1 the tinted sprite.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1].kind == Engine::TextRun::Kind::Sprite && runs[1].sprite == 30 && runs[1].tint);

    std::vector<std::string> calls;
    // The panel exposes its buttons and the listeners are added to them directly, one each, so a
    // press on one must not reach the other.
    panel->ApproveButton()->onClick.Add([&] { calls.push_back("launch"); });
    panel->CancelButton()->onClick.Add([&] { calls.push_back("cancel"); });
    EXPECT_TRUE(Click("NukePanel/Launch"));
    EXPECT_TRUE(Click("NukePanel/Cancel"));
    EXPECT_EQ(calls, (std::vector<std::string>{"launch", "cancel"}));
}

TEST_F(PanelFixture, AggressionFlashFiresTheTriggerAndPlaysTheClipOfWhatExists) {
    auto* panel = Open<TQ::UI::EnemyRegionAggressionPanel>("UI/Panels/EnemyRegionAggressionPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(container->GetElementByType<TQ::Gameplay::Services::IEnemyRegionAggressionPanel>(), panel);
    panel->Show();
    auto* animator = Get<Engine::Animator>("EnemyRegionAggressionPanel");
    auto* animation = Get<Engine::Animation>("EnemyRegionAggressionPanel");
    // One Show() fires the trigger once and plays the clip once; the two effects do not depend on
    // each other.
    EXPECT_EQ(animator->CountOf(Engine::AnimatorCall::Kind::SetTrigger, "Show"), 1);
    EXPECT_EQ(animation->PlayCalls(), std::vector<std::string>{"Flash"});
    // Without either it does nothing, quietly.
    Engine::LogCapture log;
    // Made from the component alone, without the template, so it has neither an Animator nor an
    // Animation. The log is already being captured here, so errors from its creation would count
    // too.
    auto* bare = runtime->CreateObject("Bare", ui)->AddComponent<TQ::UI::EnemyRegionAggressionPanel>();
    bare->Show();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(PanelFixture, LastCountryPopUpRunsItsTwoActionsFromItsTwoButtons) {
    auto* popup = Open<TQ::UI::LastCountryPopUP>("UI/Panels/LastCountryPopUP");
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> calls;
    popup->SetVisible(true);
    popup->SetName("France");
    EXPECT_EQ(Text("LastCountryPopUP/Name"), "France");
    EXPECT_TRUE(Click("LastCountryPopUP/Close"));
    EXPECT_TRUE(Click("LastCountryPopUP"));  // the pop-up itself is its button
    EXPECT_TRUE(calls.empty());                       // no action set: nothing happens
    popup->OnClicked = [&] { calls.push_back("clicked"); };
    popup->OnClosed = [&] { calls.push_back("closed"); };
    // Close lies inside the pop-up, which is a button itself. A press on it must run only its own
    // action; if it also reached the pop-up, an extra "clicked" would appear between the two
    // entries.
    Click("LastCountryPopUP/Close");
    Click("LastCountryPopUP");
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "clicked"}));
    popup->SetVisible(false);
    EXPECT_FALSE(Active("LastCountryPopUP"));
}

// The template anchors the pop-up at the top of the screen: a screen point still puts its
// pivot (the middle of its top edge) there, not half a screen higher.
TEST_F(PanelFixture, LastCountryPopUpHangsFromTheScreenPointItIsGiven) {
    auto* popup = Open<TQ::UI::LastCountryPopUP>("UI/Panels/LastCountryPopUP");
    ASSERT_NE(popup, nullptr);
    popup->SetVisible(true);
    driver->PumpFrames(1);
    auto* rect = Engine::RectTransform::Of(popup->gameObject());
    ASSERT_NE(rect, nullptr);
    // Two points far apart: the second shows that the position is set anew each time and not added
    // to the one before.
    for (glm::vec2 point : {glm::vec2(540, 900), glm::vec2(300, 1400)}) {
        popup->SetScreenPosition(point);
        driver->PumpFrames(1);
        // Screen pixels run down, so the top edge is the smallest y of the corners. The start
        // value is larger than any corner, so the first one always replaces it.
        float top = 1e9f;
        for (const auto& corner : rect->ScreenCorners()) top = std::min(top, corner.y);
        // The pivot is in the middle of the width, so the centre's x must match the point; y is
        // compared at the top edge instead, with a tolerance of one pixel.
        EXPECT_NEAR(rect->ScreenCenter().x, point.x, 1.0f);
        EXPECT_NEAR(top, point.y, 1.0f);
    }
}

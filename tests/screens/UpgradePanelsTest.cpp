// The economy and factory upgrade panels and their rows, from the shipped templates.
#include "EconomyPanelsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "screens/Upgrades/EconomyUpgradeItem.h"
#include "screens/Upgrades/EconomyUpgradePanel.h"
#include "screens/Upgrades/FactoryUpgradeItem.h"
#include "screens/Upgrades/FactoryUpgradePanel.h"
#include "screens/Upgrades/UpgradeRowText.h"

using namespace EconomyScreensTest;
using TQ::UI::EconomyUpgradePanel;
using TQ::UI::FactoryUpgradePanel;
using TQ::UI::UpgradeRowText;

namespace {

// Tests the economy and factory upgrade panels as built from templates: row models go in through
// SetItems, and the tests read texts, active flags and fills back by object path and click the
// buttons. Each of the two fixtures opens one panel in the container, initializes it, shows it and
// pumps a frame. Actions of models made by Row() write the row index and "coins" or "ad" to
// clicks, which shows which action ran. Two tests need neither fixture: one checks the text
// helpers directly, the other opens both panels with seven rows each.
class Economy : public EconomyPanelsFixture {
protected:
    void SetUp() override {
        EconomyPanelsFixture::SetUp();
        Open({Shipped("UI/Panels/EconomyUpgradePanel")});
        panel = container->GetElementByType<TQ::Gameplay::Services::IEconomyUpgradePanel>();
        ASSERT_NE(panel, nullptr);
        panel->Initialize();
        panel->Show();
        driver->PumpFrames(1);
    }
    TQ::Gameplay::Services::IEconomyUpgradePanel* panel = nullptr;
};

// Keeps the panel twice: as the service interface for most calls, and as the concrete class for
// Row, IsShowing and SetNoImmediateVisibility. Initialize wires the toggle button on each call, so
// SetUp calls it exactly once.
class Factory : public EconomyPanelsFixture {
protected:
    void SetUp() override {
        EconomyPanelsFixture::SetUp();
        Open({Shipped("UI/Panels/FactoryUpgradePanel")});
        panel = container->GetElementByType<TQ::Gameplay::Services::IFactoryUpgradePanel>();
        ASSERT_NE(panel, nullptr);
        concrete = dynamic_cast<FactoryUpgradePanel*>(panel);
        panel->Initialize();
        panel->Show();
        driver->PumpFrames(1);
    }
    // Reads the animator's flag, not the panel's own IsShowing(), so a test can check that the two
    // agree.
    bool Showing() const { return concrete->GetComponent<Engine::Animator>()->GetBool("Showing"); }
    TQ::Gameplay::Services::IFactoryUpgradePanel* panel = nullptr;
    FactoryUpgradePanel* concrete = nullptr;
};

}  // namespace

TEST(UpgradeRowText, MultiplierSuffixNameKeysAndBuyCaptions) {
    // No suffix appears up to 1.01. Above that the multiplier is rounded to a whole number, so
    // 1.02 still reads (x1) and 1.5 already reads (x2).
    struct Suffix {
        float multiplier;
        const char* text;
    } suffixes[] = {{1.0f, ""}, {1.01f, ""}, {1.02f, " (x1)"}, {1.5f, " (x2)"}, {3.0f, " (x3)"}, {4.0f, " (x4)"}};
    for (const auto& c : suffixes) EXPECT_EQ(UpgradeRowText::MultiplierSuffix(c.multiplier), c.text) << c.multiplier;

    // The economy key has a capital first letter and the rest in lower case, the factory key keeps
    // the name's case. A name already in brackets passes through unchanged, which is why
    // "[OilRig]" keeps its inner capital.
    struct Name {
        const char* name;
        const char* economy;
        const char* factory;
    } names[] = {{"FARM", "[Farm]", "[FARM]"}, {"oil rig", "[Oil rig]", "[oil rig]"}, {"Barracks", "[Barracks]", "[Barracks]"},
                 {"[OilRig]", "[OilRig]", "[OilRig]"}, {"", "[]", "[]"}};
    for (const auto& c : names) {
        EXPECT_EQ(UpgradeRowText::EconomyNameKey(c.name), c.economy) << c.name;
        EXPECT_EQ(UpgradeRowText::FactoryNameKey(c.name), c.factory) << c.name;
    }

    // The word may stand anywhere in the caption and in any case, so "REBUY" counts; "BU Y" is
    // broken by the space and does not.
    for (const char* caption : {"BUY", "buy", "Buy now", "REBUY"}) EXPECT_TRUE(UpgradeRowText::IsBuyCaption(caption)) << caption;
    for (const char* caption : {"LVL. 3", "MAX LVL.", "UPGRADE", "BU Y", ""}) EXPECT_FALSE(UpgradeRowText::IsBuyCaption(caption)) << caption;
}

TEST_F(EconomyPanelsFixture, FiveItemsOnSevenRowsShowRowsZeroToFourAndAnEighthItemFindsNoRow) {
    Open({WithRows("EconomyUpgradePanel", "EconomyUpgradeItem", "economicsItems", 7),
          WithRows("FactoryUpgradePanel", "FactoryUpgradeItem", "_militaryItems", 7)});
    auto* economy = container->GetElementByType<EconomyUpgradePanel>();
    auto* factory = container->GetElementByType<FactoryUpgradePanel>();
    ASSERT_TRUE(economy && factory);
    ASSERT_EQ(economy->RowCount(), 7u);
    ASSERT_EQ(factory->RowCount(), 7u);
    economy->Show();
    factory->Show();
    // Five items leave two of the seven rows empty, eight are one more than the rows can hold.
    std::vector<UpgradeData> five, eight;
    for (int i = 0; i < 5; ++i) five.push_back(Row(i, 1, true, "LVL. " + std::to_string(i)));
    for (int i = 0; i < 8; ++i) eight.push_back(Row(i, 1, true, "LVL. " + std::to_string(i)));
    economy->SetItems(five, 1);
    factory->SetItems(five, 1);
    for (int i = 0; i < 7; ++i) {
        std::string row = "/Row" + std::to_string(i);
        EXPECT_EQ(Active("EconomyUpgradePanel" + row), i < 5) << i;
        EXPECT_EQ(Active("FactoryUpgradePanel" + row), i < 5) << i;
        if (i < 5) {
            EXPECT_EQ(Text("EconomyUpgradePanel" + row + "/Upgrade/Caption"), "LVL. " + std::to_string(i));
            EXPECT_EQ(Text("FactoryUpgradePanel" + row + "/Upgrade/Caption"), "LVL. " + std::to_string(i));
        }
    }
    economy->SetItems(eight, 1);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Active("EconomyUpgradePanel/Row" + std::to_string(i))) << i;
    // The eighth item is dropped and does not overwrite the last row, which still shows item 6.
    EXPECT_EQ(Text("EconomyUpgradePanel/Row6/Upgrade/Caption"), "LVL. 6");
    // Back to fewer: the rows beyond go away again.
    economy->SetItems({Row(0, 1, true)}, 1);
    EXPECT_TRUE(Active("EconomyUpgradePanel/Row0"));
    EXPECT_FALSE(Active("EconomyUpgradePanel/Row1"));
}

// The pair 1.01 and 1.02 sits on either side of the point where the suffix starts. At level 0 even
// a multiplier of 3 adds nothing, while level 10 is treated like any other built level.
TEST_F(Economy, TheIncomeSuffixFollowsTheMultiplierAndNeverShowsAtLevelZero) {
    struct Case {
        float multiplier;
        int level;
        const char* income;
    } cases[] = {{1.01f, 2, "+2<sprite=0>/s"}, {1.02f, 2, "+2<sprite=0>/s (x1)"}, {3.0f, 2, "+2<sprite=0>/s (x3)"},
                 {3.0f, 0, "+2<sprite=0>/s"}, {4.0f, 10, "+2<sprite=0>/s (x4)"}};
    for (const auto& c : cases) {
        panel->SetItems({Row(0, c.level, true)}, c.multiplier);
        EXPECT_EQ(Text("EconomyUpgradePanel/Row0/Income"), c.income) << c.multiplier << " level " << c.level;
    }
}

TEST_F(Factory, TheIncomeSuffixFollowsTheMultiplierAndNeverShowsAtLevelZero) {
    // One multiplier serves the whole panel, but the level is judged row by row: both rows get 4,
    // and only the one at level 2 shows it.
    panel->SetItems({Row(0, 2, true), Row(1, 0, true)}, 4.0f);
    EXPECT_EQ(Text("FactoryUpgradePanel/Row0/Income"), "+2<sprite=0>/s (x4)");
    EXPECT_EQ(Text("FactoryUpgradePanel/Row1/Income"), "+2<sprite=0>/s");
    // The refill with 1.01 also has to take away the suffix written by the first call.
    panel->SetItems({Row(0, 2, true)}, 1.01f);
    EXPECT_EQ(Text("FactoryUpgradePanel/Row0/Income"), "+2<sprite=0>/s");
}

TEST_F(Economy, ARowShowsPurchaseOrUpgradeByLevelAndTheAdButtonWhenItCannotBuy) {
    // One row for each state, given as index, level, whether it can be bought, and caption: not
    // built, built and affordable, built but too dear, and at the maximum.
    panel->SetItems({Row(0, 0, false, "BUY"), Row(1, 3, true, "LVL. 3"), Row(2, 3, false, "LVL. 3"), Row(3, 10, true, "MAX LVL.")}, 1);
    driver->PumpFrames(1);
    // Level 0: the purchase button, its own "[Buy]" and the price; it stays clickable.
    EXPECT_TRUE(Active("EconomyUpgradePanel/Row0/Purchase"));
    EXPECT_FALSE(Active("EconomyUpgradePanel/Row0/Upgrade"));
    EXPECT_EQ(Text("EconomyUpgradePanel/Row0/Purchase/Caption"), "Buy");
    EXPECT_EQ(Text("EconomyUpgradePanel/Row0/Purchase/Price"), "250<sprite=0>");
    // The factory panel differs here: its purchase button is greyed when the row cannot be bought.
    EXPECT_TRUE(Interactable("EconomyUpgradePanel/Row0/Purchase"));
    EXPECT_TRUE(Active("EconomyUpgradePanel/Row0/Ad"));
    // Built and affordable: the upgrade button, no ad.
    EXPECT_TRUE(Active("EconomyUpgradePanel/Row1/Upgrade"));
    EXPECT_TRUE(Interactable("EconomyUpgradePanel/Row1/Upgrade"));
    EXPECT_FALSE(Active("EconomyUpgradePanel/Row1/Ad"));
    EXPECT_EQ(Text("EconomyUpgradePanel/Row1/Upgrade/Caption"), "LVL. 3");
    // Built, not affordable: the upgrade button greyed, the ad offered.
    EXPECT_FALSE(Interactable("EconomyUpgradePanel/Row2/Upgrade"));
    EXPECT_TRUE(Active("EconomyUpgradePanel/Row2/Ad"));
    EXPECT_EQ(Text("EconomyUpgradePanel/Row3/Upgrade/Caption"), "MAX LVL.");
    // Stars: 0.2 a level, the background by the maximum.
    EXPECT_FLOAT_EQ(Fill("EconomyUpgradePanel/Row1/Stars/Fill"), 0.6f);
    EXPECT_FLOAT_EQ(Fill("EconomyUpgradePanel/Row1/Stars"), 1.0f);
    // The name: "FARM" looked up as "[Farm]".
    EXPECT_EQ(Text("EconomyUpgradePanel/Row1/Name"), "Farm");
}

TEST_F(Economy, RowButtonsRunTheirModelsActionWithIndexAndAdFlagAndARefillDropsTheOldAction) {
    panel->SetItems({Row(0, 0, false), Row(1, 2, false)}, 1);
    // Level 0 and not affordable, yet the click goes through and runs the action with the ad flag
    // false, logged as "0/coins".
    EXPECT_TRUE(Click("EconomyUpgradePanel/Row0/Purchase"));
    EXPECT_TRUE(Click("EconomyUpgradePanel/Row0/Ad"));
    EXPECT_TRUE(Click("EconomyUpgradePanel/Row1/Ad"));
    // The result of this click is not checked; that nothing ran shows in the list below, which has
    // no "1/coins".
    Click("EconomyUpgradePanel/Row1/Upgrade");  // not affordable: greyed, runs nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"0/coins", "0/ad", "1/ad"}));
    clicks.clear();
    std::vector<std::string> other;
    // The model's index is 7 although it fills row 1, so the "7" recorded below shows that the
    // action gets the model's index and not the row's place.
    UpgradeData replaced(7, nullptr, "MINE", 2, 10, "", [&](int i, bool) { other.push_back(std::to_string(i)); }, "LVL. 2", "", true);
    panel->SetItems({Row(0, 0, false), replaced}, 1);
    EXPECT_TRUE(Click("EconomyUpgradePanel/Row1/Upgrade"));
    EXPECT_EQ(other, std::vector<std::string>{"7"});
    // Row 1 was filled before with a model that logs to clicks. An empty list means the refill
    // replaced that action and did not add to it.
    EXPECT_TRUE(clicks.empty());
}

// The name argument has no effect on the result: "any" and an empty name both go by index. An
// index past the end or below zero falls back to row 0, so the caller still gets a row.
TEST_F(Economy, GetItemGivesTheRowOrRowZeroBeyondTheRowsAndButtonTransformIsTheUpgradeButton) {
    auto* economy = dynamic_cast<EconomyUpgradePanel*>(panel);
    EXPECT_EQ(panel->GetItem("any", 1), economy->Row(1));
    EXPECT_EQ(panel->GetItem("", 9), economy->Row(0));
    EXPECT_EQ(panel->GetItem("", -1), economy->Row(0));
    EXPECT_EQ(panel->GetItem("", 2)->ButtonTransform()->gameObject(), Object("EconomyUpgradePanel/Row2/Upgrade"));
}

TEST_F(Economy, TheBoostButtonAndItsTimerTakeTurnsAndTheIncomeLineIsWritten) {
    int boosts = 0;
    panel->RegisterIncomeBoostCallback([&] { ++boosts; });
    // Registering null must leave the earlier callback in place, which the count of 1 after the
    // click confirms.
    panel->RegisterIncomeBoostCallback(nullptr);
    // The flag alone chooses between button and timer: true shows the button, whatever time is
    // passed, and false shows the timer with the given text.
    panel->UpdateIncomeBoostButton("-00:00:01", true);
    EXPECT_TRUE(Active("EconomyUpgradePanel/Header/Boost"));
    EXPECT_FALSE(Active("EconomyUpgradePanel/Header/Timer"));
    EXPECT_TRUE(Click("EconomyUpgradePanel/Header/Boost"));
    EXPECT_EQ(boosts, 1);
    panel->UpdateIncomeBoostButton("00:04:59", false);
    EXPECT_FALSE(Active("EconomyUpgradePanel/Header/Boost"));
    EXPECT_TRUE(Active("EconomyUpgradePanel/Header/Timer"));
    EXPECT_EQ(Text("EconomyUpgradePanel/Header/Timer/Time"), "00:04:59");
    panel->UpdateRegionIncome("12.5K<sprite=0>/s");
    EXPECT_EQ(Text("EconomyUpgradePanel/Header/Income"), "12.5K<sprite=0>/s");
}

TEST_F(Economy, TheResetAsksAreYouSureWithYesAndHandsTheAnswerToTheLatestCallback) {
    std::vector<std::string> answers;
    panel->RegisterResetTypeCallback([&](bool yes) { answers.push_back(yes ? "first yes" : "first no"); });
    // Replaces the first callback. If both were kept, the "first yes" and "first no" entries would
    // turn up in the answers as well.
    panel->RegisterResetTypeCallback([&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
    EXPECT_TRUE(Click("EconomyUpgradePanel/Header/Reset"));
    // Two frames let the dialog open and its looked-up texts arrive before they are read.
    driver->PumpFrames(2);
    ASSERT_TRUE(Active("ConfirmationPanel"));
    EXPECT_EQ(Text("ConfirmationPanel/Window/Message"), "Are you sure?");
    EXPECT_EQ(Text("ConfirmationPanel/Window/Confirm/Text"), "Yes");
    EXPECT_TRUE(Click("ConfirmationPanel/Window/Confirm"));
    EXPECT_FALSE(Active("ConfirmationPanel"));
    Click("EconomyUpgradePanel/Header/Reset");
    driver->PumpFrames(2);
    EXPECT_TRUE(Click("ConfirmationPanel/Window/Cancel"));
    // One answer for each dialog, in click order: confirming gives true, cancelling gives false,
    // and cancelling is reported too.
    EXPECT_EQ(answers, (std::vector<std::string>{"yes", "no"}));

    // Taking the ability away removes the button from view altogether and does not just grey it.
    panel->SetResetAbility(false);
    EXPECT_FALSE(Active("EconomyUpgradePanel/Header/Reset"));
    panel->SetResetAbility(true);
    EXPECT_TRUE(Active("EconomyUpgradePanel/Header/Reset"));
}

TEST_F(Factory, TheResetAsksInTheCurrentLanguage) {
    // The panel is already open when the locale changes, so the dialog has to look its texts up
    // when it is asked for.
    ASSERT_TRUE(Engine::Localization::SetLocale("ru"));
    bool answered = false;
    panel->RegisterResetTypeCallback([&](bool yes) { answered = yes; });
    EXPECT_TRUE(Click("FactoryUpgradePanel/Power/Reset"));
    driver->PumpFrames(2);
    EXPECT_EQ(Text("ConfirmationPanel/Window/Message"), "Вы уверены?");
    EXPECT_EQ(Text("ConfirmationPanel/Window/Confirm/Text"), "Да");
    Click("ConfirmationPanel/Window/Confirm");
    EXPECT_TRUE(answered);
}

TEST_F(Factory, ACaptionHoldingBuyInAnyCaseShowsTheLocalizedBuyAndOthersStayAsGiven) {
    ASSERT_TRUE(Engine::Localization::SetLocale("de"));
    for (const char* caption : {"BUY", "buy", "Buy it"}) {
        panel->SetItems({Row(0, 0, true, caption, "Barracks")}, 1);
        // The localized word comes from a look-up that finishes later, so a frame has to pass
        // before the caption is read.
        driver->PumpFrames(1);
        EXPECT_EQ(Text("FactoryUpgradePanel/Row0/Purchase/Caption"), "Kaufen") << caption;
        // Both buttons get the caption, although a row at level 0 offers only the purchase. "Buy
        // it" is replaced as a whole, not just its first word.
        EXPECT_EQ(Text("FactoryUpgradePanel/Row0/Upgrade/Caption"), "Kaufen") << caption;
    }
    EXPECT_EQ(Text("FactoryUpgradePanel/Row0/Name"), "Kaserne");
    panel->SetItems({Row(0, 3, true, "LVL. 3", "Barracks")}, 1);
    // A caption without "buy" is written at once, so no frame is pumped before this check.
    EXPECT_EQ(Text("FactoryUpgradePanel/Row0/Upgrade/Caption"), "LVL. 3");
    // A "[Buy]" look-up still under way when a newer caption comes leaves the newer one.
    panel->SetItems({Row(0, 0, true, "BUY", "Barracks")}, 1);
    // No frame runs between the two calls, so the first look-up is still open when "LVL. 1" is
    // written. The two frames after it give the late result its chance to overwrite the caption.
    panel->SetItems({Row(0, 1, true, "LVL. 1", "Barracks")}, 1);
    driver->PumpFrames(2);
    EXPECT_EQ(Text("FactoryUpgradePanel/Row0/Upgrade/Caption"), "LVL. 1");
}

TEST_F(Factory, CanBuyDrivesThePurchaseButtonAndTheAdButton) {
    panel->SetItems({Row(0, 0, false, "BUY"), Row(1, 0, true, "BUY"), Row(2, 4, false, "LVL. 4")}, 1);
    EXPECT_FALSE(Interactable("FactoryUpgradePanel/Row0/Purchase"));
    EXPECT_TRUE(Active("FactoryUpgradePanel/Row0/Ad"));
    EXPECT_TRUE(Interactable("FactoryUpgradePanel/Row1/Purchase"));
    EXPECT_FALSE(Active("FactoryUpgradePanel/Row1/Ad"));
    // The upgrade button's interactability is the template's.
    EXPECT_TRUE(Active("FactoryUpgradePanel/Row2/Upgrade"));
    // This row was passed as not affordable, and the button can still be clicked. The panel does
    // not stop the click, so "2/coins" appears in the list below.
    EXPECT_TRUE(Interactable("FactoryUpgradePanel/Row2/Upgrade"));
    EXPECT_EQ(Text("FactoryUpgradePanel/Row2/Upgrade/Price"), "250<sprite=0>");
    EXPECT_TRUE(Click("FactoryUpgradePanel/Row0/Ad"));
    EXPECT_TRUE(Click("FactoryUpgradePanel/Row1/Purchase"));
    EXPECT_TRUE(Click("FactoryUpgradePanel/Row2/Upgrade"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"0/ad", "1/coins", "2/coins"}));
    // For the factory the button given out is the purchase button, where the economy panel gives
    // its upgrade button.
    EXPECT_EQ(panel->GetItem("", 1)->ButtonTransform()->gameObject(), Object("FactoryUpgradePanel/Row1/Purchase"));
    // Index 5 is past the rows of this template and falls back to row 0, as in the economy panel.
    EXPECT_EQ(panel->GetItem("", 5), concrete->Row(0));
}

TEST_F(Factory, PowerShowsCurrentOverMaximumAndAnEmptyMaximumAsZeroWithAFullBar) {
    panel->UpdatePower(120, 300);
    EXPECT_EQ(Text("FactoryUpgradePanel/Power/Bar/Text"), "120/300");
    // 120 / 300 = 0.4 of the bar.
    EXPECT_FLOAT_EQ(Fill("FactoryUpgradePanel/Power/Bar/Fill"), 0.4f);
    panel->UpdatePower(10.6f, 20.4f);
    // Each number is rounded to the nearest whole one by itself: 10.6 becomes 11 and 20.4 becomes
    // 20.
    EXPECT_EQ(Text("FactoryUpgradePanel/Power/Bar/Text"), "11/20");
    // A maximum of 0 leaves the bar's object as it is.
    Object("FactoryUpgradePanel/Power/Bar")->SetActive(false);
    panel->UpdatePower(0, 0);
    // With a maximum of 0 there is nothing to divide by, so the text is a single "0" instead of
    // "0/0" and the bar is full.
    EXPECT_EQ(Text("FactoryUpgradePanel/Power/Bar/Text"), "0");
    EXPECT_FLOAT_EQ(Fill("FactoryUpgradePanel/Power/Bar/Fill"), 1.0f);
    EXPECT_FALSE(Object("FactoryUpgradePanel/Power/Bar")->ActiveSelf());
    panel->UpdatePower(5, 50);
    // A maximum above 0 switches the bar's object back on, so it does not stay hidden after an
    // earlier zero.
    EXPECT_TRUE(Object("FactoryUpgradePanel/Power/Bar")->ActiveSelf());
}

TEST_F(Factory, ShowMoreTwiceCollapsesAgainAndTheStateOutlivesHideAndShow) {
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(Click("FactoryUpgradePanel/Power/ShowMore"));
    // The click has to change both the panel's own state and the animator's flag, so both are
    // checked.
    EXPECT_TRUE(concrete->IsShowing());
    EXPECT_TRUE(Showing());
    panel->Hide();
    EXPECT_FALSE(Active("FactoryUpgradePanel"));
    panel->Show();
    EXPECT_TRUE(Showing()) << "Show applies the kept state";
    EXPECT_TRUE(Click("FactoryUpgradePanel/Power/ShowMore"));
    EXPECT_FALSE(concrete->IsShowing());
    EXPECT_FALSE(Showing());
    // A second Initialize wires the toggle once more: one click flips it twice.
    panel->Initialize();
    EXPECT_TRUE(Click("FactoryUpgradePanel/Power/ShowMore"));
    // From collapsed, the first handler expands and the second collapses again, so the click seems
    // to do nothing. Code that needs a working toggle must call Initialize once.
    EXPECT_FALSE(concrete->IsShowing());
}

TEST_F(Factory, SendArmyBoostAndTheNoImmediateMarker) {
    std::vector<std::string> calls;
    panel->RegisterSendArmyButton([&] { calls.push_back("send"); });
    panel->RegisterBoostCallback([&] { calls.push_back("boost"); });
    panel->SetAttackAvailable(false);
    // Made before the button is enabled. If it ran the callback, the list checked further down
    // would hold "send" twice.
    Click("FactoryUpgradePanel/Actions/SendArmy");  // greyed: runs nothing
    EXPECT_FALSE(Interactable("FactoryUpgradePanel/Actions/SendArmy"));
    panel->SetAttackAvailable(true);
    EXPECT_TRUE(Click("FactoryUpgradePanel/Actions/SendArmy"));
    panel->UpdateBoostButton("", true);
    EXPECT_TRUE(Click("FactoryUpgradePanel/Actions/Boost"));
    // False swaps the button for the timer, the same rule as for the boost in the economy panel's
    // header.
    panel->UpdateBoostButton("00:04:59", false);
    EXPECT_FALSE(Active("FactoryUpgradePanel/Actions/Boost"));
    EXPECT_EQ(Text("FactoryUpgradePanel/Actions/Timer/Time"), "00:04:59");
    EXPECT_EQ(calls, (std::vector<std::string>{"send", "boost"}));
    // The marker is off until it is asked for; neither SetAttackAvailable nor the click on the
    // button has switched it on.
    EXPECT_FALSE(Active("FactoryUpgradePanel/Actions/SendArmy/NoImmediate"));
    concrete->SetNoImmediateVisibility(true);
    EXPECT_TRUE(Active("FactoryUpgradePanel/Actions/SendArmy/NoImmediate"));
}

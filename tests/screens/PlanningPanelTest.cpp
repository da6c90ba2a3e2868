// The planning panel from its shipped template: cards, states, buttons and the bar.
#include "PanelFixture.h"
#include "screens/Battle/DoubleProgressBar.h"
#include "screens/Planning/PlanningPanel.h"

using namespace ScreensTest;

namespace {

// Drives the planning panel through its public calls and reads the outcome back from the objects
// under it by path. SetUp opens the template, switches the panel on and runs a frame, so a test
// starts with a visible panel that has been given no data. A test then fills the cards, picks a
// state or sets the two battle powers, and checks texts, sprites, switches and widths. Button
// tests click through the driver and record which callbacks ran. Some changes need one more frame,
// so those tests pump one before they look.
class Planning : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        panel = Open<TQ::UI::PlanningPanel>("UI/Panels/PlanningPanel");
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // with a null panel.
        ASSERT_NE(panel, nullptr);
        panel->SetShown(true);
        driver->PumpFrames(1);
        // One sprite serves for all entries, so a test can compare pointers to see that a card
        // took the caller's flag.
        flag = Engine::Sprite::Find("UI/SpriteAtlas:flag");
    }
    std::string Name(int card) const { return Text("PlanningPanel/Cards/Card" + std::to_string(card) + "/Body/Name"); }
    std::string Power(int card) const { return Text("PlanningPanel/Cards/Card" + std::to_string(card) + "/Body/Top/Power"); }
    Engine::SpritePtr Flag(int card) const {
        return Get<Engine::Image>("PlanningPanel/Cards/Card" + std::to_string(card) + "/Body/Top/Flag")->GetSprite();
    }

    TQ::UI::PlanningPanel* panel = nullptr;
    Engine::SpritePtr flag;
};

}  // namespace

TEST_F(Planning, CardsShowTheRegionOrForAnUnexploredOneTheUnknownNameAndPowerButTheOwnersFlag) {
    EXPECT_EQ(container->GetElementByType<TQ::Gameplay::Services::IPlanningPanel>(), panel);
    // Before any data: the empty card.
    EXPECT_EQ(Name(2), "Choose a region");
    EXPECT_EQ(Power(2), "???");
    EXPECT_EQ(Flag(2)->Name(), "flag_unknown");

    // The power is rounded, not cut: 57.6 reads as 58. The second entry is passed as not explored,
    // so its name and power are withheld while its flag is still used. The third card gets no
    // entry and keeps its empty text.
    panel->UpdateCountries({{57.6f, "Bavaria", flag, true}, {12, "Alsace", flag, false}});
    EXPECT_EQ(Name(0), "Bavaria");
    EXPECT_EQ(Power(0), "58<sprite=30>");
    EXPECT_EQ(Sprites("PlanningPanel/Cards/Card0/Body/Top/Power"), std::vector<int>{30});
    EXPECT_EQ(Name(1), "Unexplored");
    EXPECT_EQ(Power(1), "???");
    EXPECT_EQ(Flag(1), flag);
    // The card's body comes back a frame later.
    EXPECT_FALSE(Active("PlanningPanel/Cards/Card0/Body"));
    driver->PumpFrames(1);
    EXPECT_TRUE(Active("PlanningPanel/Cards/Card0/Body"));
    EXPECT_TRUE(Active("PlanningPanel/Cards/Card1/Body"));

    // Authored texts follow the locale; the names the caller gave stay.
    ASSERT_TRUE(Engine::Localization::SetLocale("ru"));
    driver->PumpFrames(1);
    EXPECT_EQ(Name(1), "Не исследован");
    EXPECT_EQ(Name(2), "Выберите регион");
    EXPECT_EQ(Name(0), "Bavaria");
}

TEST_F(Planning, FewerEntriesThanCardsLeaveTheOtherCardsAsTheyWere) {
    panel->UpdateCountries({{30, "Tyrol", flag, true}, {40, "Styria", flag, true}, {50, "Carinthia", flag, true}});
    // One entry rewrites card 0 alone; cards 1 and 2 keep Styria and Carinthia, with 50 still on
    // the last.
    panel->UpdateCountries({{1, "Bavaria", flag, true}});
    EXPECT_EQ(Name(0), "Bavaria");
    EXPECT_EQ(Name(1), "Styria");
    EXPECT_EQ(Name(2), "Carinthia");
    EXPECT_EQ(Power(2), "50<sprite=30>");
    // More entries than cards: the rest are not shown anywhere.
    panel->UpdateCountries({{1, "A", flag, true}, {2, "B", flag, true}, {3, "C", flag, true}, {4, "D", flag, true}});
    EXPECT_EQ(Name(2), "C");
    // A card of a closed panel shows its body at once.
    panel->SetShown(false);
    panel->UpdateCountries({{9, "E", flag, true}});
    // ActiveSelf reads the body's own switch, which a closed panel above it does not affect. No
    // frame is pumped between the update and this check.
    EXPECT_TRUE(Object("PlanningPanel/Cards/Card0/Body")->ActiveSelf());
}

TEST_F(Planning, ReinforceThenAttackLeavesOnlyTheApproveButton) {
    panel->SetState(TQ::UI::PlanningPanel::State::Reinforce);
    EXPECT_TRUE(Active("PlanningPanel/ReinforceHint"));
    EXPECT_TRUE(Active("PlanningPanel/Reinforce"));
    EXPECT_FALSE(Active("PlanningPanel/Approve"));
    panel->SetState(static_cast<TQ::UI::PlanningPanel::State>(7));  // not a state: nothing changes
    EXPECT_TRUE(Active("PlanningPanel/Reinforce"));
    // Going from Reinforce to Attack must undo both things the first state switched on, as well as
    // bring Approve back.
    panel->SetState(TQ::UI::PlanningPanel::State::Attack);
    EXPECT_FALSE(Active("PlanningPanel/ReinforceHint"));
    EXPECT_FALSE(Active("PlanningPanel/Reinforce"));
    EXPECT_TRUE(Active("PlanningPanel/Approve"));
    EXPECT_TRUE(Active("PlanningPanel/Cancel"));
}

TEST_F(Planning, ButtonsRunTheirActionsWhileTheyMayBePressed) {
    std::vector<std::string> calls;
    panel->RegisterCallbacks([&] { calls.push_back("approve"); }, [&] { calls.push_back("cancel"); }, nullptr);
    // A null argument leaves the callback registered earlier in place: approve and cancel still
    // run after this second call.
    panel->RegisterCallbacks(nullptr, nullptr, [&] { calls.push_back("reinforce"); });
    EXPECT_TRUE(Click("PlanningPanel/Approve"));
    EXPECT_TRUE(Click("PlanningPanel/Cancel"));
    panel->SetState(TQ::UI::PlanningPanel::State::Reinforce);
    EXPECT_TRUE(Click("PlanningPanel/Reinforce"));
    EXPECT_EQ(calls, (std::vector<std::string>{"approve", "cancel", "reinforce"}));
    calls.clear();
    // The button is barred while its own state is showing it, so a missing call comes from the
    // possibility flag and not from a hidden button. The result of Click is ignored, because the
    // list of calls is what counts.
    panel->UpdateReinforcePossibility(false);
    Click("PlanningPanel/Reinforce");
    panel->SetState(TQ::UI::PlanningPanel::State::Attack);
    panel->UpdateAttackPossibility(false);
    Click("PlanningPanel/Approve");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Planning, BattleProgressSplitsTheBarByTheTwoPowers) {
    panel->UpdateBattleProgress(120, 80);
    driver->PumpFrames(1);
    EXPECT_NEAR(Width("PlanningPanel/Bar/Left"), 540, 1e-2f);  // 900 x 120 / 200
    EXPECT_NEAR(Width("PlanningPanel/Bar/Right"), 360, 1e-2f);
    EXPECT_EQ(Text("PlanningPanel/Bar/LeftText"), "120");
    // The maximum is the sum of the two powers, 120 + 80, so each side's share of the bar is its
    // power over 200.
    EXPECT_FLOAT_EQ(Get<TQ::UI::DoubleProgressBar>("PlanningPanel/Bar")->MaxValue(), 200);
}

// The attack panel from its shipped template, and the region info widget.
#include "PanelFixture.h"
#include "engine/ui/Button.h"
#include "screens/Attack/AttackDescriptionPanel.h"
#include "screens/Attack/AttackPanel.h"
#include "screens/Attack/RegionInfo.h"

#include <nlohmann/json.hpp>

using namespace ScreensTest;

namespace {

class Attack : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        panel = Open<TQ::UI::AttackPanel>("UI/Panels/AttackPanel");
        ASSERT_NE(panel, nullptr);
        // The template is authored closed, so the panel is opened here and given one frame before
        // a test reads or clicks it.
        panel->SetShown(true);
        driver->PumpFrames(1);
    }
    TQ::UI::AttackPanel* panel = nullptr;
};

}  // namespace

// The fixture has already opened its panel, so the authored state can only be seen on a second
// instance made from the template.
TEST_F(Attack, IsFoundByTypeAndStartsClosed) {
    EXPECT_EQ(container->GetElementByType<TQ::Gameplay::Services::IAttackPanel>(), panel);
    panel->SetShown(false);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(Active("AttackPanel"));
    // As authored: closed, too-far marker hidden.
    auto* fresh = runtime->Instantiate("UI/Panels/AttackPanel", ui);
    EXPECT_FALSE(fresh->ActiveSelf());
    EXPECT_FALSE(runtime->Find("UI/AttackPanel/TooFar", true)->ActiveSelf());
}

// The text rounds the power and has no upper limit, while the bar shows power / reference held to
// at most 1. 57.6 of 100 gives "58" and 0.576; 250 of 100 keeps its "250" but fills the bar just
// to 1. With a reference of 0 the divisor is 0.1, so 5 gives 50, cut to 1, and 0 stays at 0.
TEST_F(Attack, RegionPowerIsTheRoundedNumberWithTheAttackIconAndABarAgainstTheReference) {
    struct Case {
        float power, maxPower;
        std::string text;
        float fill;
    } cases[] = {
        {57.6f, 100, "58<sprite=30>", 0.576f},
        {0.4f, 100, "0<sprite=30>", 0.004f},
        {5, 0, "5<sprite=30>", 1.0f},  // a reference of 0 counts as 0.1: a full bar
        {0, 0, "0<sprite=30>", 0.0f},
        {250, 100, "250<sprite=30>", 1.0f},
    };
    for (const auto& c : cases) {
        panel->UpdateRegionPower(c.power, c.maxPower);
        EXPECT_EQ(Text("AttackPanel/Power"), c.text) << c.power << " of " << c.maxPower;
        EXPECT_NEAR(Fill("AttackPanel/PowerBar/Fill"), c.fill, 1e-6f) << c.power << " of " << c.maxPower;
    }
    // The label draws the attack icon, not the tag's letters.
    EXPECT_EQ(Sprites("AttackPanel/Power"), std::vector<int>{30});
    // The panel still holds the last case, 250; the plain text is what remains once the sprite tag
    // is taken out.
    EXPECT_EQ(Get<Engine::Label>("AttackPanel/Power")->PlainText(), "250");
}

// The percentage is cut, not rounded: 0.999 shows 99% and 0.005 shows 0%, so 100% appears only
// when the progress is complete. 0.35 guards a value that must not slip to 34%.
TEST_F(Attack, RebellionShowsTheCostAsGivenAndTheProgressCutToAWholePercent) {
    struct Case {
        float progress;
        std::string percent;
    } cases[] = {{0.999f, "99%"}, {1.0f, "100%"}, {0.35f, "35%"}, {0.0f, "0%"}, {0.005f, "0%"}};
    for (const auto& c : cases) {
        panel->UpdateRebelInfo(c.progress, "1.2K<sprite=0>");
        EXPECT_EQ(Text("AttackPanel/Rebellion/Percent"), c.percent) << c.progress;
        // The bar takes the uncut fraction, so at 0.999 it is fuller than the 99% beside it.
        EXPECT_FLOAT_EQ(Fill("AttackPanel/Rebellion/Bar/Fill"), c.progress);
    }
    // The price arrives as finished text, and its tag still has to become an icon.
    EXPECT_EQ(Text("AttackPanel/Rebellion/Start/Price"), "1.2K<sprite=0>");
    EXPECT_EQ(Sprites("AttackPanel/Rebellion/Start/Price"), std::vector<int>{0});
    panel->UpdateEconomicsInfo("<sprite=36><sprite=39>");
    EXPECT_EQ(Sprites("AttackPanel/Resources"), (std::vector<int>{36, 39}));
}

// Callbacks add up instead of replacing each other and run in the order of registration. The empty
// one between "plan" and "battle" must neither fail nor stop the one after it.
TEST_F(Attack, ButtonsRunEveryRegisteredActionInOrderWhileTheyMayBePressed) {
    std::vector<std::string> calls;
    panel->RegisterAttackCallback([&] { calls.push_back("plan"); });
    panel->RegisterAttackCallback(nullptr);  // accepted; that click does nothing for it
    panel->RegisterAttackCallback([&] { calls.push_back("battle"); });
    panel->RegisterRebelCallback([&] { calls.push_back("rebel"); });
    panel->RegisterCancelCallback([&] { calls.push_back("cancel"); });
    EXPECT_TRUE(Click("AttackPanel/Attack"));
    EXPECT_TRUE(Click("AttackPanel/Rebellion/Start"));
    EXPECT_TRUE(Click("AttackPanel/Close"));
    EXPECT_EQ(calls, (std::vector<std::string>{"plan", "battle", "rebel", "cancel"}));

    calls.clear();
    // The two switches are separate: further down only the rebellion is made available again, and
    // its callback is still registered from before.
    panel->SetRebellionPurchaseAvailable(false);
    panel->SetAttackAvailable(false);
    Click("AttackPanel/Rebellion/Start");
    Click("AttackPanel/Attack");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(driver->Interactable("UI/AttackPanel/Rebellion/Start"));
    panel->SetRebellionPurchaseAvailable(true);
    Click("AttackPanel/Rebellion/Start");
    // Exactly one entry: the click made while the button was disabled was dropped, not saved up
    // for later.
    EXPECT_EQ(calls, std::vector<std::string>{"rebel"});
}

// The button itself stays enabled here; it is the marker lying on top that takes the press, so
// Click reports false. Hiding the marker is enough to make the button work again, with the
// callback still in place.
TEST_F(Attack, TooFarMarkerCoversTheAttackButton) {
    panel->SetTooFarVisibility(true);
    EXPECT_TRUE(Active("AttackPanel/TooFar"));
    int pressed = 0;
    panel->RegisterAttackCallback([&] { ++pressed; });
    // The marker lies over the button and takes the press.
    EXPECT_FALSE(Click("AttackPanel/Attack"));
    EXPECT_EQ(pressed, 0);
    panel->SetTooFarVisibility(false);
    EXPECT_FALSE(Active("AttackPanel/TooFar"));
    EXPECT_TRUE(Click("AttackPanel/Attack"));
    EXPECT_EQ(pressed, 1);
}

TEST_F(Attack, FlagIsTheOwnersAndTextsFollowTheLocale) {
    auto flag = Engine::Sprite::Find("UI/SpriteAtlas:flag");
    panel->UpdateFlag(flag);
    EXPECT_EQ(Get<Engine::Image>("AttackPanel/Flag")->GetSprite(), flag);
    EXPECT_EQ(Text("AttackPanel/Attack/Text"), "Attack");
    // The panel is already open when the language changes, so its labels must update in place. The
    // texts are read one frame later.
    ASSERT_TRUE(Engine::Localization::SetLocale("ru"));
    driver->PumpFrames(1);
    EXPECT_EQ(Text("AttackPanel/Attack/Text"), "Атаковать");
    EXPECT_EQ(Text("AttackPanel/Rebellion/Title"), "Восстание");
}

// The badge is a template of its own, and its number is joined to the localized word in one label.
TEST_F(Attack, DescriptionBadgeShowsTheLocalizedTextThenThePower) {
    auto* badge = Open<TQ::UI::AttackDescriptionPanel>("UI/Panels/AttackDescriptionPanel");
    ASSERT_NE(badge, nullptr);
    badge->SetPower(42);
    EXPECT_EQ(Text("AttackDescriptionPanel/Power"), "Power 42");
    auto flag = Engine::Sprite::Find("UI/SpriteAtlas:flag");
    badge->SetFlag(flag);
    EXPECT_EQ(Get<Engine::Image>("AttackDescriptionPanel/Flag")->GetSprite(), flag);
}

namespace {

// Two unit rows, INFANTRY and TANK.
Engine::Json RegionInfoWidget() {
    // Builds one row. The references are paths from the root, so they hold only while the root is
    // named "Info" and the row carries its key as its name. The stars are a filled image that
    // starts empty, which lets a test read the level as a fill amount.
    auto row = [](const std::string& key) {
        return Engine::Json{{"name", key},
                            {"components", {{{"$type", "Engine.RectTransform"}},
                                            {{"$type", "TQ.UI.UnitInfo"}, {"key", key}, {"stars", {{"$ref", "Info/" + key + "/Stars"}}}}}},
                            {"children", {{{"name", "Stars"},
                                           {"components", {{{"$type", "Engine.RectTransform"}},
                                                           {{"$type", "Engine.Image"}, {"_type", "Filled"}, {"_fillAmount", 0}}}}}}}};
    };
    // The order in unitInfos is the order of the rows, and its length, two, is the number of units
    // the widget will look at.
    return {{"name", "Info"},
            {"components", {{{"$type", "Engine.RectTransform"}},
                            {{"$type", "TQ.UI.RegionInfo"},
                             {"countryFlag", {{"$ref", "Info/Flag"}}},
                             {"countryName", {{"$ref", "Info/Name"}}},
                             {"unitInfos", {{{"$ref", "Info/INFANTRY"}}, {{"$ref", "Info/TANK"}}}}}}},
            {"children",
             {{{"name", "Flag"}, {"components", {{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Image"}}}}},
              {{"name", "Name"}, {"components", {{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Label"}}}}},
              row("INFANTRY"), row("TANK")}}};
}

}  // namespace

// A row is matched by its key and shown only if its unit is among those looked at. The stars are
// filled by level / 5, so level 3 gives 0.6 and level 5 gives 1.
TEST_F(PanelFixture, RegionInfoShowsTheRowsOfTheGivenUnitsLookingAtNoMoreUnitsThanRows) {
    auto* info = Build(RegionInfoWidget())->GetComponent<TQ::UI::RegionInfo>();
    ASSERT_NE(info, nullptr);
    auto flag = Engine::Sprite::Find("UI/SpriteAtlas:flag");
    info->SetInfo(flag, "Bavaria", {TQ::UI::UnitData("TANK", 3), TQ::UI::UnitData("NAVY", 2)});
    EXPECT_EQ(Text("Info/Name"), "Bavaria");
    EXPECT_EQ(Get<Engine::Image>("Info/Flag")->GetSprite(), flag);
    EXPECT_TRUE(Active("Info/TANK"));
    EXPECT_FLOAT_EQ(Fill("Info/TANK/Stars"), 0.6f);
    EXPECT_FALSE(Active("Info/INFANTRY"));  // not given; NAVY has no row
    // Three units on two rows: the third is not looked at.
    info->SetInfo({TQ::UI::UnitData("NAVY", 1), TQ::UI::UnitData("TANK", 5), TQ::UI::UnitData("INFANTRY", 1)});
    // NAVY has no row but still uses up one of the two places, which leaves TANK as the last unit
    // looked at and INFANTRY out.
    EXPECT_TRUE(Active("Info/TANK"));
    EXPECT_FLOAT_EQ(Fill("Info/TANK/Stars"), 1.0f);
    EXPECT_FALSE(Active("Info/INFANTRY"));
}

// The tint swings between white and red: red stays at 1 while green falls from 1 to 0 and climbs
// back. One way takes a third of a second, which is 20 frames.
TEST_F(PanelFixture, UnitRowLossesBlinkRedUntilStoppedOrSwitchedOff) {
    Build(RegionInfoWidget());
    auto* row = Get<TQ::UI::UnitInfo>("Info/TANK");
    auto* stars = Get<Engine::Image>("Info/TANK/Stars");
    ASSERT_TRUE(row && stars);
    row->AnimateLosses(true);
    // 3 per second at 60 frames: after 20 frames m is near 1, the stars near pure red.
    driver->PumpFrames(20);
    EXPECT_TRUE(row->Blinking());
    EXPECT_NEAR(stars->Color().g, 0.0f, 0.06f);
    EXPECT_FLOAT_EQ(stars->Color().r, 1.0f);
    // Then it falls back towards white, and rises again.
    driver->PumpFrames(20);
    EXPECT_GT(stars->Color().g, 0.8f);
    driver->PumpFrames(20);
    EXPECT_LT(stars->Color().g, 0.5f);
    row->AnimateLosses(false);
    // Checked without a frame in between: stopping puts the white back at once. The five frames
    // after it show that nothing tints the stars again.
    EXPECT_EQ(stars->Color(), glm::vec4(1));
    driver->PumpFrames(5);
    EXPECT_EQ(stars->Color(), glm::vec4(1));

    row->AnimateLosses(true);
    // Ten frames are half of the way to red, so the tint is clearly visible when the row is
    // switched off.
    driver->PumpFrames(10);
    row->gameObject()->SetActive(false);
    row->gameObject()->SetActive(true);
    EXPECT_EQ(stars->Color(), glm::vec4(1));  // enabling resets the tint
    // A blink still running would have green near 0.5 after these ten frames, so plain white shows
    // that it ended.
    driver->PumpFrames(10);
    EXPECT_EQ(stars->Color(), glm::vec4(1));  // and the blink has stopped
    // An inactive row does not blink.
    row->gameObject()->SetActive(false);
    row->AnimateLosses(true);
    EXPECT_FALSE(row->Blinking());
}

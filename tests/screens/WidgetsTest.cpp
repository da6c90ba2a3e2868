// The small widgets and the game-mode switch.
#include <nlohmann/json.hpp>

#include "ScreensFixture.h"
#include "engine/app/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "screens/GameMode/GameModePanel.h"
#include "screens/GameMode/PlanModePanel.h"
#include "screens/Widgets/PinToSafeArea.h"
#include "screens/Widgets/ScrollViewAnimation.h"
#include "screens/Widgets/TextFollower.h"
#include "gameplay/Services/UIUnitData.h"
#include "screens/Widgets/VersionDisplayer.h"
#include "screens/Widgets/WorldUpgradeIcon.h"

using namespace ScreensTest;

namespace {
// Builds small object trees from JSON under the fixture's UI object, steps frames and then reads
// the result back through components or through the UI driver's paths. Widgets that work during a
// frame need at least one stepped frame between the change and the check, while direct setters are
// checked at once. The screen size, safe area and application version are set through static
// calls, so a test sets them before the frame that reads them. The scroll tests extend the same
// fixture with one prepared list, and the game-mode test loads finished panels instead of building
// them.
class Widgets : public ScreensFixture {
protected:
    // Runs after a failed assertion too, so a version set by one test does not stay behind in the
    // static application state.
    void TearDown() override {
        Engine::Application::SetVersion("");
        ScreensFixture::TearDown();
    }
    // The new object hangs under the UI object, so the driver finds it as "UI/" plus its name. A
    // "$ref" inside the JSON starts at the template's own root name instead, as in "List/Content".
    // Malformed JSON throws from the parser.
    Engine::GameObject* Build(const char* json) { return runtime->Instantiate(Engine::Template(Engine::Json::parse(json)), ui); }
};
}  // namespace

TEST_F(Widgets, PinToSafeAreaReachesUpToTheTopOfTheSafeArea) {
    struct Case {
        glm::vec4 safe;  // x, y, width, height from the bottom-left
        // The expected top anchor is (y + height) / screen height: (0 + 1900) / 2000 and (60 +
        // 1840) / 2000 both give 0.95, and 2000 / 2000 gives 1.
        float top;
    };
    // A safe area that ends 100 pixels below the top of a 2000-pixel screen, then one that
    // also starts 60 pixels above the bottom.
    for (Case c : {Case{{0, 0, 1000, 1900}, 0.95f}, Case{{0, 60, 1000, 1840}, 0.95f}, Case{{0, 0, 1000, 2000}, 1.0f}}) {
        Engine::UIScreen::SetSize(glm::vec2(1000, 2000));
        Engine::UIScreen::SetSafeArea(c.safe);
        // The template starts with a non-zero position and size delta, so the zeros checked below
        // can only come from the widget. The lower anchor of 0.25 is there to show that it is
        // kept.
        auto* o = Build(R"({"name": "Top", "components": [
            {"$type": "Engine.RectTransform", "_anchorMin": [0, 0.25], "_anchorMax": [1, 1], "_anchoredPosition": [5, 7],
             "_sizeDelta": [-20, -30]}, {"$type": "PinToSafeArea"}]})");
        Frames(1);
        auto* rect = Engine::RectTransform::Of(o);
        EXPECT_FLOAT_EQ(rect->AnchorMax().x, 1.0f);
        EXPECT_FLOAT_EQ(rect->AnchorMax().y, c.top);
        // The lower anchor stays put even in the case whose safe area starts 60 pixels up: only
        // the top is pinned.
        EXPECT_EQ(rect->AnchorMin(), glm::vec2(0, 0.25f));
        EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0));
        EXPECT_EQ(rect->SizeDelta(), glm::vec2(0));
        // Each round builds another object named "Top", so the old one goes before the next safe
        // area is set.
        runtime->DestroyImmediate(o);
    }
}

TEST_F(Widgets, VersionDisplayerWritesTheTextAndTheVersion) {
    // The built-in version is the CMake project's.
    EXPECT_FALSE(Engine::Application::Version().empty());
    // Set before the displayers are built, and after the check of the built-in version, which this
    // call replaces.
    Engine::Application::SetVersion("1.2.3");
    Build(R"({"name": "Version", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"},
        {"$type": "VersionDisplayer"}]})");
    // A text of its own takes the place of the default "VERSION"; the space before the number is
    // added by the widget, so "v." becomes "v. 1.2.3".
    Build(R"({"name": "Own", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"},
        {"$type": "VersionDisplayer", "_versionText": "v."}]})");
    Frames(1);
    EXPECT_EQ(driver->Text("UI/Version"), "VERSION 1.2.3");
    EXPECT_EQ(driver->Text("UI/Own"), "v. 1.2.3");
}

namespace {
class Scroll : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        // Target and Content both keep their default position, so a child's anchored y is its
        // distance from the target: 30 for Near and 900 downwards for Far.
        auto* root = Build(R"({"name": "List", "components": [
            {"$type": "Engine.RectTransform", "_sizeDelta": [600, 800]},
            {"$type": "Engine.ScrollRect", "_content": {"$ref": "List/Content"}, "_movementType": "Unrestricted"},
            {"$type": "ScrollViewAnimation", "_targetPoint": {"$ref": "List/Target"}}],
          "children": [
            {"name": "Target", "components": [{"$type": "Engine.RectTransform", "_sizeDelta": [10, 10]}]},
            {"name": "Content", "components": [{"$type": "Engine.RectTransform", "_sizeDelta": [600, 3000]}],
             "children": [{"name": "Near", "components": [{"$type": "Engine.RectTransform", "_anchoredPosition": [0, 30]}]},
                          {"name": "Far", "components": [{"$type": "Engine.RectTransform", "_anchoredPosition": [0, -900]}]}]}]})");
        animation = root->GetComponent<ScrollViewAnimation>();
        scroll = root->GetComponent<Engine::ScrollRect>();
        Frames(1);
    }
    Engine::RectTransform* Element(const char* name) { return Engine::RectTransform::Of(driver->Find(std::string("UI/List/Content/") + name)); }
    ScrollViewAnimation* animation = nullptr;
    Engine::ScrollRect* scroll = nullptr;
};
}  // namespace

TEST_F(Scroll, AnElementWithinTheThresholdGetsTheFinalSpeedAtOnce) {
    animation->AnimateToTarget(Element("Near"));
    EXPECT_FALSE(animation->Animating());
    // Exactly 20, because no frame has run since the call and the scroll view has not yet slowed
    // it.
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0, 20));
}

TEST_F(Scroll, AFarElementIsScrolledTowardsTheTarget) {
    // 900 units below the target: the content moves up at 900 / 2 units per second.
    animation->AnimateToTarget(Element("Far"));
    EXPECT_TRUE(animation->Animating());
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 450.0f);
    // The limit of 400 frames keeps an animation that never ends from hanging the test; the check
    // after the loop then fails.
    for (int i = 0; i < 400 && animation->Animating(); ++i) Frames(1);
    EXPECT_FALSE(animation->Animating());
    // Compares world positions, since the element moves with the content while its own anchored
    // position stays the same.
    EXPECT_LT(std::abs(Element("Far")->transform().Position().y - driver->Find("UI/List/Target")->transform().Position().y), 50.0f);
    // The final speed, already slowed by the scroll view in the frame it was set.
    EXPECT_FLOAT_EQ(scroll->Velocity().x, 0.0f);
    EXPECT_NEAR(scroll->Velocity().y, 20.0f, 1.0f);
    animation->AnimateToTarget(Element("Far"));
    animation->StopAnimation();
    EXPECT_FALSE(animation->Animating());
}

TEST_F(Widgets, WorldUpgradeIconShowsAHiddenIconWithTheSprite) {
    // Both children start inactive, so each active state seen below was caused by a call on the
    // component.
    auto* o = Build(R"({"name": "Marker", "components": [{"$type": "WorldUpgradeIcon", "_renderer": {"$ref": "Marker/Icon"},
        "_upgradeIcon": {"$ref": "Marker/Upgrade"}}],
      "children": [{"name": "Icon", "active": false, "components": [{"$type": "Engine.SpriteRenderer"}]},
                   {"name": "Upgrade", "active": false}]})");
    auto* icon = o->GetComponent<WorldUpgradeIcon>();
    auto sprite = Engine::Sprite::Find("UI/SpriteAtlas:factory");
    // Stops here when the atlas has no such sprite, as comparing two null sprites further down
    // would prove nothing.
    ASSERT_TRUE(sprite);
    icon->SetIcon(sprite);
    EXPECT_TRUE(o->FindChild("Icon")->ActiveSelf());
    EXPECT_EQ(o->FindChild("Icon")->GetComponent<Engine::SpriteRenderer>()->GetSprite(), sprite);
    icon->SetActiveUpgrade(true);
    EXPECT_TRUE(o->FindChild("Upgrade")->ActiveSelf());
    icon->SetActiveUpgrade(false);
    EXPECT_FALSE(o->FindChild("Upgrade")->ActiveSelf());
}

TEST_F(Widgets, TextFollowerCopiesTheFollowedTextEveryFrame) {
    Build(R"({"name": "Pair", "components": [{"$type": "TextFollower", "_targetText": {"$ref": "Pair/Shadow"},
        "_followingText": {"$ref": "Pair/Text"}}],
      "children": [{"name": "Text", "components": [{"$type": "Engine.Label", "_text": "12"}]},
                   {"name": "Shadow", "components": [{"$type": "Engine.Label"}]}]})");
    Frames(1);
    EXPECT_EQ(driver->Text("UI/Pair/Shadow"), "12");
    // The label changes without any notice to the follower; the next frame picks the new text up.
    driver->Find("UI/Pair/Text")->GetComponent<Engine::Label>()->SetText("13");
    Frames(1);
    EXPECT_EQ(driver->Text("UI/Pair/Shadow"), "13");
    // A plain value that needs no frame: the checks fix the argument order as amount, glyph, key.
    UIUnitData lost(2, "<sprite=31>", "INFANTRY");
    EXPECT_EQ(lost.Amount, 2);
    EXPECT_EQ(lost.GlyphSprite, "<sprite=31>");
    EXPECT_EQ(lost.Key, "INFANTRY");
}

TEST_F(Widgets, TheGameModePanelKeepsEveryRegistrationAndShowsTheModeIcon) {
    auto* panel = Load<TQ::UI::GameModePanel>("UI/Panels/GameModePanel");
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> calls;
    // The callbacks hold the local list by reference, so they may only be invoked while this test
    // body runs.
    panel->RegisterCallbacks([&] { calls.push_back("plan A"); }, [&] { calls.push_back("idle A"); });
    // A second registration adds to the first instead of replacing it, and its null idle callback
    // must be skipped when Idle is clicked.
    panel->RegisterCallbacks([&] { calls.push_back("plan B"); }, nullptr);
    Frames(1);
    EXPECT_TRUE(driver->Click("UI/GameModePanel/Plan"));
    EXPECT_TRUE(driver->Click("UI/GameModePanel/Idle"));
    // One click on Plan runs both plan callbacks in the order they were registered, and the click
    // on Idle adds just "idle A".
    EXPECT_EQ(calls, (std::vector<std::string>{"plan A", "plan B", "idle A"}));
    panel->SetPlanMode();
    EXPECT_EQ(driver->SpriteName("UI/GameModePanel/Mode"), "mode_plan");
    panel->SetIdleMode();
    EXPECT_EQ(driver->SpriteName("UI/GameModePanel/Mode"), "mode_idle");

    auto* plan = Load<TQ::UI::PlanModePanel>("UI/Panels/PlanModePanel");
    ASSERT_NE(plan, nullptr);
    // The loaded panel starts hidden and appears through SetShown.
    EXPECT_FALSE(driver->Active("UI/PlanModePanel"));
    plan->SetShown(true);
    Frames(1);
    EXPECT_TRUE(driver->Active("UI/PlanModePanel"));
    EXPECT_EQ(driver->Text("UI/PlanModePanel/Text"), "Plan mode: drag from your factory to an enemy region");
}

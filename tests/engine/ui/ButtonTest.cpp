// Clicks through the real input path: listeners, interactable and active flags, canvas
// groups, blocking graphics, and the enable/disable hooks on hierarchy changes.
#include <vector>

#include "UITestFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

using namespace Engine;

TEST_F(UIFixture, ButtonListenersAccumulateAndRunInOrder) {
    Button* b = AddButton("Ok", nullptr, {0, 0});
    std::vector<int> calls;
    b->onClick.Add([&] { calls.push_back(1); });
    b->onClick.Add([&] { calls.push_back(2); });
    // The operator appends just as Add does, so this listener runs third.
    b->onClick += [&] { calls.push_back(3); };

    EXPECT_TRUE(driver->Click("Canvas/Ok"));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    // A click doesn't use the listeners up: the second one runs all three again in the same order.
    EXPECT_TRUE(driver->Click("Canvas/Ok"));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST_F(UIFixture, ClickRespectsInteractableAndActiveButInvokeDoesNot) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // button and its parent as arguments.
        void (*setup)(Button& b, GameObject& parent);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b, GameObject&) { b.SetInteractable(false); }},
        {"object inactive", [](Button& b, GameObject&) { b.gameObject()->SetActive(false); }},
        {"parent inactive", [](Button&, GameObject& p) { p.SetActive(false); }},
        {"component disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }},
        {"canvas group not interactable",
         [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>()->SetInteractable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* panel = Box(std::string("Panel ") + c.what, nullptr, {0, 0}, {800, 800});
        Button* b = AddButton("Button", panel, {0, 0});
        int clicks = 0;
        b->onClick.Add([&] { ++clicks; });
        // Applied after the listener is added, so what keeps the click out is the state alone and
        // not a missing listener.
        c.setup(*b, *panel);
        driver->Click(b->gameObject());
        EXPECT_EQ(clicks, 0);
        // Code may still raise the event.
        b->onClick.Invoke();
        EXPECT_EQ(clicks, 1);
        // The listener refers to this round's counter, and the next button is built in the same
        // place, so the old one has to go before the round ends.
        runtime->DestroyImmediate(panel);
    }
}

TEST_F(UIFixture, DisabledStateUsesDisabledSpriteAndTint) {
    Button* b = AddButton("Buy", nullptr, {0, 0});
    SpriteState states;
    states.disabledSprite = Sprite::Find("UI/SpriteAtlas:lock");
    states.pressedSprite = Sprite::Find("UI/SpriteAtlas:ok");
    b->SetSpriteState(states);
    b->SetTransition(SelectableTransition::SpriteSwap);
    b->image()->SetSprite(Sprite::Find("UI/SpriteAtlas:button"));
    driver->PumpFrames(1);
    // The driver reports the name inside the atlas, without the atlas path before the colon.
    EXPECT_EQ(driver->SpriteName("Canvas/Buy"), "button");
    b->SetInteractable(false);
    // The new state shows as soon as the flag changes; no frame is pumped in between.
    EXPECT_EQ(driver->SpriteName("Canvas/Buy"), "lock");
    EXPECT_FALSE(driver->Interactable("Canvas/Buy"));

    b->SetInteractable(true);
    driver->Press(RectTransform::Of(b->gameObject())->ScreenCenter());
    // Press and Release are separate calls, which lets the held state be seen before the click
    // completes.
    EXPECT_EQ(b->CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(driver->SpriteName("Canvas/Buy"), "ok");
    driver->Release(RectTransform::Of(b->gameObject())->ScreenCenter());
    // The pointer is still over the button after the release, so the check is that it left the
    // pressed state, not which one follows.
    EXPECT_NE(b->CurrentState(), SelectionState::Pressed);

    // The same button now shows its state by colour: the disabled tint lands on the image in place
    // of a sprite.
    b->SetTransition(SelectableTransition::ColorTint);
    b->SetInteractable(false);
    EXPECT_EQ(b->image()->StateTint(), b->Colors().disabled);
}

TEST_F(UIFixture, AButtonWithoutATargetTintsTheImageBesideIt) {
    auto* img = AddImage("Plain", nullptr, {0, 0}, {200, 100});
    auto* b = img->gameObject()->AddComponent<Button>();
    // No target was set; the button finds the image on its own object and tints that.
    EXPECT_EQ(b->TargetGraphic(), img);
    b->SetInteractable(false);
    EXPECT_EQ(img->StateTint(), b->Colors().disabled);
}

TEST_F(UIFixture, TopGraphicTakesThePressUnlessItLetsRaycastsThrough) {
    Button* b = AddButton("Under", nullptr, {0, 0});
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    // Added after the button and as large as the whole canvas, so it lies on top and takes the
    // press.
    Image* cover = AddImage("Cover", nullptr, {0, 0}, {1080, 1920});

    EXPECT_FALSE(driver->Click("Canvas/Under"));
    EXPECT_EQ(clicks, 0);

    // A graphic that is no raycast target is passed over, and the press reaches the button below
    // although the cover is still drawn.
    cover->SetRaycastTarget(false);
    EXPECT_TRUE(driver->Click("Canvas/Under"));
    EXPECT_EQ(clicks, 1);

    cover->SetRaycastTarget(true);
    // The image is a raycast target again, but its canvas group lets presses through, and that is
    // enough to uncover the button.
    cover->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_TRUE(driver->Click("Canvas/Under"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIFixture, ReleaseOutsideThePressedButtonIsNoClick) {
    Button* b = AddButton("Ok", nullptr, {0, 0});
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    driver->PumpFrames(1);
    glm::vec2 c = RectTransform::Of(b->gameObject())->ScreenCenter();
    driver->Press(c);
    // The press began on the button but ends 400 pixels lower, outside it. A click needs both ends
    // on the same button.
    driver->Release(c + glm::vec2(0, 400));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIFixture, DraggingAScrollViewFromAButtonCancelsTheClick) {
    GameObject* view = Box("View", nullptr, {0, 0}, {800, 800});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Box("Content", view, {0, 0}, {800, 2000});
    scroll->SetContent(RectTransform::Of(content));
    // Without limits or inertia the content moves exactly as far as the pointer, so the distance
    // can be checked at the end.
    scroll->SetMovementType(ScrollMovement::Unrestricted);
    scroll->SetInertia(false);
    Button* b = AddButton("Item", content, {0, 0});
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });

    glm::vec2 c = RectTransform::Of(b->gameObject())->ScreenCenter();
    driver->PumpFrames(1);
    // Read after a frame has been pumped, so the drag starts where the laid-out button really is.
    c = RectTransform::Of(b->gameObject())->ScreenCenter();
    // The press lands on the button, but once the scroll view takes over the drag, the release no
    // longer counts as a click.
    driver->Drag(c, c + glm::vec2(0, -100), 4);
    EXPECT_EQ(clicks, 0);
    // Screen y runs down, canvas y up: dragging up the screen moves the content up.
    EXPECT_NEAR(RectTransform::Of(content)->AnchoredPosition().y, 100.0f, 1.0f);
}

namespace {
// Shared by all recording images so that the order across objects can be seen. It outlives a
// single test and has to be cleared first.
std::vector<std::string> g_hooks;

class RecordingImage : public Image {
public:
    // The tag comes through AddComponent, which passes its arguments on to the constructor, so it
    // is set before the first enable hook runs.
    explicit RecordingImage(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void OnEnable() override { g_hooks.push_back(tag + " enable"); }
    void OnDisable() override { g_hooks.push_back(tag + " disable"); }
};
}  // namespace

TEST_F(UIFixture, EnableAndDisableHooksFollowParentActivation) {
    g_hooks.clear();
    GameObject* panel = Box("Panel", nullptr, {0, 0}, {600, 600});
    GameObject* child = Box("Icon", panel, {0, 0}, {100, 100});
    child->AddComponent<RecordingImage>("icon");
    GameObject* hidden = Box("Hidden", panel, {0, 0}, {100, 100});
    hidden->SetActive(false);
    // The object is already inactive when the component is added, so its enable hook must stay
    // silent.
    hidden->AddComponent<RecordingImage>("hidden");
    ASSERT_EQ(g_hooks, (std::vector<std::string>{"icon enable"}));

    panel->SetActive(false);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"icon enable", "icon disable"}));
    // Switching the parent off leaves the child's own flag on; only the state worked out through
    // the hierarchy changes.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    panel->SetActive(true);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"icon enable", "icon disable", "icon enable"}));

    // A child switched on under an inactive parent stays quiet until the parent is on.
    panel->SetActive(false);
    hidden->SetActive(true);
    // The four are enable, disable, enable and disable, all from the icon; the child just switched
    // on has added nothing.
    EXPECT_EQ(g_hooks.size(), 4u);
    panel->SetActive(true);
    EXPECT_EQ(g_hooks.back(), "hidden enable");
}

TEST_F(UIFixture, InactiveWidgetsAreNotDrawn) {
    GameObject* panel = Box("Panel", nullptr, {0, 0}, {600, 600});
    AddImage("Icon", panel, {0, 0}, {100, 100});
    UIDrawList list;
    Canvas::LayoutAll();
    Canvas::DrawAll(list);
    // One image is one quad of four corners; the panel has no graphic and adds nothing.
    EXPECT_EQ(list.vertices.size(), 4u);
    panel->SetActive(false);
    // The same list is passed again and must come back empty, so DrawAll starts from a cleared
    // list and doesn't append.
    Canvas::DrawAll(list);
    EXPECT_TRUE(list.vertices.empty());
}

TEST_F(UIFixture, ToggleFlipsOnClickAndShowsItsCheck) {
    auto* img = AddImage("Sound", nullptr, {0, 0}, {120, 120});
    auto* toggle = img->gameObject()->AddComponent<Toggle>();
    toggle->SetTargetGraphic(img);
    auto* check = AddImage("Check", img->gameObject(), {0, 0}, {80, 80});
    // The check lies over the middle of the toggle, where the click lands. Taken out of raycasts,
    // it leaves the press to the toggle's own image.
    check->SetRaycastTarget(false);
    toggle->SetCheckGraphic(check);
    std::vector<bool> values;
    toggle->onValueChanged.Add([&](bool on) { values.push_back(on); });

    // A new toggle is off, and giving it the check graphic applies that state right away.
    EXPECT_FALSE(check->Enabled());
    driver->Click("Canvas/Sound");
    driver->Click("Canvas/Sound");
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    // After two clicks the toggle is off, so this is a real change: the check appears, but the
    // listeners aren't told and the count stays at two.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->Enabled());
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(UIFixture, TouchesPressLikeTheMouse) {
    Button* b = AddButton("Ok", nullptr, {0, 0});
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    driver->PumpFrames(1);
    glm::vec2 c = RectTransform::Of(b->gameObject())->ScreenCenter();
    Input::InjectTouchDown(3, c);
    // The finger goes down in one frame and up in the next, so the event system sees a press and a
    // release in turn.
    driver->PumpFrames(1);
    Input::InjectTouchUp(3, c);
    driver->PumpFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, CopiesOfAViewKeepTheirWidgetStateAndWiring) {
    GameObject* card = Box("Card", nullptr, {0, 200}, {600, 300});
    auto* icon = AddImage("Icon", card, {-200, 0}, {100, 100});
    // 2 x 2 pixels with four bytes each make the 16 values.
    auto flag = Sprite::FromTexture("flag", std::make_shared<SpriteTexture>(2, 2, std::vector<unsigned char>(16, 200)));
    icon->SetSprite(flag);
    icon->SetType(ImageType::Filled);
    icon->SetFillAmount(0.3f);
    AddLabel("Name", card, {100, 0}, {300, 100}, "<color=red>France</color>");
    Button* buy = AddButton("Buy", card, {0, -100}, {200, 80});

    GameObject* copy = runtime->Instantiate(*card, canvasObject);
    ASSERT_TRUE(copy);
    // A copy starts where the card is. Moved from 200 to -300, it clears the 300-high card, and a
    // click on its button can't hit the original's.
    RectTransform::Of(copy)->SetAnchoredPosition({0, -300});
    auto* copyIcon = copy->FindChild("Icon")->GetComponent<Image>();
    EXPECT_EQ(copyIcon->GetSprite(), flag);
    EXPECT_FLOAT_EQ(copyIcon->FillAmount(), 0.3f);
    EXPECT_EQ(copy->FindChild("Name")->GetComponent<Label>()->Text(), "<color=red>France</color>");
    auto* copyBuy = copy->FindChild("Buy")->GetComponent<Button>();
    // The reference to the target graphic is carried over to the copy's own image; if it still
    // pointed at the original, the copy would tint the wrong button.
    EXPECT_EQ(copyBuy->TargetGraphic(), copy->FindChild("Buy")->GetComponent<Image>());

    // Listeners added in code belong to the original only.
    int original = 0, copied = 0;
    buy->onClick.Add([&] { ++original; });
    copyBuy->onClick.Add([&] { ++copied; });
    driver->Click(copy->FindChild("Buy"));
    // The copy was made before either listener was added, and the two events are separate, so a
    // click on the copy raises its own alone.
    EXPECT_EQ(original, 0);
    EXPECT_EQ(copied, 1);
}

TEST_F(UIFixture, TheMouseHighlightsWhatItHovers) {
    Button* b = AddButton("Ok", nullptr, {0, 0});
    driver->PumpFrames(1);
    glm::vec2 c = RectTransform::Of(b->gameObject())->ScreenCenter();
    // Moves the pointer without pressing; the highlight comes from hovering alone and is worked
    // out when the next frame runs.
    Input::InjectPointerMove(c);
    driver->PumpFrames(1);
    EXPECT_EQ(b->CurrentState(), SelectionState::Highlighted);
    EXPECT_EQ(b->image()->StateTint(), b->Colors().highlighted);
    // 500 pixels further down is off the button, so the next frame brings it back to normal.
    Input::InjectPointerMove(c + glm::vec2(0, 500));
    driver->PumpFrames(1);
    EXPECT_EQ(b->CurrentState(), SelectionState::Normal);
    EXPECT_EQ(b->image()->StateTint(), b->Colors().normal);
}

TEST_F(UIFixture, CanvasGroupsFlowDownUntilOneIgnoresItsParents) {
    GameObject* outer = Box("Outer", nullptr, {0, 0}, {800, 800});
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = Box("Inner", outer, {0, 0}, {600, 600});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Button* b = AddButton("Ok", inner, {0, 0});
    // With no transition the button adds no state tint, so the alpha measured below comes from the
    // groups alone, even while the button isn't interactable.
    b->SetTransition(SelectableTransition::None);

    // Draws the canvas anew and reads the alpha from the top byte of the first vertex colour; -1
    // means that nothing was drawn.
    auto drawnAlpha = [&] {
        UIDrawList list;
        Canvas::LayoutAll();
        Canvas::DrawAll(list);
        return list.vertices.empty() ? -1 : static_cast<int>(list.vertices[0].col >> 24);
    };
    EXPECT_EQ(drawnAlpha(), 64);  // 0.25 of 255
    // The alphas of nested groups multiply: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*b->gameObject()), 0.25f);

    outer->GetComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(b->IsInteractable());
    // Cuts the inner group off from the outer one in both respects: the button can be used again,
    // and the alpha is its own 0.5, or 128 of 255 when rounded.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_TRUE(b->IsInteractable());
    EXPECT_EQ(drawnAlpha(), 128);
}

// Runs the same click twice, each time in a new runtime. The first round ends with a press never
// released; if that carried over, the second round's click would fail.
TEST(UIEventSystemTest, ANewRuntimeStartsWithFreshPointerState) {
    UIScreen::SetSize(glm::vec2(1080, 1920));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Runtime rt;
        GameObject* root = rt.CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        GameObject* o = rt.CreateObject("Ok", root);
        o->AddComponent<RectTransform>()->SetSizeDelta({300, 120});
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        int clicks = 0;
        b->onClick.Add([&] { ++clicks; });
        UITestDriver driver(rt);
        EXPECT_TRUE(driver.Click("Canvas/Ok"));
        EXPECT_EQ(clicks, 1);
        // Leave a finger down when the runtime goes away.
        driver.Press(RectTransform::Of(o)->ScreenCenter());
    }
    // The screen size is set through a static call, not through the fixture, so it is put back
    // here for later tests.
    UIScreen::Reset();
}

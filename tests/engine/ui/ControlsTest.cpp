// Sliders, input fields, filled images, scroll views and press-and-release triggers.
#include "UITestFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using namespace Engine;

// Exercises UI controls from input to output: a test builds a control on the fixture's canvas,
// acts on it through setters or simulated pointer and keyboard input, then reads back its value,
// callbacks, layout or draw list. Expected positions assume a canvas of 1080 by 1920 units with
// the boxes centred on it, so x 540 is the middle. Layout is run, by UpdateLayout or a pumped
// frame, before a test first reads geometry.
class ControlsTest : public UIFixture {
protected:
    // Nests a fill inside an area that stretches over the 800 unit track. The fill has a zero size
    // delta, so its width is its anchor span alone and can be read as the slider's share of the
    // track. It takes no raycasts, which leaves the background as the pointer target. A null
    // fillOut is allowed and skips handing the fill image back.
    Slider* MakeSlider(Image** fillOut = nullptr) {
        auto* bg = AddImage("Slider", nullptr, {0, 0}, {800, 60});
        auto* slider = bg->gameObject()->AddComponent<Slider>();
        slider->SetTargetGraphic(bg);
        GameObject* area = Box("Fill Area", bg->gameObject(), {0, 0}, {0, 0});
        RectTransform::Of(area)->Stretch();
        auto* fill = AddImage("Fill", area, {0, 0}, {0, 0});
        RectTransform::Of(fill->gameObject())->SetSizeDelta({0, 0});
        fill->SetRaycastTarget(false);
        slider->SetFillRect(RectTransform::Of(fill->gameObject()));
        if (fillOut) *fillOut = fill;
        return slider;
    }
};

TEST_F(ControlsTest, SliderClampsRoundsAndFollowsThePointer) {
    Slider* s = MakeSlider();
    s->SetMinValue(1);
    s->SetMaxValue(5);
    std::vector<float> changes;
    // The listener is added after the range is set, so a change caused by moving the limits would
    // not be recorded.
    s->onValueChanged.Add([&](float v) { changes.push_back(v); });

    s->SetValue(9);
    EXPECT_EQ(s->Value(), 5);
    s->SetValue(-3);
    EXPECT_EQ(s->Value(), 1);
    s->SetWholeNumbers(true);
    s->SetValue(2.6f);
    EXPECT_EQ(s->Value(), 3);
    s->SetValueWithoutNotify(4);
    // 9 clamps to 5, -3 clamps to 1 and 2.6 rounds to 3; the callback gets the stored value, not
    // the one passed in. The 4 is absent because it was set without notifying.
    EXPECT_EQ(changes, (std::vector<float>{5, 1, 3}));

    driver->SetSlider("Canvas/Slider", 2);
    EXPECT_EQ(s->Value(), 2);
    EXPECT_EQ(changes.back(), 2);
    // The fill spans a quarter of the track: (2 - 1) / (5 - 1).
    canvas->UpdateLayout();
    EXPECT_NEAR(CanvasRect(s->FillRect()->gameObject()).z, 200.0f, 0.01f);

    s->SetInteractable(false);
    driver->SetSlider("Canvas/Slider", 5);
    EXPECT_EQ(s->Value(), 2);
}

TEST_F(ControlsTest, SliderDragsAlongItsTrack) {
    Slider* s = MakeSlider();
    canvas->UpdateLayout();
    glm::vec4 r = driver->ScreenRect("Canvas/Slider");
    glm::vec2 y(0, r.y + r.w / 2);
    // ScreenRect gives x, y, width and height, so the drag follows the track's middle line from
    // 10% to 75% of its width. The range is left at its default, and the value must end at that
    // same 0.75.
    driver->Drag(glm::vec2(r.x + r.z * 0.1f, 0) + y, glm::vec2(r.x + r.z * 0.75f, 0) + y);
    EXPECT_NEAR(s->Value(), 0.75f, 0.01f);
}

TEST_F(ControlsTest, ImageFillIsClampedAndDrawsItsShare) {
    Image* img = AddImage("Bar", nullptr, {0, 0}, {400, 40});
    img->SetType(ImageType::Filled);
    img->SetFillAmount(1.7f);
    EXPECT_EQ(driver->Fill("Canvas/Bar"), 1.0f);
    img->SetFillAmount(-0.2f);
    EXPECT_EQ(img->FillAmount(), 0.0f);

    UIDrawList list;
    canvas->UpdateLayout();
    Canvas::DrawAll(list);
    // A fill of zero emits no vertices at all, rather than a quad without width.
    EXPECT_TRUE(list.vertices.empty());

    img->SetFillAmount(0.25f);
    Canvas::DrawAll(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_NEAR(list.vertices[1].pos.x - list.vertices[0].pos.x, 100.0f, 0.01f);
    img->SetFillOrigin(1);
    Canvas::DrawAll(list);
    // With origin 1 the fill ends at the bar's right edge, 540 + 200 = 740. The list is reused
    // between draws, so index 1 must already belong to the new quad and not to the one drawn
    // before.
    EXPECT_NEAR(list.vertices[1].pos.x, 740.0f, 0.01f);

    // A radial fill of a half is a fan whose points stay on one side of the centre.
    img->SetFillMethod(FillMethod::Radial360);
    img->SetFillAmount(0.5f);
    Canvas::DrawAll(list);
    ASSERT_GE(list.vertices.size(), 4u);
    for (auto& v : list.vertices) EXPECT_GE(v.pos.x, 540.0f - 0.01f);
}

TEST_F(ControlsTest, InputFieldTakesTypedTextAsPlainText) {
    auto* bg = AddImage("Name", nullptr, {0, 0}, {600, 100});
    auto* field = bg->gameObject()->AddComponent<InputField>();
    Label* text = AddLabel("Text", bg->gameObject(), {0, 0}, {580, 90}, "");
    text->SetRaycastTarget(false);
    Label* placeholder = AddLabel("Placeholder", bg->gameObject(), {0, 0}, {580, 90}, "Your name");
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(12);
    std::string ended;
    field->onEndEdit.Add([&](const std::string& s) { ended = s; });

    driver->Type("Canvas/Name", "<b>Zoë</b> of Mars");
    // The limit counts characters, not bytes: 3 + 3 + 4 for the tags and the name, then the blank
    // and the "o", make 12, although the ë takes two bytes in UTF-8.
    EXPECT_EQ(driver->Text("Canvas/Name"), "<b>Zoë</b> o");
    EXPECT_EQ(ended, "<b>Zoë</b> o");
    EXPECT_EQ(text->PlainText(), "<b>Zoë</b> o");
    EXPECT_FALSE(placeholder->Enabled());
    // Typing through the driver ends the edit and drops the focus, so the backspaces below need a
    // click first.
    EXPECT_FALSE(field->IsFocused());

    // Backspace removes whole characters; typing without focus does nothing.
    driver->Click("Canvas/Name");
    Input::InjectKeyDown(KeyCode::Backspace);
    driver->PumpFrames(1);
    // The first release and the second press reach the same frame. The second press must still
    // count, because the "o" and the blank both have to go.
    Input::InjectKeyUp(KeyCode::Backspace);
    Input::InjectKeyDown(KeyCode::Backspace);
    driver->PumpFrames(1);
    Input::InjectKeyUp(KeyCode::Backspace);
    driver->PumpFrames(1);
    EXPECT_EQ(field->Text(), "<b>Zoë</b>");
    field->DeactivateInputField();
    Input::InjectText("xyz");
    driver->PumpFrames(1);
    EXPECT_EQ(field->Text(), "<b>Zoë</b>");
}

TEST_F(ControlsTest, ScrollViewKeepsVelocityAndStaysInBounds) {
    GameObject* view = Box("View", nullptr, {0, 0}, {600, 600});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetMovementType(ScrollMovement::Clamped);
    GameObject* content = Box("Content", view, {0, 0}, {600, 1800});
    auto* cr = RectTransform::Of(content);
    // Anchored and pivoted at the top edge, the content has y 0 when scrolled to the top, and y
    // grows as it scrolls down.
    cr->SetAnchors({0, 1}, {1, 1});
    cr->SetPivot({0.5f, 1});
    cr->SetSizeDelta({0, 1800});
    scroll->SetContent(cr);
    canvas->UpdateLayout();
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-3f);

    scroll->SetVelocity({0, 600});
    driver->PumpFrames(30);
    float y = cr->AnchoredPosition().y;
    EXPECT_GT(y, 100.0f);
    EXPECT_LT(std::abs(scroll->Velocity().y), 600.0f);

    // Clamped: the content never leaves the viewport uncovered.
    scroll->SetVelocity({0, 100000});
    driver->PumpFrames(10);
    // The content can travel 1800 - 600 = 1200 units, which is normalized position 0; the top is
    // 1, so 0.5 below lands at 600.
    EXPECT_NEAR(cr->AnchoredPosition().y, 1200.0f, 0.5f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-3f);

    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(cr->AnchoredPosition().y, 600.0f, 0.5f);

    // Content outside the mask is clipped from drawing.
    AddImage("Row", content, {0, -1500}, {500, 100})->SetRaycastTarget(false);
    UIDrawList list;
    canvas->UpdateLayout();
    Canvas::DrawAll(list);
    ASSERT_FALSE(list.commands.empty());
    glm::vec4 clip = list.commands.back().clip;
    // The clip holds two corners, not a corner and a size: the left edge is 540 - 300 = 240, and w
    // minus y is the view's height of 600.
    EXPECT_NEAR(clip.x, 240.0f, 0.01f);
    EXPECT_NEAR(clip.w - clip.y, 600.0f, 0.01f);
}

TEST_F(ControlsTest, PressAndReleaseTriggersRunOncePerPress) {
    GameObject* plus = AddImage("Plus", nullptr, {0, 0}, {150, 150})->gameObject();
    auto* trigger = plus->AddComponent<EventTrigger>();
    int downs = 0, ups = 0;
    trigger->Add(TriggerType::PointerDown).callback.Add([&](const PointerEventData&) { ++downs; });
    trigger->Add(TriggerType::PointerUp);
    // This entry is reached through the trigger list instead of Add's return value, so both routes
    // must lead to the stored callback.
    trigger->triggers.back().callback.Add([&](const PointerEventData&) { ++ups; });

    driver->PumpFrames(1);
    glm::vec2 c = RectTransform::Of(plus)->ScreenCenter();
    driver->Press(c);
    driver->PumpFrames(20);  // holding does not repeat
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    driver->Release(c);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

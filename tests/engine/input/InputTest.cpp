/*
 * Drives the input layer with injected events and checks what game code would read in a frame.
 * Injected events wait until NewFrame applies them, so the tests repeat one cycle: inject, start a
 * frame, read. Input keeps its state in statics, which is why it is reset around tests. The last
 * test goes through Runtime instead, to check that a step takes in the input before components
 * update.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

// Resets on both sides of a test: before it, against whatever ran earlier, and after it, so that
// no held button or waiting event reaches a later suite.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, InjectedEventsTakeEffectAtTheNextFrame) {
    Input::InjectPointerDown(0, {10, 20});
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 20));
    // Down is true only in the frame of the press, while the held state lasts until the release.
    Input::NewFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::InjectPointerMove({30, 20});
    // Move and release are applied in the same frame, and the later event decides the position.
    Input::InjectPointerUp(0, {31, 22});
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(31, 22));
}

// A quick click or tap delivers press and release before one frame: held for one frame,
// released at the next, so every reader of the held state sees it.
TEST_F(InputTest, PressAndReleaseInOneFrameAreHeldForAFrameThenReleased) {
    Input::InjectPointerDown(0, {7, 8});
    Input::InjectPointerUp(0, {9, 8});
    Input::InjectKeyDown(KeyCode::A);  // after the release, so it waits with it
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // The held left button also counts as a touch, so touch readers see the quick click for the
    // same single frame.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MouseFingerId);
    // The release waits together with its own position, so this frame still shows where the press
    // happened.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(7, 8));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(9, 8));
    // The key was injected after the waiting release and must not overtake it, so events keep
    // their order.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    Input::NewFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, TwoQuickClicksInOneFrameAreTwoClicks) {
    for (int i = 0; i < 2; ++i) {
        Input::InjectPointerDown(1, {0, 0});
        Input::InjectPointerUp(1, {0, 0});
    }
    int downs = 0, ups = 0;
    // The queue holds press, release, press, release. Five frames are enough even if each event
    // takes a frame of its own, and the counts show that no click was merged or lost.
    for (int frame = 0; frame < 5; ++frame) {
        Input::NewFrame();
        downs += Input::GetMouseButtonDown(1);
        ups += Input::GetMouseButtonUp(1);
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, ALoneFingerTappingInOneFrameIsListedForAFrame) {
    Input::InjectTouchDown(4, {30, 40});
    Input::InjectTouchUp(4, {30, 40});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    // The finger has already lifted by now, yet it is reported as just begun, so a reader that
    // looks for new touches notices the tap.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseCountsAsOneTouchWhileTheLeftButtonIsHeld) {
    Input::InjectPointerDown(0, {5, 5});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::InjectPointerMove({8, 9});
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the movement since the previous frame: (8, 9) - (5, 5) = (3, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(3, 4));
    Input::InjectTouchDown(7, {100, 100});
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 2);
    Input::InjectPointerUp(0, {8, 9});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // With the mouse gone the finger moves to index 0. Indices shift as touches end, so a touch
    // has to be followed by its fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The right button is no touch.
    Input::InjectPointerDown(1, {0, 0});
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 1);
}

// Unlike the lone tap above, the tap of finger 2 comes while finger 1 is down. It is not held over
// for a frame, and only finger 1 is listed.
TEST_F(InputTest, AFingerThatTouchesAndLiftsBetweenFramesIsNeverListed) {
    Input::InjectTouchDown(1, {0, 0});
    Input::InjectTouchDown(2, {50, 50});
    Input::InjectTouchUp(2, {50, 50});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::InjectTouchMove(1, {4, 0});
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(4, 0));
    // The finger moved from (0, 0), so position and delta happen to be the same here.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(4, 0));
    Input::InjectTouchUp(1, {4, 0});
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range gives an empty touch
}

TEST_F(InputTest, KeysHaveDownHeldAndUp) {
    Input::InjectKeyDown(KeyCode::BackQuote);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::BackQuote));
    EXPECT_TRUE(Input::GetKey(KeyCode::BackQuote));
    EXPECT_TRUE(Input::AnyKeyDown());
    Input::InjectKeyDown(KeyCode::BackQuote);  // a repeat is no new press
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::BackQuote));
    EXPECT_TRUE(Input::GetKey(KeyCode::BackQuote));
    // The repeated key down needs no second release: one key up ends the press.
    Input::InjectKeyUp(KeyCode::BackQuote);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::BackQuote));
    EXPECT_FALSE(Input::GetKey(KeyCode::BackQuote));
}

// The keys are pressed together before a single frame, then the axis is read once.
struct AxisCase {
    std::vector<KeyCode> held;
    const char* axis;
    float expected;
};

// This class does not build on InputTest, so the test body has to call Reset itself; otherwise the
// keys of the previous case would still be held.
class AxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisTest, KeysMakeAxes) {
    Input::Reset();
    for (KeyCode k : GetParam().held) Input::InjectKeyDown(k);
    Input::NewFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis(GetParam().axis), GetParam().expected);
}

// Letters and arrows feed the same axis and opposite keys cancel: A gives -1, the right arrow +1,
// together 0. A key of the other axis changes nothing, and an unknown axis name reads as 0.
INSTANTIATE_TEST_SUITE_P(Cases, AxisTest,
                         ::testing::Values(AxisCase{{}, "Horizontal", 0.0f}, AxisCase{{KeyCode::D}, "Horizontal", 1.0f},
                                           AxisCase{{KeyCode::LeftArrow}, "Horizontal", -1.0f},
                                           AxisCase{{KeyCode::A, KeyCode::RightArrow}, "Horizontal", 0.0f},
                                           AxisCase{{KeyCode::W}, "Vertical", 1.0f},
                                           AxisCase{{KeyCode::DownArrow}, "Vertical", -1.0f},
                                           AxisCase{{KeyCode::W}, "Horizontal", 0.0f},
                                           AxisCase{{KeyCode::D}, "No Such Axis", 0.0f}));

TEST_F(InputTest, ScrollWheelAndTextLastOneFrame) {
    // Scrolling within a frame adds up and is scaled by 0.1: (2 + 1) * 0.1 = 0.3. Text is joined
    // in the order it came.
    Input::InjectScroll(2.0f);
    Input::InjectScroll(1.0f);
    Input::InjectText("ab");
    Input::InjectText("c");
    Input::NewFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    EXPECT_EQ(Input::InputString(), "abc");
    Input::NewFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::InputString(), "");
}

namespace {
// Reads the input from inside Update, as game components do, and counts the frames in which a
// press or a release shows.
class PressWatcher : public Component {
public:
    int downs = 0, ups = 0;
    glm::vec2 at{0};
    void Update() override {
        // The comma keeps both actions under the condition, so the position is stored only in the
        // frame of the press.
        if (Input::GetMouseButtonDown(0)) ++downs, at = Input::MousePosition();
        if (Input::GetMouseButtonUp(0)) ++ups;
    }
};
}  // namespace

TEST_F(InputTest, TheFrameLoopPollsInputBeforeUpdates) {
    Runtime rt;
    auto* w = rt.CreateObject("W")->AddComponent<PressWatcher>();
    // A step without input comes first. The press injected after it must then reach Update in the
    // very next step.
    rt.Step(0.1);
    Input::InjectPointerDown(0, {3, 4});
    rt.Step(0.1);
    EXPECT_EQ(w->downs, 1);
    EXPECT_EQ(w->at, glm::vec2(3, 4));
    rt.Step(0.1);
    // The button is still held, but the press must not be counted again.
    EXPECT_EQ(w->downs, 1);
    Input::InjectPointerUp(0, {3, 4});
    rt.Step(0.1);
    EXPECT_EQ(w->ups, 1);
}

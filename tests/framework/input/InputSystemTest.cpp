/*
 * Drives an InputSystem component through a loaded scene and checks how it sorts releases into
 * Direct, Drag or Multi. The tests inject touch, mouse or key events into Engine::Input, step the
 * runtime by a frame so that the component sees them, then read what the fixture's handlers stored
 * in downs and ups. Where the frame steps fall is part of each test, since a touch that comes and
 * goes between two of them is not counted. Positions lie on a 540 by 960 screen with y growing
 * downward.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/InputSystem/InputSystem.h"

using Engine::Input;

namespace {

// A full-screen touch area on a canvas, and one button-sized area that is not a touch area.
const char* kScene = R"({"name": "Game", "objects": [
    {"name": "Canvas", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"}],
     "children": [
        {"name": "TouchArea", "components": [
            {"$type": "Engine.RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
            {"$type": "Engine.Image"}]},
        {"name": "Other", "components": [
            {"$type": "Engine.RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
             "_anchoredPosition": [0, 0], "_sizeDelta": [100, 100]},
            {"$type": "Engine.Image"}]}]},
    {"name": "Input", "components": [{"$type": "InputSystem", "_controlTriggers": [{"$ref": "Canvas/TouchArea"}]}]}
]})";

class InputSystemTest : public testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>();
        Engine::UIEventSystem::Instance().Reset();
        // Set before the load and the first frame, because the stretched TouchArea takes its
        // extent from the screen.
        Input::SetScreenSize({540, 960});
        ASSERT_TRUE(runtime->LoadSceneNow(Engine::Json::parse(kScene), "Game", 1));
        input = InputSystem::Instance();
        // Stops the setup when the scene yields no instance, since the next lines dereference the
        // pointer.
        ASSERT_NE(input, nullptr);
        input->OnPointerDown += [this] { ++downs; };
        input->OnPointerUp += [this](InputType t) { ups.push_back(t); };
        // One frame without input passes before a test injects its first event.
        Frame();
    }
    // The handlers capture this and write to downs and ups, so the runtime goes while both members
    // still exist.
    void TearDown() override { runtime.reset(); }
    void Frame() { runtime->Step(1.0 / 60.0); }

    std::unique_ptr<Engine::Runtime> runtime;
    // Belongs to the loaded scene, so it must not be dereferenced once another scene has replaced
    // that one.
    InputSystem* input = nullptr;
    int downs = 0;
    std::vector<InputType> ups;
};

}  // namespace

// One press at from, released at to, with the type its release must report.
struct Gesture {
    glm::vec2 from, to;
    InputType expected;
};

class TapOrDrag : public InputSystemTest, public testing::WithParamInterface<Gesture> {};

// The move gets a frame of its own before the release, and the release repeats the same position,
// so the distance is the same whether it is read from the move or from the release.
TEST_P(TapOrDrag, ReleaseDistanceDecides) {
    const Gesture& g = GetParam();
    Input::InjectTouchDown(0, g.from);
    Frame();
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(input->IsPointerDown());
    Input::InjectTouchMove(0, g.to);
    Frame();
    Input::InjectTouchUp(0, g.to);
    Frame();
    EXPECT_FALSE(input->IsPointerDown());
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0], g.expected);
}

// The limit is the straight-line distance and 20 still counts as a tap: (12, 16) gives the root of
// 144 + 256, exactly 20, so Direct, while (15, 15) gives about 21.2, so Drag, although neither
// axis moved more than 15.
INSTANTIATE_TEST_SUITE_P(Distances, TapOrDrag,
                         testing::Values(Gesture{{200, 400}, {200, 400}, InputType::Direct},
                                         Gesture{{200, 400}, {220, 400}, InputType::Direct},
                                         Gesture{{200, 400}, {221, 400}, InputType::Drag},
                                         Gesture{{200, 400}, {212, 416}, InputType::Direct},  // exactly 20 diagonally
                                         Gesture{{200, 400}, {215, 415}, InputType::Drag},
                                         Gesture{{200, 400}, {200, 300}, InputType::Drag}));

TEST_F(InputSystemTest, ASecondFingerSeenDuringThePressMakesItMulti) {
    Input::InjectTouchDown(0, {200, 400});
    Frame();
    // The second finger gets its own frame while the first is down; that frame is what turns the
    // gesture into Multi.
    Input::InjectTouchDown(1, {300, 400});
    Frame();
    EXPECT_EQ(input->TouchCount(), 2);
    Input::InjectTouchUp(0, {200, 400});
    Frame();
    ASSERT_FALSE(ups.empty());
    EXPECT_EQ(ups[0], InputType::Multi) << "both fingers stayed still";
}

// The finger still down after a two-finger release ends the same gesture: it is no tap.
TEST_F(InputSystemTest, TheLastFingerOfATwoFingerGestureIsMultiTooAndTheNextPressIsFresh) {
    Input::InjectTouchDown(0, {200, 400});
    Frame();
    Input::InjectTouchDown(1, {300, 400});
    Frame();
    Input::InjectTouchUp(0, {200, 400});
    Frame();
    // An extra frame with one finger left down: a count that followed the current touches would
    // fall back to one here and make the last release a tap.
    Frame();
    Input::InjectTouchUp(1, {300, 400});
    Frame();
    ASSERT_FALSE(ups.empty());
    // The number of releases is left open; what matters is that none of them is Direct or Drag.
    for (InputType t : ups) EXPECT_EQ(t, InputType::Multi);
    ups.clear();
    Input::InjectTouchDown(2, {250, 500});
    Frame();
    Input::InjectTouchUp(2, {250, 500});
    Frame();
    EXPECT_EQ(ups, (std::vector<InputType>{InputType::Direct}));
}

TEST_F(InputSystemTest, AFingerThatTouchesAndLiftsBetweenFramesIsNotCounted) {
    Input::InjectTouchDown(0, {200, 400});
    Frame();
    // Down and up come without a frame between them. The exact comparison below also shows that
    // this finger adds no release of its own.
    Input::InjectTouchDown(1, {300, 400});
    Input::InjectTouchUp(1, {300, 400});
    Frame();
    Input::InjectTouchUp(0, {200, 400});
    Frame();
    EXPECT_EQ(ups, (std::vector<InputType>{InputType::Direct}));
}

TEST_F(InputSystemTest, TheTouchCountOfAnEarlierPressDoesNotCarryOver) {
    Input::InjectTouchDown(0, {200, 400});
    Input::InjectTouchDown(1, {300, 400});
    Frame();
    Frame();
    Input::InjectTouchUp(0, {200, 400});
    Input::InjectTouchUp(1, {300, 400});
    Frame();
    Frame();
    Input::InjectTouchDown(0, {200, 400});
    Frame();
    Input::InjectTouchUp(0, {200, 400});
    Frame();
    ASSERT_FALSE(ups.empty());
    // The two-finger gesture has already left its own entries in ups, so the last one is read.
    EXPECT_EQ(ups.back(), InputType::Direct);
}

TEST_F(InputSystemTest, OnlyPressesOnATouchAreaCount) {
    // With y growing downward, 910 is 50 above the lower edge of 960 and so inside the 100 by 100
    // image. TouchArea covers this point too, so the press must go to the image and not through
    // it.
    Input::InjectTouchDown(0, {50, 910});  // the other image, bottom left
    Frame();
    Input::InjectTouchUp(0, {50, 910});
    Frame();
    EXPECT_EQ(downs, 0);
    EXPECT_TRUE(ups.empty());
}

TEST_F(InputSystemTest, TheMouseIsOneTouch) {
    Input::InjectPointerDown(0, {100, 100});
    Frame();
    // A move of 30 along y, past the limit of 20, makes the mouse release a Drag just as for a
    // finger.
    Input::InjectPointerMove({100, 130});
    Frame();
    Input::InjectPointerUp(0, {100, 130});
    Frame();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, (std::vector<InputType>{InputType::Drag}));
}

TEST_F(InputSystemTest, LockEndsThePressAndSilencesEverything) {
    Input::InjectTouchDown(0, {200, 400});
    Frame();
    input->SetLock(true);
    EXPECT_TRUE(input->Lock());
    // The lock clears the pressed state at once, without waiting for a frame.
    EXPECT_FALSE(input->IsPointerDown());
    Input::InjectTouchUp(0, {200, 400});
    Frame();
    EXPECT_TRUE(ups.empty()) << "a press under way when the lock came is not released while it lasts";
    Input::InjectTouchDown(0, {200, 400});
    Frame();
    // Still the one press from before the lock; the second was swallowed.
    EXPECT_EQ(downs, 1);

    Input::InjectKeyDown(Engine::KeyCode::D);
    Frame();
    // The engine's own input goes on reporting the key. The lock acts only on the InputSystem
    // versions of these calls, which answer false and zero.
    EXPECT_TRUE(Input::GetKey(Engine::KeyCode::D));
    EXPECT_FALSE(InputSystem::GetKey(Engine::KeyCode::D));
    EXPECT_NE(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(InputSystem::GetAxis("Horizontal"), 0.0f);
    input->SetLock(false);
    // The key was held all along, so unlocking shows it again without a new frame or key event.
    EXPECT_TRUE(InputSystem::GetKey(Engine::KeyCode::D));
    EXPECT_EQ(InputSystem::GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputSystemTest, UnlockingDuringAPressStillReportsItsRelease) {
    Input::InjectTouchDown(0, {200, 400});
    Frame();
    input->SetLock(true);
    input->SetLock(false);
    // Unlocking does not restore the pressed state, yet the release below is still reported, as a
    // Drag because 450 is 50 away from the start at 400.
    EXPECT_FALSE(input->IsPointerDown());
    Input::InjectTouchMove(0, {200, 450});
    Frame();
    Input::InjectTouchUp(0, {200, 450});
    Frame();
    // Measured from the earlier press's start point.
    EXPECT_EQ(ups, (std::vector<InputType>{InputType::Drag}));
}

TEST_F(InputSystemTest, InstanceIsFoundAgainAfterTheSceneChanges) {
    EXPECT_EQ(InputSystem::Instance(), input);
    // The empty scene has no InputSystem, so Instance must give null here and not the component of
    // the scene before.
    runtime->LoadSceneNow(Engine::Json::parse(R"({"name": "Empty", "objects": []})"), "Empty", 2);
    EXPECT_EQ(InputSystem::Instance(), nullptr);
    EXPECT_FALSE(InputSystem::GetKey(Engine::KeyCode::A)) << "no instance: nothing locked, key not held";
    runtime->LoadSceneNow(Engine::Json::parse(kScene), "Game", 1);
    InputSystem* again = InputSystem::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, input);
}

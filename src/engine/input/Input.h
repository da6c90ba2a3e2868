#pragma once
// Pointer, touches, keys and axes of the current frame. Backends (SDL events) and tests feed
// the same injection calls; injected events queue up and take effect at the next NewFrame(),
// which the runtime calls at the start of every frame, in the order they were injected.
// A release that comes in the same frame as its press (a quick click, or the tap of a lone
// finger) waits for the next frame, with every event after it: one frame held, then up.
//
// Queries (screen pixels, origin top left, y down):
//   MousePosition(), GetMouseButton(b) / GetMouseButtonDown(b) / GetMouseButtonUp(b)
//     (0 left, 1 right, 2 middle; Down/Up hold for the frame the change took effect in)
//   TouchCount(), GetTouch(i), Touches(): fingers on the screen now; while the left mouse
//     button is held the mouse counts as one touch (fingerId MouseFingerId). A finger that
//     touches and lifts between two frames is never listed.
//   GetKey(k) / GetKeyDown(k) / GetKeyUp(k), AnyKeyDown()
//   GetAxis(name): "Horizontal" (A/D, arrows, -1..1), "Vertical" (S/W, arrows, -1..1),
//     "Mouse ScrollWheel" (wheel notches this frame x 0.1, up positive); 0 for other names
//   InputString(): text typed this frame (UTF-8)
//   ScreenSize()
// Injection: InjectPointerMove(pos), InjectPointerDown(button, pos), InjectPointerUp(button, pos),
//   InjectScroll(notches), InjectTouchDown(id, pos), InjectTouchMove(id, pos), InjectTouchUp(id, pos),
//   InjectKeyDown(k), InjectKeyUp(k), InjectText(utf8), SetScreenSize(size)
// Reset() clears everything (new runtime, tests).
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int MouseFingerId = -1;

    static glm::vec2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();
    static float GetAxis(std::string_view name);
    static const std::string& InputString();
    static glm::vec2 ScreenSize();

    static void InjectPointerMove(glm::vec2 position);
    static void InjectPointerDown(int button, glm::vec2 position);
    static void InjectPointerUp(int button, glm::vec2 position);
    static void InjectScroll(float notches);
    static void InjectTouchDown(int fingerId, glm::vec2 position);
    static void InjectTouchMove(int fingerId, glm::vec2 position);
    static void InjectTouchUp(int fingerId, glm::vec2 position);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectText(std::string_view utf8);
    static void SetScreenSize(glm::vec2 size);

    static void NewFrame();
    static void Reset();
};

}  // namespace Engine

#pragma once
// The screen the UI is laid out for: its size in pixels (the Input layer's screen size;
// 1080x1920 when nothing set one) and the device safe area. The safe area is measured
// like a phone reports it: x and y of its lower-left corner from the screen's bottom-left,
// then width and height, in pixels. It defaults to the whole screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>

namespace Engine {

class UIScreen {
public:
    static glm::vec2 Size();
    static glm::vec4 SafeArea();

    // Overrides the Input layer's size (tests, offscreen renders); nullopt undoes it.
    static void SetSize(std::optional<glm::vec2> size);
    static void SetSafeArea(std::optional<glm::vec4> area);
    static void Reset();
};

}  // namespace Engine

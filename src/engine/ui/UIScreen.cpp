/*
 * Overrides for size and safe area live in one function-local static; without them the values come
 * from the Input layer.
 */
#include "engine/ui/UIScreen.h"

#include "engine/input/Input.h"

namespace Engine {
namespace {
struct ScreenState {
    std::optional<glm::vec2> size;
    std::optional<glm::vec4> safeArea;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

glm::vec2 UIScreen::Size() {
    if (S().size) return *S().size;
    glm::vec2 s = Input::ScreenSize();
    // One non-positive dimension is enough to drop both for the default.
    if (s.x <= 0 || s.y <= 0) return {1080.0f, 1920.0f};
    return s;
}

glm::vec4 UIScreen::SafeArea() {
    if (S().safeArea) return *S().safeArea;
    // Follows an overridden size too.
    glm::vec2 s = Size();
    return {0, 0, s.x, s.y};
}

void UIScreen::SetSize(std::optional<glm::vec2> size) { S().size = size; }
void UIScreen::SetSafeArea(std::optional<glm::vec4> area) { S().safeArea = area; }
void UIScreen::Reset() { S() = ScreenState{}; }

}  // namespace Engine

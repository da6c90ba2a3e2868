#pragma once
// Drives a UI through the real input path for tests: pointer presses and releases are
// injected into the Input layer and the runtime steps frames, so hit testing, canvas
// groups, masks and interactable flags all apply. Objects are named by scene path
// ("Canvas/Dialog/Yes") or found by name, inactive ones included.
//   PumpFrames(n)   Click(path|object|screen point) -> whether the press hit that object
//   Drag(from, to, steps)   Type(path, text[, submit])   SetSlider(path, value)
//   Text(path) (label or input field)   Fill(path)   SpriteName(path)   Interactable(path)
//   Active(path) (in the hierarchy)   ScreenRect(path) (x, y, w, h)
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Runtime;

class UITestDriver {
public:
    explicit UITestDriver(Runtime& runtime, double frameSeconds = 1.0 / 60.0);

    void PumpFrames(int frames = 1);
    // Null (with an error log) when there is no such object.
    GameObject* Find(std::string_view path) const;

    bool Click(std::string_view path);
    bool Click(GameObject* object);
    void ClickAt(glm::vec2 screen);
    void Press(glm::vec2 screen);
    void Release(glm::vec2 screen);
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8);
    // Clicks the input field, types the text and, when asked, presses Return.
    void Type(std::string_view path, std::string_view text, bool submit = true);
    // Presses the slider where the value lies, then releases.
    void SetSlider(std::string_view path, float value);

    std::string Text(std::string_view path) const;
    float Fill(std::string_view path) const;
    std::string SpriteName(std::string_view path) const;
    bool Interactable(std::string_view path) const;
    bool Active(std::string_view path) const;
    glm::vec4 ScreenRect(std::string_view path) const;

private:
    Runtime& _runtime;
    double _frameSeconds;
};

}  // namespace Engine

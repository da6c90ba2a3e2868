#pragma once
// An immediate-mode debug GUI: every frame the drawers call the widgets anew, and a widget's
// result (a click, the edited text) comes back from the call. The window build draws it with
// Dear ImGui over the UI; headless and in tests a RecordingGui keeps what was drawn and plays
// back clicks and typing. GuiPass::Run calls OnGUI of every active IGuiDrawer component.
// Positions and sizes are in GUI units; Scale() multiplies them (and the text) on screen.
#include <glm/vec2.hpp>

#include <string>

namespace Engine {

class Runtime;

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;

    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }
    // While off, widgets are drawn greyed and report no clicks or typing.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool on) { _enabled = on; }

    // A window with a title bar; the widgets until EndWindow go into it, top to bottom.
    virtual void BeginWindow(int id, const GuiRect& rect, const std::string& title) = 0;
    virtual void EndWindow() = 0;
    // A scrolled area filling the rest of the window; returns the scroll offset to keep.
    virtual glm::vec2 BeginScrollView(glm::vec2 scroll) = 0;
    virtual void EndScrollView() = 0;
    // The widgets until EndHorizontal stand in one row.
    virtual void BeginHorizontal() = 0;
    virtual void EndHorizontal() = 0;
    virtual void Label(const std::string& text) = 0;
    // True in the frame the button was clicked. maxWidth 0: as wide as it needs.
    virtual bool Button(const std::string& label, float maxWidth = 0) = 0;
    // The text after this frame's typing.
    virtual std::string TextField(const std::string& text) = 0;
    virtual void Space(float units) = 0;

    // Around one pass of all drawers.
    virtual void BeginPass() { _scale = 1.0f, _enabled = true; }
    virtual void EndPass() {}

private:
    float _scale = 1.0f;
    bool _enabled = true;
};

// A component that draws debug GUI.
class IGuiDrawer {
public:
    virtual ~IGuiDrawer() = default;
    virtual void OnGUI(ImmediateGui& gui) = 0;
};

class GuiPass {
public:
    // OnGUI of every active and enabled IGuiDrawer of the runtime, in scene order.
    static void Run(Runtime& runtime, ImmediateGui& gui);
};

}  // namespace Engine

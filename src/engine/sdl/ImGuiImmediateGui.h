#pragma once
// The debug GUI of the window build, on Dear ImGui: windows at fixed places and sizes, rows
// through SameLine, a child region for scroll views. It runs the GUI pass as a frame renderer
// after the UI (Order), so its windows stand over the game's widgets.
#include "engine/ui/ImmediateGui.h"

namespace Engine {

class ImGuiImmediateGui : public ImmediateGui {
public:
    static constexpr int Order = 200;

    void BeginPass() override;
    void BeginWindow(int id, const GuiRect& rect, const std::string& title) override;
    void EndWindow() override;
    glm::vec2 BeginScrollView(glm::vec2 scroll) override;
    void EndScrollView() override;
    void BeginHorizontal() override;
    void EndHorizontal() override;
    void Label(const std::string& text) override;
    bool Button(const std::string& label, float maxWidth = 0) override;
    std::string TextField(const std::string& text) override;
    void Space(float units) override;

private:
    // Before each widget: keeps rows on one line and gives the widget its own id.
    void Place();

    bool _inRow = false;
    bool _rowStarted = false;
    int _widget = 0;
};

}  // namespace Engine

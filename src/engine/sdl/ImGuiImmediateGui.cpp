/*
 * Turns the game's GUI calls into Dear ImGui calls, scaling positions and sizes from GUI units to
 * pixels. Draw runs the GUI pass on a fresh object each time, so no row state or widget count
 * carries over between frames. Widgets go through Place first, which handles rows and advances the
 * counter that Button and TextField use as their ImGui id.
 */
#include "engine/sdl/ImGuiImmediateGui.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/app/FrameRenderers.h"
#include "engine/core/Registration.h"
#include "engine/scene/Runtime.h"

namespace Engine {

void ImGuiImmediateGui::BeginPass() {
    ImmediateGui::BeginPass();
    _inRow = _rowStarted = false;
    _widget = 0;
}

void ImGuiImmediateGui::BeginWindow(int id, const GuiRect& rect, const std::string& title) {
    float s = Scale();
    ImGui::SetNextWindowPos(ImVec2(rect.x * s, rect.y * s), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width * s, rect.height * s), ImGuiCond_Always);
    // ImGui shows only the part before ## but hashes the whole name, so two windows with the same
    // title stay apart: "Log" with id 3 becomes "Log##gui3".
    std::string name = title + "##gui" + std::to_string(id);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetWindowFontScale(s);
    _inRow = _rowStarted = false;
}

void ImGuiImmediateGui::EndWindow() { ImGui::End(); }

glm::vec2 ImGuiImmediateGui::BeginScrollView(glm::vec2 scroll) {
    Place();
    ImGui::BeginChild("scroll", ImVec2(0, 0), false);
    // ImGui keeps its own offset; one handed in from outside is applied when it differs.
    if (scroll.x != ImGui::GetScrollX()) ImGui::SetScrollX(scroll.x);
    if (scroll.y != ImGui::GetScrollY()) ImGui::SetScrollY(scroll.y);
    return {ImGui::GetScrollX(), ImGui::GetScrollY()};
}

void ImGuiImmediateGui::EndScrollView() { ImGui::EndChild(); }

void ImGuiImmediateGui::BeginHorizontal() {
    _inRow = true;
    _rowStarted = false;
}

void ImGuiImmediateGui::EndHorizontal() { _inRow = _rowStarted = false; }

void ImGuiImmediateGui::Place() {
    if (_inRow) {
        // The first widget of a row starts a new line; only the later ones are pulled up beside
        // the one before.
        if (_rowStarted) ImGui::SameLine();
        _rowStarted = true;
    }
    ++_widget;
}

void ImGuiImmediateGui::Label(const std::string& text) {
    Place();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text.c_str());
}

bool ImGuiImmediateGui::Button(const std::string& label, float maxWidth) {
    Place();
    // The counter as id keeps two buttons with the same label apart. ImGui ties a press to the id,
    // so it has to come out the same from one frame to the next.
    ImGui::PushID(_widget);
    if (!Enabled()) ImGui::BeginDisabled();
    float width = 0;
    // Width 0 lets ImGui fit the label. With a limit of 100, a scale of 2 and a label needing 68
    // pixels with padding, min(200, 68) gives 68.
    if (maxWidth > 0) width = std::min(maxWidth * Scale(), ImGui::CalcTextSize(label.c_str()).x + ImGui::GetStyle().FramePadding.x * 2);
    bool clicked = ImGui::Button(label.c_str(), ImVec2(width, 0));
    if (!Enabled()) ImGui::EndDisabled();
    ImGui::PopID();
    return clicked && Enabled();
}

std::string ImGuiImmediateGui::TextField(const std::string& text) {
    Place();
    ImGui::PushID(_widget);
    std::array<char, 256> buffer{};
    // Copying at most 255 bytes into the zeroed buffer keeps the last one as the terminator.
    std::strncpy(buffer.data(), text.c_str(), buffer.size() - 1);
    if (!Enabled()) ImGui::BeginDisabled();
    ImGui::SetNextItemWidth(-1.0f);
    bool edited = ImGui::InputText("##field", buffer.data(), buffer.size());
    if (!Enabled()) ImGui::EndDisabled();
    ImGui::PopID();
    return edited && Enabled() ? std::string(buffer.data()) : text;
}

void ImGuiImmediateGui::Space(float units) {
    Place();
    ImGui::Dummy(ImVec2(0, units * Scale()));
}

namespace {
void Draw(const FrameInfo&) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    ImGuiImmediateGui gui;
    GuiPass::Run(*runtime, gui);
}
ENGINE_REGISTER(FrameRenderers::Add(ImGuiImmediateGui::Order, Draw));
}  // namespace

}  // namespace Engine

#pragma once
// The immediate-mode GUI of headless runs and tests: each pass records what was drawn
// (windows with their rectangles, labels, buttons, text fields, with the scale and whether
// they were enabled), and plays back the clicks and typing asked for before the pass.
//   gui.Click("Add");  GuiPass::Run(runtime, gui);   -> the first enabled "Add" button drawn
//   gui.Type("12");    GuiPass::Run(runtime, gui);   -> the first text field drawn returns "12"
// A request is used up by the first matching widget, enabled or not (a disabled one ignores it).
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ImmediateGui.h"

namespace Engine {

class RecordingGui : public ImmediateGui {
public:
    enum class Kind { Window, Label, Button, TextField, Space, ScrollView };

    struct Item {
        Kind kind = Kind::Label;
        int window = -1;   // id of the window it is in; a window's own id
        std::string text;  // title, label or field text
        GuiRect rect;      // windows: as given, in GUI units
        float scale = 1.0f;
        bool enabled = true;
        float maxWidth = 0;  // buttons
        int row = -1;        // index of its horizontal row in the pass; -1 outside rows
    };

    // The last pass.
    const std::vector<Item>& Items() const { return _items; }
    const Item* FindWindow(int id) const;
    const Item* FindWindow(const std::string& title) const;
    // The first item of the kind with the text; window -1: in any window.
    const Item* Find(Kind kind, const std::string& text, int window = -1) const;
    std::vector<const Item*> InWindow(int window) const;
    int WindowCount() const;

    // Requests for the next pass.
    void Click(const std::string& label, int window = -1);
    void Type(const std::string& text, int window = -1);
    bool HasPendingRequests() const { return !_clicks.empty() || !_typing.empty(); }

    void BeginPass() override;
    void BeginWindow(int id, const GuiRect& rect, const std::string& title) override;
    void EndWindow() override;
    glm::vec2 BeginScrollView(glm::vec2 scroll) override;
    void EndScrollView() override {}
    void BeginHorizontal() override;
    void EndHorizontal() override { _row = -1; }
    void Label(const std::string& text) override;
    bool Button(const std::string& label, float maxWidth = 0) override;
    std::string TextField(const std::string& text) override;
    void Space(float units) override;

private:
    struct Request {
        std::string text;
        int window;
    };
    Item& Add(Kind kind, const std::string& text);
    // Takes the first request for this widget; nothing when there is none.
    std::optional<Request> Take(std::vector<Request>& requests, const std::string* label);

    std::vector<Item> _items;
    std::vector<Request> _clicks;
    std::vector<Request> _typing;
    int _window = -1;
    int _row = -1;
    int _rows = 0;
};

}  // namespace Engine

/*
 * Records widget calls as a list of items in call order, and plays queued clicks and typing back
 * as user input. BeginPass drops the items but leaves the queues alone, so a request waits across
 * passes until a matching widget takes it. Item pointers from the Find methods and InWindow
 * therefore last no longer than the next BeginPass.
 */
#include "engine/ui/RecordingGui.h"

namespace Engine {

const RecordingGui::Item* RecordingGui::FindWindow(int id) const {
    for (const auto& i : _items)
        if (i.kind == Kind::Window && i.window == id) return &i;
    return nullptr;
}

const RecordingGui::Item* RecordingGui::FindWindow(const std::string& title) const { return Find(Kind::Window, title); }

// A negative window searches all of them, and the first match in call order wins.
const RecordingGui::Item* RecordingGui::Find(Kind kind, const std::string& text, int window) const {
    for (const auto& i : _items)
        if (i.kind == kind && i.text == text && (window < 0 || i.window == window)) return &i;
    return nullptr;
}

std::vector<const RecordingGui::Item*> RecordingGui::InWindow(int window) const {
    std::vector<const Item*> out;
    for (const auto& i : _items)
        if (i.window == window && i.kind != Kind::Window) out.push_back(&i);
    return out;
}

int RecordingGui::WindowCount() const {
    int n = 0;
    for (const auto& i : _items) n += i.kind == Kind::Window;
    return n;
}

void RecordingGui::Click(const std::string& label, int window) { _clicks.push_back({label, window}); }
void RecordingGui::Type(const std::string& text, int window) { _typing.push_back({text, window}); }

void RecordingGui::BeginPass() {
    ImmediateGui::BeginPass();
    _items.clear();
    _window = -1;
    _row = -1;
    _rows = 0;
}

RecordingGui::Item& RecordingGui::Add(Kind kind, const std::string& text) {
    Item item;
    item.kind = kind;
    item.window = _window;
    item.text = text;
    item.scale = Scale();
    item.enabled = Enabled();
    item.row = _row;
    _items.push_back(std::move(item));
    return _items.back();
}

// A request is used once, oldest match first. A null label accepts any text, and a request with a
// negative window fits any window. The copy is made before erase, which invalidates the iterator.
std::optional<RecordingGui::Request> RecordingGui::Take(std::vector<Request>& requests, const std::string* label) {
    for (auto it = requests.begin(); it != requests.end(); ++it) {
        if (label && it->text != *label) continue;
        if (it->window >= 0 && it->window != _window) continue;
        Request r = *it;
        requests.erase(it);
        return r;
    }
    return std::nullopt;
}

void RecordingGui::BeginWindow(int id, const GuiRect& rect, const std::string& title) {
    _window = id;
    Add(Kind::Window, title).rect = rect;
}

void RecordingGui::EndWindow() {
    _window = -1;
    _row = -1;
}

glm::vec2 RecordingGui::BeginScrollView(glm::vec2 scroll) {
    Add(Kind::ScrollView, "");
    return scroll;
}

// Row numbers run on through the whole pass, so rows in different windows do not share one.
void RecordingGui::BeginHorizontal() { _row = _rows++; }

void RecordingGui::Label(const std::string& text) { Add(Kind::Label, text); }

bool RecordingGui::Button(const std::string& label, float maxWidth) {
    Add(Kind::Button, label).maxWidth = maxWidth;
    // A click on a disabled button is used up here as well, and the button returns false.
    auto request = Take(_clicks, &label);
    return request && Enabled();
}

std::string RecordingGui::TextField(const std::string& text) {
    // Typed text replaces the whole content. It is taken before Add so that the recorded item
    // shows the new value. A disabled field uses the request up but keeps its text.
    auto request = Take(_typing, nullptr);
    std::string result = request && Enabled() ? request->text : text;
    Add(Kind::TextField, result);
    return result;
}

void RecordingGui::Space(float units) { Add(Kind::Space, "").rect.height = units; }

}  // namespace Engine

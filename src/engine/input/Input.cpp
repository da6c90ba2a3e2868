/*
 * Turns injected events into per-frame state that the game polls. The Inject functions only queue;
 * NewFrame clears the one-frame values, applies the queue in order and then rebuilds the touch
 * list from the fingers and mouse button 0. A poll therefore sees nothing of an event until the
 * next NewFrame, while SetScreenSize and Reset act at once. Everything lives in one static state
 * without a lock, so calls from several threads must not overlap.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <variant>

namespace Engine {
namespace {
constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

enum class EventKind { PointerMove, PointerDown, PointerUp, Scroll, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Text };

struct InputEvent {
    EventKind kind;
    int code = 0;  // button, finger id or key
    glm::vec2 position{0.0f};
    float amount = 0.0f;
    std::string text;
};

struct InputState {
    glm::vec2 mouse{0.0f};
    glm::vec2 screen{540.0f, 960.0f};
    // held lasts from press to release; down and up are true only for the frame that applied the
    // change.
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    std::vector<Touch> fingers;  // real fingers on the screen
    std::vector<Touch> touches;  // fingers plus the mouse, as reported this frame
    float scroll = 0.0f;
    std::string text;
    std::vector<InputEvent> queue;
};

InputState& S() {
    static InputState s;
    return s;
}

// A negative value turns into a huge size_t, so the single test against kKeys rejects both ends of
// the range.
size_t K(KeyCode k) { return static_cast<size_t>(k); }
bool ValidButton(int b) { return b >= 0 && b < kButtons; }

void Push(EventKind kind, int code = 0, glm::vec2 position = {}, float amount = 0.0f, std::string text = {}) {
    InputEvent e;
    e.kind = kind;
    e.code = code;
    e.position = position;
    e.amount = amount;
    e.text = std::move(text);
    S().queue.push_back(std::move(e));
}

// The pointer leads into the fingers vector, so it is good only until a finger is added or
// removed.
Touch* FindFinger(int id) {
    for (auto& t : S().fingers)
        if (t.fingerId == id) return &t;
    return nullptr;
}
}  // namespace

glm::vec2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().down[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().up[static_cast<size_t>(b)]; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int index) {
    // A bad index gets this shared default, so the returned reference is valid either way. A
    // reference to a real touch lasts until the next NewFrame rebuilds the list.
    static const Touch none{};
    if (index < 0 || index >= TouchCount()) return none;
    return S().touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::GetKey(KeyCode k) { return K(k) < kKeys && S().keyHeld[K(k)]; }
bool Input::GetKeyDown(KeyCode k) { return K(k) < kKeys && S().keyDown[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return K(k) < kKeys && S().keyUp[K(k)]; }
bool Input::AnyKeyDown() {
    auto& s = S();
    // Mouse buttons count as keys here; fingers do not.
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

float Input::GetAxis(std::string_view name) {
    // Opposite keys cancel: A with D gives 0. Two keys for one side do not add up: A with
    // LeftArrow is still -1.
    auto axis = [](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        float v = 0.0f;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1.0f;
        if (GetKey(pos1) || GetKey(pos2)) v += 1.0f;
        return v;
    };
    if (name == "Horizontal") return axis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (name == "Vertical") return axis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    // Three notches in one frame read as 0.3. Unlike the key axes, this is not limited to -1 to 1.
    if (name == "Mouse ScrollWheel") return S().scroll * 0.1f;
    return 0.0f;
}

const std::string& Input::InputString() { return S().text; }
glm::vec2 Input::ScreenSize() { return S().screen; }

void Input::InjectPointerMove(glm::vec2 p) { Push(EventKind::PointerMove, 0, p); }
void Input::InjectPointerDown(int button, glm::vec2 p) { Push(EventKind::PointerDown, button, p); }
void Input::InjectPointerUp(int button, glm::vec2 p) { Push(EventKind::PointerUp, button, p); }
void Input::InjectScroll(float notches) { Push(EventKind::Scroll, 0, {}, notches); }
void Input::InjectTouchDown(int id, glm::vec2 p) { Push(EventKind::TouchDown, id, p); }
void Input::InjectTouchMove(int id, glm::vec2 p) { Push(EventKind::TouchMove, id, p); }
void Input::InjectTouchUp(int id, glm::vec2 p) { Push(EventKind::TouchUp, id, p); }
void Input::InjectKeyDown(KeyCode k) { Push(EventKind::KeyDown, static_cast<int>(k)); }
void Input::InjectKeyUp(KeyCode k) { Push(EventKind::KeyUp, static_cast<int>(k)); }
void Input::InjectText(std::string_view utf8) { Push(EventKind::Text, 0, {}, 0.0f, std::string(utf8)); }
void Input::SetScreenSize(glm::vec2 size) { S().screen = size; }

void Input::NewFrame() {
    auto& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = 0.0f;
    s.text.clear();
    // Mouse and fingers are saved before the queue is applied, so deltas span the whole frame and
    // not just the last event.
    glm::vec2 mouseBefore = s.mouse;
    bool mouseWasTouch = s.held[0];
    std::vector<Touch> before = s.fingers;
    std::vector<int> began;

    // Moved out so that a held-back tail can go into s.queue while the loop still reads this one.
    auto queue = std::move(s.queue);
    s.queue.clear();
    // A press and its release in one frame would leave nothing held for anyone to see: the
    // release and everything after it wait for the next frame, so a quick click or tap is
    // one frame down, then up.
    auto pressedThisFrame = [&](const InputEvent& e) {
        switch (e.kind) {
            // down was cleared above, so it is set only by a press applied in this call. Releasing
            // a button held since an earlier frame goes through at once.
            case EventKind::PointerUp: return ValidButton(e.code) && s.down[static_cast<size_t>(e.code)];
            case EventKind::TouchUp:
                // Only a lone finger: a second finger that touches and lifts between frames
                // during another press is not counted.
                return std::find(began.begin(), began.end(), e.code) != began.end() && s.fingers.size() == 1 && !s.held[0];
            // Key releases are not held back: a key pressed and released in one frame sets both
            // keyDown and keyUp and reads as not held.
            default: return false;
        }
    };
    for (size_t i = 0; i < queue.size(); ++i) {
        auto& e = queue[i];
        if (pressedThisFrame(e)) {
            // Later injections are added behind this tail, so order is kept. For down, up, down,
            // up of one button in a single frame, the first frame applies the first down, the
            // second applies up and down, and the third applies the last up.
            s.queue.assign(std::make_move_iterator(queue.begin() + static_cast<long>(i)), std::make_move_iterator(queue.end()));
            break;
        }
        switch (e.kind) {
            case EventKind::PointerMove: s.mouse = e.position; break;
            case EventKind::PointerDown:
                s.mouse = e.position;
                // A repeated press of a held button moves the mouse but does not report down
                // again.
                if (ValidButton(e.code) && !s.held[static_cast<size_t>(e.code)]) {
                    s.held[static_cast<size_t>(e.code)] = true;
                    s.down[static_cast<size_t>(e.code)] = true;
                }
                break;
            case EventKind::PointerUp:
                s.mouse = e.position;
                // A release without a known press only moves the mouse, so each up follows a down.
                if (ValidButton(e.code) && s.held[static_cast<size_t>(e.code)]) {
                    s.held[static_cast<size_t>(e.code)] = false;
                    s.up[static_cast<size_t>(e.code)] = true;
                }
                break;
            case EventKind::Scroll: s.scroll += e.amount; break;
            case EventKind::TouchDown:
                // A second down for a finger already on the screen only moves it, which keeps one
                // entry per id.
                if (Touch* t = FindFinger(e.code)) {
                    t->position = e.position;
                } else {
                    s.fingers.push_back({e.code, e.position, {0.0f, 0.0f}, TouchPhase::Began});
                    began.push_back(e.code);
                }
                break;
            case EventKind::TouchMove:
                if (Touch* t = FindFinger(e.code)) t->position = e.position;
                break;
            case EventKind::TouchUp:
                // The finger leaves the list at once, so it is simply missing from this frame's
                // touches. An unknown id removes nothing.
                s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(), [&](const Touch& t) { return t.fingerId == e.code; }),
                                s.fingers.end());
                break;
            case EventKind::KeyDown:
                // Key repeat from the platform ends here: only the first press of a key that is
                // not held sets keyDown.
                if (static_cast<size_t>(e.code) < kKeys && !s.keyHeld[static_cast<size_t>(e.code)]) {
                    s.keyHeld[static_cast<size_t>(e.code)] = true;
                    s.keyDown[static_cast<size_t>(e.code)] = true;
                }
                break;
            case EventKind::KeyUp:
                if (static_cast<size_t>(e.code) < kKeys && s.keyHeld[static_cast<size_t>(e.code)]) {
                    s.keyHeld[static_cast<size_t>(e.code)] = false;
                    s.keyUp[static_cast<size_t>(e.code)] = true;
                }
                break;
            case EventKind::Text: s.text += e.text; break;
        }
    }

    // Phases and deltas against the previous frame.
    for (auto& t : s.fingers) {
        // A finger that lifted and came down again within the frame is in both before and began;
        // began wins, so it starts afresh instead of jumping.
        bool isNew = std::find(began.begin(), began.end(), t.fingerId) != began.end();
        auto prev = std::find_if(before.begin(), before.end(), [&](const Touch& b) { return b.fingerId == t.fingerId; });
        if (isNew || prev == before.end()) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {0.0f, 0.0f};
        } else {
            // From (100, 200) to (100, 230) gives (0, 30) and Moved, however many moves came
            // between. A finger that ends where it started is Stationary.
            t.deltaPosition = t.position - prev->position;
            t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    }
    s.touches.clear();
    // A held button 0 is reported as a touch ahead of the real fingers, so code that reads touches
    // also works with a mouse.
    if (s.held[0]) {
        Touch m{MouseFingerId, s.mouse, {0.0f, 0.0f}, TouchPhase::Began};
        // If the button was released and pressed again in this frame, it was held before but down
        // is set, so the touch stays Began with no delta.
        if (mouseWasTouch && !s.down[0]) {
            m.deltaPosition = s.mouse - mouseBefore;
            m.phase = m.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        s.touches.push_back(m);
    }
    s.touches.insert(s.touches.end(), s.fingers.begin(), s.fingers.end());
}

// Also drops queued events and puts the screen size back to 540 by 960.
void Input::Reset() { S() = InputState{}; }

}  // namespace Engine

/*
 * Tick turns the polled Input state into handler calls: it lets go of lifted pointers, presses or
 * moves the current ones, then handles the wheel, mouse hover and typed text. Raycast picks the
 * target and HandlerObject climbs from it to the nearest object that can take the event. A Pointer
 * lives in the map from press to release and remembers the objects chosen at press time, so later
 * moves and the release refer to those and not to whatever is under the pointer by then.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// The first object from o upwards with an active, enabled component implementing H.
template <class H>
GameObject* HandlerObject(GameObject* o) {
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return o;
    return nullptr;
}

// Runs f on every active, enabled H on the object.
template <class H, class F>
void Send(GameObject* o, F&& f) {
    if (!o) return;
    // Targets are gathered before the first call, so a handler that adds or removes components
    // does not disturb the walk over the list.
    std::vector<H*> targets;
    for (const auto& c : o->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled()) targets.push_back(h);
    for (H* h : targets) f(*h);
}

// The object and its parents.
std::vector<GameObject*> Chain(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->Parent()) out.push_back(o);
    return out;
}

// Visits a parent before its children and the children in order, overwriting top at each match, so
// the graphic visited last wins. An inactive object ends the walk for its whole subtree.
void Hit(const RectTransform& rect, glm::vec2 screen, bool blocks, Graphic*& top) {
    GameObject* o = rect.gameObject();
    if (!o->ActiveInHierarchy()) return;
    // A group that ignores its parents replaces the inherited value; otherwise a single
    // blocking-off group above is enough to keep the subtree from being hit.
    if (CanvasGroup* g = rect.GetCanvasGroup(); g && g->Enabled())
        blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : blocks && g->BlocksRaycasts();
    bool inside = rect.ContainsScreenPoint(screen);
    if (blocks && inside)
        if (Graphic* gr = rect.GetGraphic(); gr && gr->Enabled() && gr->RaycastTarget()) top = gr;
    // The mask cuts off the children only; the object's own graphic has been tested above.
    if (RectMask* m = rect.GetMask(); m && m->Enabled() && !inside) return;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (RectTransform* r = RectTransform::Of(o->Child(i))) Hit(*r, screen, blocks, top);
}

}  // namespace

UIEventSystem& UIEventSystem::Instance() {
    static UIEventSystem system;
    return system;
}

Graphic* UIEventSystem::Raycast(glm::vec2 screen) const {
    auto canvases = Canvas::All();
    // Goes from the last canvas back and stops at the first one with a hit.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        RectTransform* root = (*it)->Rect();
        if (!root || !(*it)->gameObject()->ActiveInHierarchy()) continue;
        Graphic* top = nullptr;
        Hit(*root, screen, true, top);
        if (top) return top;
    }
    return nullptr;
}

void UIEventSystem::Reset() {
    _pointers.clear();
    _mouseHover.Reset();
    _selected.Reset();
    _lastFrame = -1;
    _runtime = nullptr;
}

void UIEventSystem::SetSelected(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object) return;
    // Stored before the calls, so handlers that read Selected() see the new object, and selecting
    // it again from a handler returns early. Passing null clears the selection.
    _selected = object;
    Send<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void UIEventSystem::Tick() {
    // A new runtime starts counting frames again and owns none of the old pointers.
    Runtime* rt = Runtime::Current();
    long frame = Time::FrameCount();
    if (rt != _runtime || frame < _lastFrame) {
        Reset();
        _runtime = rt;
    }
    // Several canvases may call Tick in one frame; the first call does the work.
    if (frame == _lastFrame) return;
    _lastFrame = frame;

    const auto& touches = Input::Touches();
    // Layout is refreshed before any hit test that input will cause. Testing _pointers as well
    // covers the frame in which the last finger has lifted and the touch list is already empty.
    bool active = !touches.empty() || !_pointers.empty() || Input::GetAxis("Mouse ScrollWheel") != 0.0f ||
                  !Input::InputString().empty();
    if (active) Canvas::LayoutAll();

    // Lifted fingers: those gone from the list since the last frame.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        bool present = std::any_of(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // A lifted pointer has no entry in the touch list, but the mouse position can still be
        // read, so the release happens where the mouse is now. Other fingers are released at their
        // last known position.
        if (it->first == Input::MouseFingerId) {
            glm::vec2 pos = Input::MousePosition();
            it->second.data.delta = pos - it->second.data.position;
            it->second.data.position = pos;
        }
        Release(it->second);
        it = _pointers.erase(it);
    }
    for (const Touch& t : touches) {
        auto it = _pointers.find(t.fingerId);
        if (it == _pointers.end()) {
            Pointer p;
            p.data.pointerId = t.fingerId;
            p.data.position = t.position;
            p.data.pressPosition = t.position;
            // Pressed through the stored entry, so what Press records is there for later frames.
            auto& stored = _pointers.emplace(t.fingerId, std::move(p)).first->second;
            Press(stored);
        } else if (t.position != it->second.data.position) {
            it->second.data.delta = t.position - it->second.data.position;
            it->second.data.position = t.position;
            Move(it->second);
        }
    }

    glm::vec2 mouse = Input::MousePosition();
    if (float wheel = Input::GetAxis("Mouse ScrollWheel"); wheel != 0.0f) {
        Graphic* g = Raycast(mouse);
        PointerEventData e;
        e.position = mouse;
        e.hit = g ? g->gameObject() : nullptr;
        // An axis value of 0.1 reaches OnScroll as 1.
        Send<IScrollHandler>(HandlerObject<IScrollHandler>(e.hit), [&](IScrollHandler& h) { h.OnScroll(e, wheel * 10.0f); });
    }
    // With the mouse still and no other input the hover raycast is skipped.
    if (mouse != _lastMouse || active) Hover(mouse);
    _lastMouse = mouse;

    // Text goes out before Backspace and Return, so characters typed in the same frame as Return
    // arrive before OnSubmit. The target is read once and stays the same for all three.
    if (GameObject* sel = _selected.Get(); sel && sel->ActiveInHierarchy()) {
        const std::string& typed = Input::InputString();
        if (!typed.empty()) Send<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextInput(typed); });
        if (Input::GetKeyDown(KeyCode::Backspace))
            Send<ITextInputHandler>(sel, [](ITextInputHandler& h) { h.OnBackspace(); });
        if (Input::GetKeyDown(KeyCode::Return))
            Send<ITextInputHandler>(sel, [](ITextInputHandler& h) { h.OnSubmit(); });
    }
}

void UIEventSystem::Press(Pointer& p) {
    Graphic* g = Raycast(p.data.position);
    GameObject* hit = g ? g->gameObject() : nullptr;
    p.data.hit = hit;
    GameObject* down = HandlerObject<IPointerDownHandler>(hit);
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    // The press belongs to the nearest down handler, or to the click object if there is none. The
    // two can differ, which is why clickOn is kept separately.
    GameObject* pressed = down ? down : click;
    p.pressed = pressed;
    p.clickOn = click;
    p.drag = HandlerObject<IDragHandler>(hit);
    p.eligibleForClick = true;
    p.data.pressed = pressed;
    // Runs before OnPointerDown. A press on something with no select handler above it, or on
    // nothing, clears the selection.
    SetSelected(HandlerObject<ISelectHandler>(hit));
    Send<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void UIEventSystem::Move(Pointer& p) {
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    if (!p.data.dragging) {
        glm::vec2 d = p.data.position - p.data.pressPosition;
        // Compares squared lengths, and the limit itself counts: a move of (6, 8) gives 36 + 64 =
        // 100 and starts the drag.
        if (d.x * d.x + d.y * d.y < DragThreshold * DragThreshold) return;
        p.data.dragging = true;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        // A drag taken by another object (a scroll view around a button) ends the press.
        if (GameObject* pressed = p.pressed.Get(); pressed && pressed != drag) {
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            // The pointer-up has just been sent, so clearing this keeps Release from sending it
            // twice. When one object takes both press and drag, the click stays possible.
            p.pressed.Reset();
            p.eligibleForClick = false;
        }
    }
    Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void UIEventSystem::Release(Pointer& p) {
    Graphic* g = Raycast(p.data.position);
    p.data.hit = g ? g->gameObject() : nullptr;
    GameObject* pressed = p.pressed.Get();
    Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    GameObject* click = p.clickOn.Get();
    // Compares handler objects, not graphics: pressing a button's icon and releasing on its label
    // still clicks the button. The order on release is up, click, end of drag.
    if (p.eligibleForClick && click && HandlerObject<IPointerClickHandler>(p.data.hit) == click)
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (p.data.dragging)
        if (GameObject* drag = p.drag.Get())
            Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}

void UIEventSystem::Hover(glm::vec2 position) {
    Graphic* g = Raycast(position);
    GameObject* now = g ? g->gameObject() : nullptr;
    GameObject* before = _mouseHover.Get();
    if (now == before) return;
    auto oldChain = Chain(before);
    auto newChain = Chain(now);
    PointerEventData e;
    e.pointerId = Input::MouseFingerId;
    e.position = position;
    e.hit = now;
    // Parents common to both chains get neither call, so moving between two children of a button
    // does not leave the button. Exits go out before enters, child before parent in both.
    for (GameObject* o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end())
            Send<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (GameObject* o : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), o) == oldChain.end())
            Send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    _mouseHover = now;
}

}  // namespace Engine

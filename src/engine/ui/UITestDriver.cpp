/*
 * Drives the UI through injected input rather than by calling widgets, so a test takes the same
 * route through UIEventSystem as a real pointer. Input is injected first and a frame is then
 * stepped to let it be handled. The query methods look the object up by path and answer with an
 * empty or zero value when it or its component is missing.
 */
#include "engine/ui/UITestDriver.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {

UITestDriver::UITestDriver(Runtime& runtime, double frameSeconds) : _runtime(runtime), _frameSeconds(frameSeconds) {}

void UITestDriver::PumpFrames(int frames) {
    for (int i = 0; i < frames; ++i) _runtime.Step(_frameSeconds);
}

GameObject* UITestDriver::Find(std::string_view path) const {
    GameObject* o = _runtime.Find(path, true);
    if (!o) Log::Error("UI test: no object {}", path);
    return o;
}

bool UITestDriver::Click(std::string_view path) { return Click(Find(path)); }

bool UITestDriver::Click(GameObject* object) {
    if (!object) return false;
    RectTransform* rect = RectTransform::Of(object);
    if (!rect) return false;
    // Objects may have changed since the last frame, and the centre and raycast below depend on
    // current rectangles.
    Canvas::LayoutAll();
    glm::vec2 at = rect->ScreenCenter();
    Graphic* top = UIEventSystem::Instance().Raycast(at);
    // Judged before the click, which may itself change the tree. The click is sent even when
    // something else covers the object; the result tells whether the object or a child of it was
    // on top.
    bool hit = top && (top->gameObject() == object || top->gameObject()->IsChildOf(*object));
    ClickAt(at);
    return hit;
}

void UITestDriver::Press(glm::vec2 screen) {
    Input::InjectPointerMove(screen);
    Input::InjectPointerDown(0, screen);
    PumpFrames(1);
}

void UITestDriver::Release(glm::vec2 screen) {
    Input::InjectPointerMove(screen);
    Input::InjectPointerUp(0, screen);
    PumpFrames(1);
}

void UITestDriver::ClickAt(glm::vec2 screen) {
    // Press and release each step a frame, so the pointer is seen held before it is seen gone.
    Press(screen);
    Release(screen);
}

void UITestDriver::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Press(from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Four steps from x = 0 to x = 100 stop at 25, 50, 75 and 100; the last step always lands
        // on the end point.
        Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        PumpFrames(1);
    }
    Release(to);
}

void UITestDriver::Type(std::string_view path, std::string_view text, bool submit) {
    GameObject* o = Find(path);
    if (!o) return;
    // The click selects the field, since typed text goes to the selected object.
    Click(o);
    Input::InjectText(text);
    PumpFrames(1);
    if (submit) {
        Input::InjectKeyDown(KeyCode::Return);
        PumpFrames(1);
        // The key is let go again so that a later submit counts as a new key press.
        Input::InjectKeyUp(KeyCode::Return);
        PumpFrames(1);
    }
}

void UITestDriver::SetSlider(std::string_view path, float value) {
    GameObject* o = Find(path);
    auto* slider = o ? o->GetComponent<Slider>() : nullptr;
    if (!slider) {
        Log::Error("UI test: {} has no slider", path);
        return;
    }
    Canvas::LayoutAll();
    // Values are measured along the parent of the fill, else the parent of the handle, else the
    // slider's own rectangle.
    RectTransform* track = nullptr;
    if (RectTransform* f = slider->FillRect()) track = f->ParentRect();
    if (!track)
        if (RectTransform* h = slider->HandleRect()) track = h->ParentRect();
    if (!track) track = RectTransform::Of(o);
    float range = slider->MaxValue() - slider->MinValue();
    float n = range == 0 ? 0.0f : std::clamp((value - slider->MinValue()) / range, 0.0f, 1.0f);
    SliderDirection d = slider->Direction();
    // For a 0 to 10 slider running right to left, value 3 gives n = 0.3, flipped to 0.7; on a
    // track 200 wide that is 140 from its left edge.
    if (d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom) n = 1.0f - n;
    glm::vec4 r = track->Rect();
    glm::vec2 local(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    if (d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft) local.x = r.x + r.z * n;
    else local.y = r.y + r.w * n;
    ClickAt(track->LocalPointToScreenPoint(local));
}

std::string UITestDriver::Text(std::string_view path) const {
    GameObject* o = Find(path);
    if (!o) return {};
    // Tried before labels, so an input field answers with its own text and not that of a label
    // beneath it.
    if (auto* f = o->GetComponent<InputField>()) return f->Text();
    if (auto* l = o->GetComponent<Label>()) return l->Text();
    if (auto* l = o->GetComponentInChildren<Label>(true)) return l->Text();
    return {};
}

float UITestDriver::Fill(std::string_view path) const {
    GameObject* o = Find(path);
    auto* img = o ? o->GetComponent<Image>() : nullptr;
    return img ? img->FillAmount() : 0.0f;
}

std::string UITestDriver::SpriteName(std::string_view path) const {
    GameObject* o = Find(path);
    auto* img = o ? o->GetComponent<Image>() : nullptr;
    if (!img || !img->ActiveSprite()) return {};
    return img->ActiveSprite()->Name();
}

bool UITestDriver::Interactable(std::string_view path) const {
    GameObject* o = Find(path);
    auto* s = o ? o->GetComponent<Selectable>() : nullptr;
    return s && s->IsInteractable();
}

bool UITestDriver::Active(std::string_view path) const {
    GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

glm::vec4 UITestDriver::ScreenRect(std::string_view path) const {
    GameObject* o = Find(path);
    RectTransform* r = RectTransform::Of(o);
    if (!r) return glm::vec4(0);
    auto c = r->ScreenCorners();
    // Taking the extremes of all four corners gives the enclosing upright box even when the
    // rectangle is rotated.
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace Engine

#pragma once
// Pointer events the UI event system sends to widgets. A component takes part in a kind
// of event by implementing its handler interface; the event goes to the first such
// component on the hit object or its parents.
#include <glm/vec2.hpp>

#include <string_view>

namespace Engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;              // Input finger id (mouse: Input::MouseFingerId)
    glm::vec2 position{0};          // screen pixels, y down
    glm::vec2 delta{0};             // since the last frame
    glm::vec2 pressPosition{0};
    GameObject* hit = nullptr;      // object under the pointer now
    GameObject* pressed = nullptr;  // object that took the press
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e, float notches) = 0;
};
// Typed text and editing keys for the selected widget.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnBackspace() = 0;
    virtual void OnSubmit() = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace Engine

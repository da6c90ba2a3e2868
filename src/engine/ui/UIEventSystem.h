#pragma once
// Routes the Input layer's pointers, wheel and typed text to widgets, once per frame
// (the first Canvas::Update of the frame calls Tick). Every touch is a pointer (the held
// mouse is one of them); the free mouse only hovers.
//
// A press goes to the top raycast target under the pointer: canvases by sorting order,
// then the last drawn graphic first, skipping graphics outside a mask, under a canvas
// group that blocks no raycasts, or inactive. Press, click and drag handlers are looked
// up from the hit object upwards. A click is sent on release when the release hits the
// object that took the press; moving a pointer more than DragThreshold pixels starts a
// drag, and a drag taken by another object than the press cancels the click.
#include <glm/vec2.hpp>

#include <map>
#include <string_view>

#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class GameObject;
class Graphic;
class Runtime;

class UIEventSystem {
public:
    static constexpr float DragThreshold = 10.0f;

    static UIEventSystem& Instance();

    // The top raycast target at a screen point, or null.
    Graphic* Raycast(glm::vec2 screen) const;
    GameObject* Selected() const { return _selected.Get(); }
    // True while some pointer is over a UI graphic (game input should ignore it).
    bool IsPointerOverUI(glm::vec2 screen) const { return Raycast(screen) != nullptr; }

    // Once per frame; later calls in the same frame do nothing.
    void Tick();
    void SetSelected(GameObject* object);
    // Drops pointer state (new runtime, tests).
    void Reset();

private:
    struct Pointer {
        PointerEventData data;
        WeakRef<GameObject> pressed;   // the press handler's object
        WeakRef<GameObject> clickOn;   // the click handler's object
        WeakRef<GameObject> drag;      // the drag handler's object
        WeakRef<GameObject> hover;
        bool eligibleForClick = false;
    };

    void Press(Pointer& p);
    void Move(Pointer& p);
    void Release(Pointer& p);
    void Hover(glm::vec2 position);

    std::map<int, Pointer> _pointers;
    WeakRef<GameObject> _mouseHover;
    WeakRef<GameObject> _selected;
    glm::vec2 _lastMouse{-1.0f};
    long _lastFrame = -1;
    const Runtime* _runtime = nullptr;
};

}  // namespace Engine

#pragma once
// The root of a UI tree. Its object's rect covers the screen in canvas units: the design
// resolution (1080x1920 portrait by default) scaled to the screen, matching width and
// height by _matchWidthOrHeight (0 width, 1 height, between them geometrically).
//
// Each frame (the first canvas Update of a frame) the UI event system routes pointers and
// typed text; each canvas then lays out its tree in LateUpdate. DrawAll builds the draw list
// of every enabled canvas, lowest sorting order first; the window backend draws it.
#include <glm/vec2.hpp>

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {

class RectTransform;

class Canvas : public Component {
public:
    Canvas() = default;
    // Enabled canvases, lowest sorting order first (scene order among equals).
    static std::vector<Canvas*> All();

    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    int SortingOrder() const { return _sortingOrder; }
    // Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The canvas size in units.
    glm::vec2 Size() const;
    RectTransform* Rect() const;
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;

    void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Lays out the whole tree now (layout groups, fitters, rects, matrices).
    void UpdateLayout();
    // Sizes and places only the root rect over the screen.
    void PlaceRoot();
    // Appends this canvas's geometry (screen pixels) to the list.
    void BuildDrawList(UIDrawList& list) const;

    // Every enabled canvas: layout, then geometry into a fresh list sized to the screen.
    static void LayoutAll();
    static void DrawAll(UIDrawList& list);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<Canvas>& t);

private:
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.5f;
    int _sortingOrder = 0;
};

}  // namespace Engine

#pragma once
// The layout pass over a rect's sub-tree: for each axis (horizontal first, since text
// heights depend on widths) the sizes children offer are gathered bottom-up, then rects,
// fitters and layout groups are applied top-down; finally every matrix is recomputed.
// Canvases run it every frame; ForceRebuildLayoutImmediate runs it now, so code that
// changed a layout can read the new rects in the same frame.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class Canvas;
class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // The pass itself, for a root whose parent has this size, matrix and rect.
    static void Rebuild(RectTransform& root, glm::vec2 parentSize, const glm::mat3& parentToCanvas,
                        const glm::vec4& parentRect, Canvas* canvas);
};

}  // namespace Engine

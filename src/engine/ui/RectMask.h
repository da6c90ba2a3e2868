#pragma once
// Clips the drawing of its children to its own rect (axis aligned on screen), and hides
// them from pointers outside it. Scroll views put one on their viewport.
#include "engine/scene/Component.h"

namespace Engine {

class RectMask : public Component {
public:
    RectMask() = default;
    void OnDestroy() override;
};

}  // namespace Engine

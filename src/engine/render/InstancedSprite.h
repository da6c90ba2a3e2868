#pragma once
// Beside a SpriteRenderer: the sprite is drawn in one instanced draw with every other such
// sprite of its texture, before the blended sprites. It writes depth and leaves out its
// mostly transparent pixels (alpha under one half), so the order among them does not matter.
#include "engine/render/DrawableMark.h"
#include "engine/scene/Component.h"

namespace Engine {

class InstancedSprite : public Component {
public:
    static void Reflect(TypeBuilder<InstancedSprite>& t);

private:
    DrawableMark _mark;  // adding or removing one lists the drawables again
};

}  // namespace Engine

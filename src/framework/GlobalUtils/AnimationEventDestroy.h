#pragma once
#include "engine/scene/Component.h"

// Destroys its own object; bound to an animation event.
class AnimationEventDestroy : public Engine::Component {
public:
    void DestroyObject();
};

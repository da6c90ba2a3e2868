#pragma once
// A scene script kept so scenes can name it: the frame rate is left as the platform sets
// it, so its start hook has nothing to do.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace TQ::Gameplay::CameraSystem {

class FPSUnlock : public Engine::Component {
public:
    void Start() override {}
};

}  // namespace TQ::Gameplay::CameraSystem

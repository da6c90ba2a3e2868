#pragma once
// Shows the region border objects (and with them each region's chunk of objects). For now
// every border of the planet is shown once the planet has them; the box in front of the
// camera that would hide the ones out of view is not built yet.
#include "engine/core/TypeRegistry.h"
#include "presentation/CameraSystem/ICameraComponent.h"

namespace TQ::Gameplay::SubloadSystem {

class ObjectSubloadSystem : public Engine::Object,
                            public CameraSystem::ICameraComponentInit,
                            public CameraSystem::ICameraComponentUpdate {
public:
    void Init(CameraSystem::CameraController& cameraSystem) override;
    void Step(float delta, CameraSystem::CameraController& cameraSystem) override;

    static void Reflect(Engine::TypeBuilder<ObjectSubloadSystem>& t);

private:
    bool _enabled = true;
    bool _shown = false;
};

}  // namespace TQ::Gameplay::SubloadSystem

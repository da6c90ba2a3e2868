#pragma once
// Makes the camera on its own object follow another camera every frame: the orthographic
// flag always, the field of view, orthographic size and world position when asked.
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace TQ::Gameplay::CameraSystem {

class CameraConstraint : public Engine::Component {
public:
    bool SaveFOV = false;
    bool SaveOrthoSize = false;
    bool UpdatePos = false;

    Engine::Camera* CurrentCamera() const { return _currentCamera; }
    void SetFollowingCamera(Engine::Camera* camera) { _followingCamera = camera; }

    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder<CameraConstraint>& t);

private:
    Engine::Ref<Engine::Camera> _followingCamera;
    Engine::Camera* _currentCamera = nullptr;
};

}  // namespace TQ::Gameplay::CameraSystem

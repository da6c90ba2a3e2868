#pragma once
// Keeps its object on its forward axis at a distance that follows a camera's lens every
// frame: ORTHOPosCurve over the orthographic size while that camera is orthographic,
// else FOVPosCurve over its field of view.
#include "engine/core/AnimationCurve.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace TQ::Gameplay::CameraSystem {

class FOVPositionAdapter : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> Camera;
    Engine::AnimationCurve FOVPosCurve;
    Engine::AnimationCurve ORTHOPosCurve;

    // The distance for the camera's current lens; 0 without a camera.
    float Distance() const;
    void Update() override;

    static void Reflect(Engine::TypeBuilder<FOVPositionAdapter>& t);
};

}  // namespace TQ::Gameplay::CameraSystem

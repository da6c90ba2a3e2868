#pragma once
// A zoom band: its asset name is its name; ZoomValue is its upper bound.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace TQ::Gameplay::CameraSystem {

class CameraState : public Engine::Object {
public:
    static constexpr const char* Folder = "CameraStates";

    const std::string& Name() const { return _name; }
    float ZoomValue() const { return _zoomValue; }

    void SetName(std::string name) { _name = std::move(name); }
    void SetZoomValue(float value) { _zoomValue = value; }

    static void Reflect(Engine::TypeBuilder<CameraState>& t);

private:
    std::string _name;
    float _zoomValue = 0.0f;
};

}  // namespace TQ::Gameplay::CameraSystem

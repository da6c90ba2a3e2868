#pragma once
// The pivot angles and zoom that a cut-scene adds to the camera each step.
#include <glm/vec3.hpp>

namespace TQ::Gameplay::CameraSystem {

struct CustomCameraOffset {
    glm::vec3 PivotRotationOffset{0.0f};  // Euler degrees
    float ZoomOffset = 0.0f;

    void SetValues(const CustomCameraOffset& other) {
        PivotRotationOffset = other.PivotRotationOffset;
        ZoomOffset = other.ZoomOffset;
    }
    void Reset() {
        PivotRotationOffset = glm::vec3(0.0f);
        ZoomOffset = 0.0f;
    }
};

}  // namespace TQ::Gameplay::CameraSystem

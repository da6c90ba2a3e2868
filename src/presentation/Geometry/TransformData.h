#pragma once
// Where a building stands on its region: copied by value with the building and saved with it.
#include <glm/vec3.hpp>

struct TransformData {
    glm::vec3 Position{0.0f};
    glm::vec3 Rotation{0.0f};  // Euler angles in degrees
    glm::vec3 Scale{1.0f};

    TransformData() = default;
    TransformData(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale)
        : Position(position), Rotation(rotation), Scale(scale) {}

    bool operator==(const TransformData&) const = default;
};

#pragma once
// Where a building stands on its region. A building holds its record by shared
// pointer and its save record holds the same one, so what is written at the next
// flush is the placement at that time.
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

struct TransformData {
    glm::vec3 Position{0.0f};
    glm::vec3 Rotation{0.0f};  // Euler angles in degrees
    glm::vec3 Scale{1.0f};

    TransformData() = default;
    TransformData(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale)
        : Position(position), Rotation(rotation), Scale(scale) {}

    bool operator==(const TransformData&) const = default;
};

// {"Position": {"x","y","z"}, "Rotation": ..., "Scale": ...}; missing members keep their defaults.
void from_json(const nlohmann::json& j, TransformData& t);
void to_json(nlohmann::json& j, const TransformData& t);

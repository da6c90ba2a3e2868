#pragma once
// Euler angles in degrees in the authoring convention of the game's data: a rotation
// applies Z first, then X, then Y (q = Y * X * Z), X in [-90, 90].
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class EulerAngles {
public:
    static glm::quat ToQuaternion(const glm::vec3& degrees);
    // Each angle in [0, 360) except at the poles of X.
    static glm::vec3 FromQuaternion(const glm::quat& rotation);
    // +z toward forward, +y as near the world up as possible; identity for a zero forward.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
};

#include "framework/GlobalUtils/EulerAngles.h"


#include <algorithm>
#include <cmath>

namespace {
float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}
}  // namespace

glm::quat EulerAngles::ToQuaternion(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat x = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat y = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat z = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(y * x * z);
}

glm::vec3 EulerAngles::FromQuaternion(const glm::quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; for R = Ry Rx Rz: R12 = -sin x, R02/R22 give y, R10/R11 give z.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat EulerAngles::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / length;
    glm::vec3 u = up;
    // Looking straight along the up axis: any perpendicular up serves.
    if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // glm looks down -z; our forward is +z.
    return glm::quatLookAt(-f, u);
}

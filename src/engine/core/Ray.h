#pragma once
// A half line in world space: picking queries and cameras' screen rays.
#include <glm/vec3.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace Engine

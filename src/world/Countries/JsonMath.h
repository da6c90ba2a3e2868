#pragma once
// JSON forms of the vectors and colours in world data: vectors {"x","y","z"} or
// [x, y, z]; colours {"r","g","b","a"} or [r, g, b, a]. Named helpers rather than
// glm overloads, so they cannot clash with other folders' choices.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace WorldJson {

glm::vec3 Vec3(const nlohmann::json& j, const glm::vec3& fallback = glm::vec3(0.0f));
nlohmann::json FromVec3(const glm::vec3& v);
glm::vec4 Color(const nlohmann::json& j, const glm::vec4& fallback = glm::vec4(1.0f));
nlohmann::json FromColor(const glm::vec4& c);

}  // namespace WorldJson

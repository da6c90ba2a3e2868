/*
 * Turns vectors and colours into JSON objects and back. Reading goes through Member, which takes a
 * component by index from an array or by name from an object; writing yields the object form.
 */
#include "world/Countries/JsonMath.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace WorldJson {

namespace {
// A member that is there but not a number reads as NaN, so checks downstream see it.
float Value(const nlohmann::json& v) { return v.is_number() ? v.get<float>() : std::numeric_limits<float>::quiet_NaN(); }

float Member(const nlohmann::json& j, const char* name, size_t index, float fallback) {
    // Only an absent component takes the fallback, a present non-number does not: [1, "a"] with a
    // zero fallback reads as (1, NaN, 0).
    if (j.is_array()) return index < j.size() ? Value(j[index]) : fallback;
    if (!j.is_object()) return fallback;
    auto it = j.find(name);
    return it == j.end() ? fallback : Value(*it);
}
}  // namespace

glm::vec3 Vec3(const nlohmann::json& j, const glm::vec3& f) {
    return {Member(j, "x", 0, f.x), Member(j, "y", 1, f.y), Member(j, "z", 2, f.z)};
}

nlohmann::json FromVec3(const glm::vec3& v) { return nlohmann::json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

glm::vec4 Color(const nlohmann::json& j, const glm::vec4& f) {
    return {Member(j, "r", 0, f.r), Member(j, "g", 1, f.g), Member(j, "b", 2, f.b), Member(j, "a", 3, f.a)};
}

nlohmann::json FromColor(const glm::vec4& c) { return nlohmann::json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

}  // namespace WorldJson

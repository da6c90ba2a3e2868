#pragma once
// JSON forms of the small value types widget fields use: vectors as arrays ([x, y]),
// colours as [r, g, b, a] in 0..1 or "#RRGGBB" / "#RRGGBBAA" strings.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace glm {
void to_json(nlohmann::json& j, const vec2& v);
void from_json(const nlohmann::json& j, vec2& v);
void to_json(nlohmann::json& j, const vec4& v);
void from_json(const nlohmann::json& j, vec4& v);
}  // namespace glm

namespace Engine {
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, yellow,
// orange, purple, white, black); nullopt otherwise.
std::optional<glm::vec4> ParseColor(std::string_view text);
}  // namespace Engine

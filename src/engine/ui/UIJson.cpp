/*
 * The conversions sit in namespace glm because nlohmann::json finds them by argument-dependent
 * lookup. Malformed input is reported by exception there, while ParseColor answers nullopt and
 * leaves the error to its caller. Since the vec4 reader accepts colour strings, any vec4 read
 * through it can be written as "#FF8000" or "orange".
 */
#include "engine/ui/UIJson.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace glm {
void to_json(nlohmann::json& j, const vec2& v) { j = nlohmann::json::array({v.x, v.y}); }
void from_json(const nlohmann::json& j, vec2& v) {
    if (!j.is_array() || j.size() != 2) throw std::invalid_argument("expected [x, y]");
    v = vec2(j[0].get<float>(), j[1].get<float>());
}
void to_json(nlohmann::json& j, const vec4& v) { j = nlohmann::json::array({v.x, v.y, v.z, v.w}); }
void from_json(const nlohmann::json& j, vec4& v) {
    if (j.is_string()) {
        auto c = Engine::ParseColor(j.get<std::string>());
        if (!c) throw std::invalid_argument("unknown colour " + j.get<std::string>());
        v = *c;
        return;
    }
    if (!j.is_array() || (j.size() != 4 && j.size() != 3)) throw std::invalid_argument("expected [r, g, b, a]");
    // Three numbers are taken as an opaque colour, with the fourth component set to 1.
    v = vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
}
}  // namespace glm

namespace Engine {

std::optional<glm::vec4> ParseColor(std::string_view text) {
    struct Named {
        std::string_view name;
        glm::vec4 color;
    };
    static const std::array<Named, 8> names{{{"red", {1, 0, 0, 1}},
                                             {"green", {0, 1, 0, 1}},
                                             {"blue", {0, 0, 1, 1}},
                                             {"yellow", {1, 1, 0, 1}},
                                             {"orange", {1, 0.5f, 0, 1}},
                                             {"purple", {0.627f, 0.125f, 0.941f, 1}},
                                             {"white", {1, 1, 1, 1}},
                                             {"black", {0, 0, 0, 1}}}};
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        // Names match exactly, so "Red" is not found.
        for (const auto& n : names)
            if (n.name == text) return n.color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // Checking all digits first means the arithmetic below never meets the -1 of a bad one.
    for (char c : hex)
        if (digit(c) < 0) return std::nullopt;
    // Starts at 1 so that the forms without alpha come out opaque.
    glm::vec4 out(1);
    if (hex.size() == 3 || hex.size() == 4) {
        // Times 17 doubles the digit: "8" gives 136, the same as "88", and "f" gives 255.
        for (size_t i = 0; i < hex.size(); ++i) out[static_cast<int>(i)] = digit(hex[i]) * 17 / 255.0f;
        return out;
    }
    if (hex.size() == 6 || hex.size() == 8) {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            out[static_cast<int>(i)] = (digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1])) / 255.0f;
        return out;
    }
    return std::nullopt;
}

}  // namespace Engine

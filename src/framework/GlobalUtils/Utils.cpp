/*
 * Draws chances and ranges from the shared generator and blends angles, with AngleLerp applying
 * LerpAngle to each axis separately.
 */
#include "framework/GlobalUtils/Utils.h"

#include <algorithm>
#include <cmath>

namespace TQ::Gameplay::Utils {

// The upper bound is exclusive, so a chance of 30 succeeds on the draws 1 to 30.
bool Utils::RollChance(int chance) { return chance >= Engine::Random::Global().Range(1, 101); }

bool Utils::RollChance(float chance) { return chance >= Engine::Random::Global().Range(0.00001f, 100.0f); }

float Utils::RandomRange(glm::vec2 range) { return Engine::Random::Global().Range(range.x, range.y); }

int Utils::RandomRange(glm::ivec2 range) { return Engine::Random::Global().Range(range.x, range.y); }

bool Utils::RandomBool() { return Engine::Random::Global().Range(0, 2) == 0; }

namespace {
// From 350 to 10 the difference -340 becomes 20, so t = 0.5 gives 360; the result is not wrapped
// back below 360.
float LerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;  // fmod of a tiny negative can round up to 360
    if (d > 180.0f) d -= 360.0f;
    return a + d * t;
}
}  // namespace

glm::vec3 Utils::AngleLerp(glm::vec3 a, glm::vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {LerpAngle(a.x, b.x, t), LerpAngle(a.y, b.y, t), LerpAngle(a.z, b.z, t)};
}

}  // namespace TQ::Gameplay::Utils

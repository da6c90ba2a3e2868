#pragma once
// Random helpers and angle interpolation. Draws without an explicit source use the
// game's shared generator.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace TQ::Gameplay::Utils {

class Utils {
public:
    // chance per cent against a uniform integer in [1, 100]: 0 never, 100 always.
    static bool RollChance(int chance);
    // chance per cent against a uniform float in [0.00001, 100]: 0 never.
    static bool RollChance(float chance);
    // Uniform float between x and y, both ends included.
    static float RandomRange(glm::vec2 range);
    // Uniform integer in [x, y).
    static int RandomRange(glm::ivec2 range);
    static bool RandomBool();
    // Per component, degrees along the shorter way; t clamped to [0, 1].
    static glm::vec3 AngleLerp(glm::vec3 a, glm::vec3 b, float t);

    // Undefined for an empty list, as indexing it would be.
    template <class T>
    static T& RandomElement(std::vector<T>& list) {
        return list[static_cast<std::size_t>(Engine::Random::Global().Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    static const T& RandomElement(const std::vector<T>& list) {
        return list[static_cast<std::size_t>(Engine::Random::Global().Range(0, static_cast<int>(list.size())))];
    }

    // Fisher-Yates from the back, drawing from the given source.
    template <class T>
    static void Shuffle(std::vector<T>& list, Engine::Random& random) {
        for (int n = static_cast<int>(list.size()); n > 1; --n) Swap(list, n - 1, random.Range(0, n));
    }

    template <class T>
    static void Swap(std::vector<T>& list, int i, int j) {
        using std::swap;
        swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
};

}  // namespace TQ::Gameplay::Utils

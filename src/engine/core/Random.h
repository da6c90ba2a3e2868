#pragma once
// Seedable generator with a fixed algorithm (xoshiro256**, seeded through
// splitmix64), so a seed gives the same sequence with every standard library.
#include <cstdint>

namespace Engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(NextU64() >> 32); }

    // Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends reachable.
    float Range(float min, float max);
    double Range(double min, double max);
    // Float in [0, 1].
    float Value();

    // The game's one shared generator, seeded by --seed.
    static Random& Global();

private:
    std::uint64_t _s[4];
};

}  // namespace Engine

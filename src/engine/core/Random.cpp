/*
 * Draws repeatable 64-bit numbers from four words of state and maps them to integer and floating
 * ranges. Each draw steps the state once, so the order of calls decides which caller gets which
 * number.
 */
#include "engine/core/Random.h"

namespace Engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances the local seed, so the four words differ and cannot all be zero, a state
    // the generator would never leave.
    for (auto& s : _s) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    // Returns without drawing, so an empty range does not advance the sequence.
    if (max <= min) return min;
    // Widened first because max - min can overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the bias below 2^-32 for any int span.
    std::uint64_t r = (static_cast<unsigned __int128>(NextU64()) * span) >> 64;
    // With min 0 and a span of 10, a draw of 2^63 gives 5.
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that 1.0 is reachable.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

double Random::Range(double min, double max) {
    // 53 random bits over 2^53 - 1, so 1.0 is reachable here too.
    double v = static_cast<double>(NextU64() >> 11) / 9007199254740991.0;
    return min + (max - min) * v;
}

Random& Random::Global() {
    static Random global;
    return global;
}

}  // namespace Engine

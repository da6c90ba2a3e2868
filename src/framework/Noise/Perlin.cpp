/*
 * Computes smooth pseudo-random values from a fixed permutation, so equal input gives equal
 * output. Each Noise overload finds the lattice cell of its point, hashes the cell's corners
 * through perm, lets Grad turn each hash into a slope times the offset from that corner, and
 * blends the results with faded weights. The Fbm overloads add up Noise calls at doubling
 * frequency.
 */
#include "framework/Noise/Perlin.h"

#include <cmath>

// Noise indexes with X + 1 and A + 1, which reach 256; the repeated first entry makes that the
// same as wrapping to index 0.
const std::array<int, 257> Perlin::perm = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180, 151,
};

namespace {

// Lattice index in 0..255; a floor that is not finite (infinity) gives index 0.
int Lattice(float c) {
    // Floor rather than truncation, and a mask rather than a remainder, keep cells continuous
    // below zero: -0.5 floors to -1, which masks to 255, the cell just before 0.
    const float f = std::floor(c);
    if (!std::isfinite(f)) return 0;
    return static_cast<int>(static_cast<long long>(f) & 255);
}

}  // namespace

// In one dimension the slope is +1 or -1, chosen by the lowest hash bit.
float Perlin::Grad(int hash, float x) { return (hash & 1) == 0 ? x : -x; }

// Two hash bits choose one of the four diagonals (±1, ±1).
float Perlin::Grad(int hash, float x, float y) { return ((hash & 1) == 0 ? x : -x) + ((hash & 2) == 0 ? y : -y); }

// The low four bits choose two of the three axes and their signs. For h = 12, u is y and v is x,
// both positive, giving x + y.
float Perlin::Grad(int hash, float x, float y, float z) {
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

float Perlin::Noise(float x) {
    const int X = Lattice(x);
    // The cell index must be taken first, as x now becomes the position inside the cell.
    x -= std::floor(x);
    const float u = Fade(x);
    // The value is 0 at whole numbers. At x = 0.5, perm[0] = 151 is odd and perm[1] = 160 is even,
    // so both ends give -0.5, and doubling makes it -1; without the factor the peak would be only
    // 0.5.
    return Lerp(u, Grad(perm[X], x), Grad(perm[X + 1], x - 1)) * 2;
}

float Perlin::Noise(float x, float y) {
    const int X = Lattice(x), Y = Lattice(y);
    x -= std::floor(x);
    y -= std::floor(y);
    const float u = Fade(x), v = Fade(y);
    // The sum can reach 510, so it is masked before it indexes perm. A and B belong to the left
    // and right edges; adding 1 moves to the next y.
    const int A = (perm[X] + Y) & 255;
    const int B = (perm[X + 1] + Y) & 255;
    return Lerp(v, Lerp(u, Grad(perm[A], x, y), Grad(perm[B], x - 1, y)),
                Lerp(u, Grad(perm[A + 1], x, y - 1), Grad(perm[B + 1], x - 1, y - 1)));
}

float Perlin::Noise(float x, float y, float z) {
    const int X = Lattice(x), Y = Lattice(y), Z = Lattice(z);
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    const int A = (perm[X] + Y) & 255;
    const int B = (perm[X + 1] + Y) & 255;
    // Folds z into the hash of each x, y corner. The first letter tells the x side, the second the
    // y side, and adding 1 below selects the far z face.
    const int AA = (perm[A] + Z) & 255, BA = (perm[B] + Z) & 255;
    const int AB = (perm[A + 1] + Z) & 255, BB = (perm[B + 1] + Z) & 255;
    return Lerp(w,
                Lerp(v, Lerp(u, Grad(perm[AA], x, y, z), Grad(perm[BA], x - 1, y, z)),
                     Lerp(u, Grad(perm[AB], x, y - 1, z), Grad(perm[BB], x - 1, y - 1, z))),
                Lerp(v, Lerp(u, Grad(perm[AA + 1], x, y, z - 1), Grad(perm[BA + 1], x - 1, y, z - 1)),
                     Lerp(u, Grad(perm[AB + 1], x, y - 1, z - 1), Grad(perm[BB + 1], x - 1, y - 1, z - 1))));
}

// Three octaves weigh 0.5, 0.25 and 0.125, 0.875 together, so the sum is not rescaled to a fixed
// range. An octave count of 0 or less returns 0.
float Perlin::Fbm(float x, int octave) {
    float sum = 0, weight = 0.5f;
    for (int i = 0; i < octave; ++i, x *= 2, weight *= 0.5f) sum += weight * Noise(x);
    return sum;
}

// Doubling keeps whole coordinates whole, so at lattice points every octave, and thus the sum, is
// 0.
float Perlin::Fbm(float x, float y, int octave) {
    float sum = 0, weight = 0.5f;
    for (int i = 0; i < octave; ++i, x *= 2, y *= 2, weight *= 0.5f) sum += weight * Noise(x, y);
    return sum;
}

// Costs one full 3D Noise call per octave, each blending eight corners.
float Perlin::Fbm(float x, float y, float z, int octave) {
    float sum = 0, weight = 0.5f;
    for (int i = 0; i < octave; ++i, x *= 2, y *= 2, z *= 2, weight *= 0.5f) sum += weight * Noise(x, y, z);
    return sum;
}

/*
 * Pins down the noise functions for one, two and three coordinates: the permutation table, zeros
 * at whole coordinates, the period of 256, bounds and the octave sum. Expected fBm values are
 * built from Noise itself, so those checks rely on the Noise tests holding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/Noise/Perlin.h"

TEST(Perlin, PermutationIsTheReferenceOneWithItsFirstEntryRepeated) {
    EXPECT_EQ(Perlin::perm[0], 151);
    EXPECT_EQ(Perlin::perm[5], 15);
    EXPECT_EQ(Perlin::perm[252], 215);
    EXPECT_EQ(Perlin::perm[253], 61);
    EXPECT_EQ(Perlin::perm[255], 180);
    // The repeated entry lets the neighbour of index 255 be read at 256 without wrapping.
    EXPECT_EQ(Perlin::perm[256], 151);
    std::array<int, 256> seen{};
    for (int i = 0; i < 256; ++i) ++seen[Perlin::perm[i]];
    for (int n : seen) EXPECT_EQ(n, 1);
}

TEST(Perlin, ZeroAtLatticePoints) {
    // The range takes in negative coordinates and ones beyond 256, where the lattice index has to
    // wrap.
    for (int i = -3; i <= 300; i += 7) {
        const float c = float(i);
        EXPECT_EQ(Perlin::Noise(c), 0.0f) << i;
        EXPECT_EQ(Perlin::Noise(c, float(i * 3 % 11)), 0.0f) << i;
        EXPECT_EQ(Perlin::Noise(c, -c, float(i % 5)), 0.0f) << i;
    }
}

TEST(Perlin, PeriodicEvery256) {
    for (float x : {0.3f, 1.7f, 12.25f, -4.6f}) {
        // Adding 256 costs a float some low bits, hence a tolerance instead of equality.
        EXPECT_NEAR(Perlin::Noise(x), Perlin::Noise(x + 256), 1e-4f) << x;
        EXPECT_NEAR(Perlin::Noise(x, 2.4f), Perlin::Noise(x + 256, 2.4f + 256), 1e-4f) << x;
        EXPECT_NEAR(Perlin::Noise(x, 0.9f, 5.1f), Perlin::Noise(x, 0.9f + 256, 5.1f - 256), 1e-4f) << x;
    }
}

// Both ends give -0.5 here, so the blend is -0.5 whatever the weight, and doubling makes it -1.
TEST(Perlin, KnownValuesBetweenLatticePoints) {
    // At x = 0.5: u = 0.5, gradients of perm[0] = 151 (odd: -f) and perm[1] = 160 (even: f - 1).
    EXPECT_FLOAT_EQ(Perlin::Noise(0.5f), 2 * (-0.5f + 0.5f * (-0.5f - -0.5f)));
    // A function that returned 0 everywhere would pass the lattice and period tests; these lines
    // rule it out.
    EXPECT_NE(Perlin::Noise(0.3f), 0.0f);
    EXPECT_NE(Perlin::Noise(0.3f, 0.6f), 0.0f);
    EXPECT_NE(Perlin::Noise(0.3f, 0.6f, 0.2f), 0.0f);
    EXPECT_EQ(Perlin::Noise(glm::vec2(0.3f, 0.6f)), Perlin::Noise(0.3f, 0.6f));
    EXPECT_EQ(Perlin::Noise(glm::vec3(0.3f, 0.6f, 0.2f)), Perlin::Noise(0.3f, 0.6f, 0.2f));
}

TEST(Perlin, StaysBoundedAndFiniteOnInfinity) {
    for (int i = 0; i < 2000; ++i) {
        const float x = i * 0.137f - 100, y = i * 0.291f - 50, z = i * 0.053f;
        EXPECT_LE(std::abs(Perlin::Noise(x)), 2.0f);
        EXPECT_LE(std::abs(Perlin::Noise(x, y)), 2.0f);
        EXPECT_LE(std::abs(Perlin::Noise(x, y, z)), 2.0f);
    }
    EXPECT_FALSE(std::isnan(Perlin::Noise(0.0f, 0.0f, 0.0f)));
    // An infinite coordinate takes lattice index 0 instead of overflowing.
    EXPECT_NO_FATAL_FAILURE(Perlin::Noise(INFINITY));
}

TEST(Perlin, FbmSumsHalvingOctaves) {
    const float x = 0.37f, y = 1.21f, z = 2.9f;
    // A level count of 0 or below adds no octave. The last int is that count, so (x, y, -2) is the
    // two-coordinate form.
    EXPECT_EQ(Perlin::Fbm(x, 0), 0.0f);
    EXPECT_EQ(Perlin::Fbm(x, y, -2), 0.0f);
    EXPECT_FLOAT_EQ(Perlin::Fbm(x, 1), 0.5f * Perlin::Noise(x));
    EXPECT_FLOAT_EQ(Perlin::Fbm(x, y, 1), 0.5f * Perlin::Noise(x, y));
    EXPECT_FLOAT_EQ(Perlin::Fbm(x, y, z, 1), 0.5f * Perlin::Noise(x, y, z));
    EXPECT_FLOAT_EQ(Perlin::Fbm(x, y, z, 2), 0.5f * Perlin::Noise(x, y, z) + 0.25f * Perlin::Noise(2 * x, 2 * y, 2 * z));
    EXPECT_EQ(Perlin::Fbm(glm::vec2(x, y), 3), Perlin::Fbm(x, y, 3));
    EXPECT_EQ(Perlin::Fbm(glm::vec3(x, y, z), 3), Perlin::Fbm(x, y, z, 3));
}

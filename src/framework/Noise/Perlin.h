#pragma once
// Improved gradient noise (2002 reference permutation) in one to three dimensions,
// and fractal sums of it over octaves. Lattice indices repeat every 256 units.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

class Perlin {
public:
    static float Noise(float x);
    static float Noise(float x, float y);
    static float Noise(glm::vec2 p) { return Noise(p.x, p.y); }
    static float Noise(float x, float y, float z);
    static float Noise(glm::vec3 p) { return Noise(p.x, p.y, p.z); }

    // Sum of octaves: weight 0.5, halved per octave while the coordinates double.
    static float Fbm(float x, int octave);
    static float Fbm(float x, float y, int octave);
    static float Fbm(glm::vec2 p, int octave) { return Fbm(p.x, p.y, octave); }
    static float Fbm(float x, float y, float z, int octave);
    static float Fbm(glm::vec3 p, int octave) { return Fbm(p.x, p.y, p.z, octave); }

    // The permutation followed by its first entry again, so index 256 is valid.
    static const std::array<int, 257> perm;

private:
    static float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    static float Lerp(float t, float a, float b) { return a + t * (b - a); }
    static float Grad(int hash, float x);
    static float Grad(int hash, float x, float y);
    static float Grad(int hash, float x, float y, float z);
};

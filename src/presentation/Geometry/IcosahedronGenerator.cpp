/*
 * Builds a sphere mesh by splitting triangles, and gives points spherical texture coordinates.
 * Initialize lays down 12 vertices and 20 triangles and must come first, since Subdivide has
 * nothing to split without them. GetMidPointIndex adds the new vertices and lets neighbouring
 * triangles share them, while GenerateUVs works on the passed list alone.
 */
#include "presentation/Geometry/IcosahedronGenerator.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

void IcosahedronGenerator::Initialize() {
    // Corners of three golden-ratio rectangles, scaled to unit length.
    const float a = 0.5257311f;
    const float b = 0.8506508f;
    vertices = {
        {-a, b, 0}, {a, b, 0}, {-a, -b, 0}, {a, -b, 0},
        {0, -a, b}, {0, a, b}, {0, -a, -b}, {0, a, -b},
        {b, 0, -a}, {b, 0, a}, {-b, 0, -a}, {-b, 0, a},
    };
    polygons = {
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11},
        {1, 5, 9}, {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
        {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8}, {3, 8, 9},
        {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1},
    };
}

// One pass turns 20 triangles into 80 and 12 vertices into 42, one new vertex for each of the 30
// edges.
void IcosahedronGenerator::Subdivide(int recursions) {
    std::map<std::int64_t, int> cache;
    for (int pass = 0; pass < recursions; ++pass) {
        std::vector<Polygon> next;
        next.reserve(polygons.size() * 4);
        for (const auto& poly : polygons) {
            const int a = poly.vertices[0], b = poly.vertices[1], c = poly.vertices[2];
            const int ab = GetMidPointIndex(cache, a, b);
            const int bc = GetMidPointIndex(cache, b, c);
            const int ca = GetMidPointIndex(cache, c, a);
            // Three corner triangles and the middle one, listed in the parent's winding so that
            // faces keep their side.
            next.emplace_back(a, ab, ca);
            next.emplace_back(b, bc, ab);
            next.emplace_back(c, ca, bc);
            next.emplace_back(ab, bc, ca);
        }
        polygons = std::move(next);
    }
}

int IcosahedronGenerator::GetMidPointIndex(std::map<std::int64_t, int>& cache, int indexA, int indexB) {
    // The smaller index goes first, so edges (3, 7) and (7, 3) both give 196615. Keys stay
    // distinct only while indices are below 65536; six passes end at 40962 vertices.
    const std::int64_t key = std::int64_t(std::min(indexA, indexB)) * 65536 + std::max(indexA, indexB);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    glm::vec3 mid = (vertices[indexA] + vertices[indexB]) * 0.5f;
    const float length = glm::length(mid);
    mid = length > 1e-5f ? mid / length : glm::vec3(0.0f);
    vertices.push_back(mid);
    const int index = static_cast<int>(vertices.size()) - 1;
    cache.emplace(key, index);
    return index;
}

std::vector<glm::vec2> IcosahedronGenerator::GenerateUVs(const std::vector<glm::vec3>& points) {
    constexpr float pi = std::numbers::pi_v<float>;
    std::vector<glm::vec2> uvs;
    uvs.reserve(points.size());
    for (const auto& p : points) {
        const float length = glm::length(p);
        const glm::vec3 n = length > 0.0f ? p / length : p;
        // +z gives u 0.5, +x gives 0.75, and the seam lies along -z.
        const float u = (std::atan2(n.x, n.z) / pi + 1.0f) * 0.5f;
        // Rounding can push n.y just past 1, where acos would give NaN.
        const float v = std::acos(std::clamp(n.y, -1.0f, 1.0f)) / pi;
        uvs.emplace_back(u, v);
    }
    if (uvs.size() <= 2) return uvs;
    for (std::size_t i = 0; i + 2 < uvs.size(); i += 3) {
        glm::vec2* t[3] = {&uvs[i], &uvs[i + 1], &uvs[i + 2]};
        bool straddles = false;
        for (int j = 0; j < 3; ++j)
            for (int k = j + 1; k < 3; ++k)
                if (std::abs(t[j]->x - t[k]->x) > 0.5f) straddles = true;
        if (!straddles) continue;
        // Across the seam 0.95, 0.97, 0.02 becomes 0.95, 0.97, 1.02, and 0.02, 0.05, 0.96 becomes
        // 0.02, 0.05, -0.04, so the texture must repeat in u.
        const int above = int(t[0]->x > 0.5f) + int(t[1]->x > 0.5f) + int(t[2]->x > 0.5f);
        if (above == 2) {
            for (auto* uv : t)
                if (uv->x < 0.5f) {
                    uv->x += 1.0f;
                    break;
                }
        } else {
            for (auto* uv : t)
                if (uv->x > 0.5f) {
                    uv->x -= 1.0f;
                    break;
                }
        }
    }
    return uvs;
}

/*
 * Reads generator masks at texture coordinates, picks the mesh of a border and turns directions
 * into rotations and angles. A mask test goes from coordinate to pixel to an exact comparison with
 * white, so a pixel slightly off white, or with alpha below one, counts as marked.
 */
#include "world/Generation/MaskSampling.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "engine/render/MeshFilter.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

glm::vec4 MaskSampling::Pixel(const Engine::Texture2D& texture, const glm::vec2& uv) {
    // Seam-fixed coordinates run past 1; the texture wraps them.
    return texture.GetPixel(int(uv.x * float(texture.Width())), int(uv.y * float(texture.Height())));
}

bool MaskSampling::IsWhite(const glm::vec4& c) { return c == glm::vec4(1.0f); }

bool MaskSampling::Marked(const Engine::Texture2D* texture, const glm::vec2& uv) {
    return texture && !IsWhite(Pixel(*texture, uv));
}

const Engine::Mesh* MaskSampling::ShownMesh(const ICountryBorder& border) {
    if (border.Filter() && border.Filter()->SharedMesh()) return border.Filter()->SharedMesh().get();
    return LevelMesh(border, 0);
}

const Engine::Mesh* MaskSampling::LevelMesh(const ICountryBorder& border, int level) {
    const auto& meshes = border.Meshes();
    return size_t(level) < meshes.size() ? meshes[size_t(level)].get() : nullptr;
}

glm::quat MaskSampling::Facing(const glm::vec3& forward, const glm::vec3& up) {
    float length = glm::length(forward);
    // A forward too short to normalise yields the identity rotation instead of a division by
    // almost zero.
    if (length <= 1e-5f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / length;
    glm::vec3 u = glm::length(up) > 1e-5f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // Up is replaced by z, or by x when forward itself lies near z: forward (0, 1, 0) with up (0,
    // 1, 0) uses z.
    if (glm::length(glm::cross(f, u)) < 1e-4f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // quatLookAt looks down -z; our forward is +z.
    return glm::quatLookAt(-f, u);
}

glm::vec3 MaskSampling::EulerDegrees(const glm::quat& rotation) {
    glm::vec3 e = glm::degrees(glm::eulerAngles(rotation));
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.0f);
        if (e[i] < 0.0f) e[i] += 360.0f;
        // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in float, which
        // is outside the range.
        if (e[i] >= 360.0f) e[i] = 0.0f;
    }
    return e;
}

}  // namespace TQ::Gameplay::Planet

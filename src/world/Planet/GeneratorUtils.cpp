/*
 * Copies meshes and textures and answers small geometry and colour questions, keeping no state, so
 * calls can come in any order. The planet loader uses the copies to get meshes and palettes it can
 * change without touching the loaded assets. The polygon checks read the pixel under each triangle
 * corner and leave the verdict to the colour comparisons.
 */
#include "world/Planet/GeneratorUtils.h"

#include <cmath>

namespace TQ::Gameplay::Planet {

std::shared_ptr<Engine::Mesh> GeneratorUtils::CopyMesh(const Engine::Mesh* mesh) {
    if (!mesh) return nullptr;
    auto copy = std::make_shared<Engine::Mesh>(mesh->Name());
    copy->SetVertices(mesh->Vertices());
    copy->SetUV(mesh->UV());
    copy->SetUV2(mesh->UV2());
    copy->SetNormals(mesh->Normals());
    copy->SetIndices(mesh->Indices());
    copy->SetColors(mesh->Colors());
    copy->SetTangents(mesh->Tangents());
    return copy;
}

std::shared_ptr<Engine::Texture2D> GeneratorUtils::CopyTexture(const Engine::Texture2D& texture) {
    auto copy = std::make_shared<Engine::Texture2D>(texture.Width(), texture.Height(), texture.Pixels());
    copy->SetName(texture.Name());
    return copy;
}

// An edge running right adds and one running left subtracts, weighted by the sum of its end
// heights. The outline (0,0), (0,1), (1,1), (1,0) gives 0 + 2 + 0 + 0 = 2, so it is clockwise with
// y up. The modulo closes the outline; an empty one gives 0 and so false.
bool GeneratorUtils::IsClockwise(const std::vector<glm::vec3>& v) {
    double sum = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        sum += double((b.x - a.x) * (a.y + b.y));
    }
    return sum > 0;
}

float GeneratorUtils::Square(const std::vector<glm::vec3>& v) {
    float sum = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        sum += (b.x - a.x) * (a.y + b.y);
    }
    return std::fabs(sum);
}

// One step of an 8-bit channel, 1/255, squares to about 1.5e-5, far above the limit, so only float
// rounding is forgiven.
bool GeneratorUtils::CompareColor(const glm::vec4& a, const glm::vec4& b) {
    glm::vec4 d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.9999994e-11f;
}

bool GeneratorUtils::CompareColor(const glm::vec4& a, const glm::vec4& b, float maxDeviation) {
    return std::fabs(a.r - b.r) < maxDeviation && std::fabs(a.g - b.g) < maxDeviation && std::fabs(a.b - b.b) < maxDeviation;
}

glm::vec4 GeneratorUtils::PixelAt(const Engine::Texture2D& texture, const glm::vec2& uv) {
    // Truncated toward zero; the texture's wrap rule handles the column past the last.
    return texture.GetPixel(int(uv.x * float(texture.Width())), int(uv.y * float(texture.Height())));
}

// Polygon 2 reads entries 6 to 8, so the list needs one UV per triangle corner; at() throws past
// its end.
bool GeneratorUtils::CheckPolygonColor(int polygon, const std::vector<glm::vec2>& uvs, const Engine::Texture2D& texture,
                                       const glm::vec4& color) {
    for (int k = 0; k < 3; ++k)
        if (CompareColor(PixelAt(texture, uvs.at(size_t(3 * polygon + k))), color)) return true;
    return false;
}

bool GeneratorUtils::CheckPolygonColor(int polygon, const std::vector<glm::vec2>& uvs, const Engine::Texture2D& texture,
                                       const glm::vec4& color, float deviate, int matchReq) {
    int matches = 0;
    for (int k = 0; k < 3; ++k)
        if (CompareColor(PixelAt(texture, uvs.at(size_t(3 * polygon + k))), color, deviate)) ++matches;
    return matches >= matchReq;
}

// Reads a bilinear blend of neighbouring pixels, unlike the polygon checks, which read single
// pixels.
bool GeneratorUtils::CheckVerticeColor(int vertice, const std::vector<glm::vec2>& uvs, const Engine::Texture2D& texture,
                                       const glm::vec4& color, float deviate) {
    const auto& uv = uvs.at(size_t(vertice));
    return CompareColor(texture.GetPixelBilinear(uv.x, uv.y), color, deviate);
}

bool GeneratorUtils::CompareVector3(const glm::vec3& a, const glm::vec3& b, float deviation) {
    return std::fabs(a.x - b.x) < deviation && std::fabs(a.y - b.y) < deviation && std::fabs(a.z - b.z) < deviation;
}

}  // namespace TQ::Gameplay::Planet

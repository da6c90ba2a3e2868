#pragma once
// Copies of meshes and textures for the loader, winding and area of closed outlines,
// and the colour and vector tolerance tests of the authoring generators.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace TQ::Gameplay::Planet {

class GeneratorUtils {
public:
    // Null for a null mesh.
    static std::shared_ptr<Engine::Mesh> CopyMesh(const Engine::Mesh* mesh);
    // Same size and pixels; the sampling settings of a new texture.
    static std::shared_ptr<Engine::Texture2D> CopyTexture(const Engine::Texture2D& texture);
    // Winding sum of (b.x - a.x) * (a.y + b.y) over the closed outline is above 0.
    static bool IsClockwise(const std::vector<glm::vec3>& vertices);
    // The absolute winding sum: twice the enclosed area in the x-y plane.
    static float Square(const std::vector<glm::vec3>& vertices);
    // Squared RGBA distance below 1e-10.
    static bool CompareColor(const glm::vec4& a, const glm::vec4& b);
    // Red, green and blue each strictly within maxDeviation; alpha ignored.
    static bool CompareColor(const glm::vec4& a, const glm::vec4& b, float maxDeviation);
    static bool CompareColor(const std::string& a, const std::string& b) { return a == b; }
    static bool CheckPolygonColor(int polygon, const std::vector<glm::vec2>& uvs, const Engine::Texture2D& texture,
                                  const glm::vec4& color);
    static bool CheckPolygonColor(int polygon, const std::vector<glm::vec2>& uvs, const Engine::Texture2D& texture,
                                  const glm::vec4& color, float deviate, int matchReq);
    static bool CheckVerticeColor(int vertice, const std::vector<glm::vec2>& uvs, const Engine::Texture2D& texture,
                                  const glm::vec4& color, float deviate);
    static bool CompareVector3(const glm::vec3& a, const glm::vec3& b, float deviation);

private:
    static glm::vec4 PixelAt(const Engine::Texture2D& texture, const glm::vec2& uv);
};

}  // namespace TQ::Gameplay::Planet

#pragma once
// How the generators read their masks: a border-mesh texture coordinate picks the
// pixel at column (int)(u * width), row (int)(v * height); white means "absent".
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace TQ::Gameplay::Planet {

class ICountryBorder;

class MaskSampling {
public:
    static glm::vec4 Pixel(const Engine::Texture2D& texture, const glm::vec2& uv);
    // Exactly (1, 1, 1, 1).
    static bool IsWhite(const glm::vec4& color);
    // A null texture reads white.
    static bool Marked(const Engine::Texture2D* texture, const glm::vec2& uv);
    // The mesh the border shows now, else its level-0 mesh; null when it has none.
    static const Engine::Mesh* ShownMesh(const ICountryBorder& border);
    static const Engine::Mesh* LevelMesh(const ICountryBorder& border, int level);
    // A rotation whose forward (+z) is forward and whose up leans to up; when the two are
    // parallel (a pole) another reference axis is used, so the result never degenerates.
    static glm::quat Facing(const glm::vec3& forward, const glm::vec3& up);
    // Euler angles in degrees, each brought into [0, 360).
    static glm::vec3 EulerDegrees(const glm::quat& rotation);
    // Calls f(border) once for every vertex of each border's shown mesh that the mask marks.
    template <class F>
    static void ForEachMarkedVertex(const std::vector<ICountryBorder*>& borders, const Engine::Texture2D* mask, F&& f) {
        for (auto* border : borders) {
            const Engine::Mesh* mesh = ShownMesh(*border);
            if (!mesh) continue;
            for (const auto& uv : mesh->UV())
                if (Marked(mask, uv)) f(*border);
        }
    }
};

}  // namespace TQ::Gameplay::Planet

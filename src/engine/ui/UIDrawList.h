#pragma once
// Geometry the widget tree produces each frame, in screen pixels (y down), laid out
// like a Dear ImGui draw list so the window backend copies it over unchanged:
// vertices (position, uv, packed RGBA), 32-bit indices, and commands that share a
// texture and a clip rectangle. Headless runs build the same list and never draw it.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

class SpriteTexture;

struct UIVertex {
    glm::vec2 pos;
    glm::vec2 uv;
    std::uint32_t col;  // 0xAABBGGRR, ImGui's packing
};

struct UIDrawCmd {
    const SpriteTexture* texture = nullptr;  // null: the white texel
    glm::vec4 clip{0, 0, 0, 0};              // x0, y0, x1, y1 in pixels
    std::uint32_t idxOffset = 0;
    std::uint32_t elemCount = 0;
    std::uint32_t vtxOffset = 0;
};

class UIDrawList {
public:
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawCmd> commands;

    static std::uint32_t Pack(const glm::vec4& rgba);

    void Clear();
    void PushClip(const glm::vec4& clip);
    void PopClip();
    const glm::vec4& CurrentClip() const { return _clips.back(); }
    // Full-screen clip of the frame; call before the first primitive.
    void Begin(float width, float height);

    // A quad from four corners (clockwise from top-left) with their uvs.
    void Quad(const SpriteTexture* texture, const glm::vec2 p[4], const glm::vec2 uv[4], std::uint32_t col);
    // A convex polygon fan (radial fills).
    void Fan(const SpriteTexture* texture, const glm::vec2* p, const glm::vec2* uv, int count, std::uint32_t col);

private:
    void Use(const SpriteTexture* texture, int newVertices);

    std::vector<glm::vec4> _clips{glm::vec4(0, 0, 1e9f, 1e9f)};
};

}  // namespace Engine

/*
 * Quad and Fan append vertices and indices to shared arrays, and Use decides whether they extend
 * the last command or open a new one. A command therefore covers one unbroken run of primitives
 * with the same texture and clip, which keeps the drawing order. Begin must come before the
 * frame's first PushClip or primitive, since it empties the arrays and the clip stack.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

namespace Engine {

std::uint32_t UIDrawList::Pack(const glm::vec4& c) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UIDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    _clips.assign(1, glm::vec4(0, 0, 1e9f, 1e9f));
}

void UIDrawList::Begin(float width, float height) {
    Clear();
    _clips[0] = glm::vec4(0, 0, width, height);
}

void UIDrawList::PushClip(const glm::vec4& clip) {
    const glm::vec4& cur = _clips.back();
    // Intersects with the current clip, so a nested clip can shrink the visible area but not widen
    // it.
    _clips.push_back(glm::vec4(std::max(clip.x, cur.x), std::max(clip.y, cur.y), std::min(clip.z, cur.z),
                               std::min(clip.w, cur.w)));
}

void UIDrawList::PopClip() {
    // The bottom entry stays, because CurrentClip and Use read back() without a check.
    if (_clips.size() > 1) _clips.pop_back();
}

void UIDrawList::Use(const SpriteTexture* texture, int newVertices) {
    const glm::vec4& clip = _clips.back();
    bool fresh = commands.empty() || commands.back().texture != texture || commands.back().clip != clip;
    // Keep each command's vertices addressable with 16-bit indices for the ImGui side.
    if (!fresh && vertices.size() + newVertices - commands.back().vtxOffset > 65535) fresh = true;
    if (fresh) {
        UIDrawCmd cmd;
        cmd.texture = texture;
        cmd.clip = clip;
        cmd.idxOffset = static_cast<std::uint32_t>(indices.size());
        cmd.vtxOffset = static_cast<std::uint32_t>(vertices.size());
        commands.push_back(cmd);
    }
}

void UIDrawList::Quad(const SpriteTexture* texture, const glm::vec2 p[4], const glm::vec2 uv[4], std::uint32_t col) {
    if ((col >> 24) == 0) return;
    Use(texture, 4);
    UIDrawCmd& cmd = commands.back();
    // Indices count from the command's first vertex, not from the start of the array.
    auto base = static_cast<std::uint32_t>(vertices.size()) - cmd.vtxOffset;
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], col});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    cmd.elemCount += 6;
}

void UIDrawList::Fan(const SpriteTexture* texture, const glm::vec2* p, const glm::vec2* uv, int count,
                     std::uint32_t col) {
    if (count < 3 || (col >> 24) == 0) return;
    Use(texture, count);
    UIDrawCmd& cmd = commands.back();
    auto base = static_cast<std::uint32_t>(vertices.size()) - cmd.vtxOffset;
    for (int i = 0; i < count; ++i) vertices.push_back({p[i], uv[i], col});
    // Triangles share point 0: five points give (0,1,2), (0,2,3), (0,3,4), nine indices.
    for (int i = 1; i + 1 < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
    cmd.elemCount += static_cast<std::uint32_t>(3 * (count - 2));
}

}  // namespace Engine

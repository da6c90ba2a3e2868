/*
 * Builds vertex arrays for mesh, line and sprite vertices, and turns meshes, line segments and
 * line bends into vertex data on the CPU. The appending functions add to the end of the caller's
 * arrays, so many pieces can share one buffer; line indices are offset by the vertices already
 * there. The layout functions describe whichever array buffer is bound, so the vertex array and
 * its buffer must be bound before they run.
 */
#include "engine/render/gl/GLBuffers.h"

#include "engine/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine::GL {

void Prepare(GpuBuffers& b, void (*layout)()) {
    if (b.vao) return;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    layout();
    // The index buffer binding belongs to the bound vertex array, so it has to happen before the
    // array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBindVertexArray(0);
}

void MeshLayout() {
    FloatLayout<MeshVertex>({{3, offsetof(MeshVertex, position)},
                             {3, offsetof(MeshVertex, normal)},
                             {2, offsetof(MeshVertex, uv)},
                             {2, offsetof(MeshVertex, uv2)},
                             {4, offsetof(MeshVertex, color)}});
}

void LineLayout() {
    FloatLayout<LineVertex>({{3, offsetof(LineVertex, position)},
                             {3, offsetof(LineVertex, other)},
                             {1, offsetof(LineVertex, side)},
                             {4, offsetof(LineVertex, color)}});
}

void SpriteLayout() {
    FloatLayout<SpriteVertex>(
        {{3, offsetof(SpriteVertex, position)}, {2, offsetof(SpriteVertex, uv)}, {4, offsetof(SpriteVertex, color)}});
}

glm::vec3 SurfaceNormal(const MeshVertex& v) {
    // A normal shorter than 0.5 (squared 0.25) counts as missing. With a zero normal, position (0,
    // 3, 4) gives (0, 0.6, 0.8); a vertex at the origin gives the zero vector instead of dividing
    // by zero.
    glm::vec3 n = glm::dot(v.normal, v.normal) < 0.25f ? v.position : v.normal;
    float l = glm::length(n);
    return l > 0.0f ? n / l : n;
}

void AppendVertices(const Mesh& mesh, const glm::mat4& m, std::vector<MeshVertex>& out) {
    glm::mat3 nm(m);
    const auto& v = mesh.Vertices();
    for (size_t i = 0; i < v.size(); ++i) {
        MeshVertex x;
        x.position = glm::vec3(m * glm::vec4(v[i], 1.0f));
        x.normal = i < mesh.Normals().size() ? nm * mesh.Normals()[i] : glm::vec3(0.0f);
        x.uv = i < mesh.UV().size() ? mesh.UV()[i] : glm::vec2(0.0f);
        x.uv2 = i < mesh.UV2().size() ? mesh.UV2()[i] : glm::vec2(0.0f);
        x.color = i < mesh.Colors().size() ? mesh.Colors()[i] : glm::vec4(1.0f);
        out.push_back(x);
    }
}

void AppendSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec4& ca, const glm::vec4& cb,
                   std::vector<LineVertex>& v, std::vector<std::uint32_t>& idx) {
    auto base = std::uint32_t(v.size());
    v.push_back({a, b, 1.0f, ca});
    v.push_back({a, b, -1.0f, ca});
    // At b the other end is a, which flips the perpendicular: flip the sides back.
    v.push_back({b, a, -1.0f, cb});
    v.push_back({b, a, 1.0f, cb});
    // The corners base and base + 2 lie on one side of the line, base + 1 and base + 3 on the
    // other, so the two triangles share the diagonal from base to base + 3.
    idx.insert(idx.end(), {base, base + 2, base + 3, base, base + 3, base + 1});
}

void AppendCorner(const glm::vec3& joint, const glm::vec3& in, const glm::vec3& out, float width, int steps,
                  const glm::vec4& color, std::vector<LineVertex>& v, std::vector<std::uint32_t>& idx) {
    if (steps <= 0 || glm::length(in) <= 0 || glm::length(out) <= 0) return;
    glm::vec3 a = glm::normalize(in), b = glm::normalize(out);
    // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN; the
    // clamp prevents that.
    float angle = std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle < 1e-4f) return;
    // Bars across the joint, each as long as the turn between two neighbours needs to
    // close the gap on the outer side of the bend.
    float step = angle / float(steps + 1);
    // For a right-angle bend with one step, the turn per step is 45 degrees and half is 0.5 *
    // width * sin(22.5°), about 0.19 of the width. The floor keeps a bar from collapsing to a
    // point without direction.
    float half = std::max(0.5f * width * std::sin(0.5f * step), 1e-5f);
    glm::vec3 axis = glm::cross(a, b);
    bool reverse = glm::length(axis) < 1e-6f;  // a U-turn: any perpendicular turns it
    if (reverse) axis = std::abs(a.x) < 0.9f ? glm::cross(a, glm::vec3(1, 0, 0)) : glm::cross(a, glm::vec3(0, 1, 0));
    axis = glm::normalize(axis);
    for (int i = 1; i <= steps; ++i) {
        glm::vec3 d = glm::angleAxis(step * float(i), axis) * a;
        AppendSegment(joint - d * half, joint + d * half, color, color, v, idx);
    }
}

bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    // Exact comparison, without tolerance: the slightest move counts as a change, and a matrix
    // holding NaN differs even from itself.
    for (int c = 0; c < 4; ++c)
        if (a[c] != b[c]) return false;
    return true;
}

}  // namespace Engine::GL

#pragma once
// Vertex layouts and GPU buffers of the GL backend, and the helpers that fill them.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Engine {
class Mesh;
}

namespace Engine::GL {

// Interleaved mesh vertex: position, normal, uv, uv2, colour.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec2 uv2;
    glm::vec4 color;
};

// A sprite corner: position in world space, texture uv, tint.
struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// A line corner: its end, the other end, which side of the line, colour.
struct LineVertex {
    glm::vec3 position;
    glm::vec3 other;
    float side;
    glm::vec4 color;
};

struct GpuBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    size_t vertexBytes = 0, indexBytes = 0;  // storage sizes, for buffers that grow
    void Free() {
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = ibo = 0;
        indexCount = 0;
        vertexBytes = indexBytes = 0;
    }
};

// Buffers with the vertex layout set once; their storage is sent by Send.
void Prepare(GpuBuffers& b, void (*layout)());

// Sends data from `from` on into the buffer; storage too small is made anew, half as
// large again as needed, and gets all of the data.
template <class V>
inline void Send(GLuint buffer, const std::vector<V>& data, size_t from, size_t& storage) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    const size_t bytes = data.size() * sizeof(V);
    if (bytes > storage) {
        storage = bytes + bytes / 2;
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(storage), nullptr, GL_DYNAMIC_DRAW);
        from = 0;
    }
    if (data.size() > from)
        glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(from * sizeof(V)), GLsizeiptr((data.size() - from) * sizeof(V)), data.data() + from);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// Float attributes 0, 1, 2... of vertex type V: (component count, byte offset) each.
template <class V>
inline void FloatLayout(std::initializer_list<std::pair<GLint, size_t>> attributes) {
    GLuint index = 0;
    for (const auto& [size, offset] : attributes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, size, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offset));
    }
}

void MeshLayout();
void LineLayout();
void SpriteLayout();

template <class V>
inline void Upload(GpuBuffers& b, const std::vector<V>& vertices, const std::vector<std::uint32_t>& indices, void (*layout)()) {
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(V)), vertices.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    layout();
    glBindVertexArray(0);
    b.indexCount = GLsizei(indices.size());
}

// Normals of surfaces without them point away from the origin, as the mesh shader
// lights them by default.
glm::vec3 SurfaceNormal(const MeshVertex& v);
// The mesh's vertices in world space through the matrix, missing streams filled in.
void AppendVertices(const Mesh& mesh, const glm::mat4& m, std::vector<MeshVertex>& out);
// A line segment as a screen-space quad: four corners, two triangles.
void AppendSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec4& ca, const glm::vec4& cb,
                   std::vector<LineVertex>& v, std::vector<std::uint32_t>& idx);
// Rounds a bend at `joint` from direction `in` to `out` with `steps` extra bars of the
// line's width, turned evenly between the two; none for no steps or a straight joint.
void AppendCorner(const glm::vec3& joint, const glm::vec3& in, const glm::vec3& out, float width, int steps,
                  const glm::vec4& color, std::vector<LineVertex>& v, std::vector<std::uint32_t>& idx);
bool SameMatrix(const glm::mat4& a, const glm::mat4& b);

}  // namespace Engine::GL

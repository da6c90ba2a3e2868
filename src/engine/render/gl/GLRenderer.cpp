#include "engine/render/gl/GLRenderer.h"

#include <epoxy/gl.h>

#include <initializer_list>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawableMark.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshEdges.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshOutline.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLShaders.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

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

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const GLShaders::Source& src, bool es, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, GLShaders::Compose(src.vertex, es), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, GLShaders::Compose(src.fragment, es), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct Program {
    GLuint id = 0;
    // The uniforms materials set, with their locations (-1: not used by the program).
    std::vector<std::pair<const GLShaders::Uniform*, GLint>> materialUniforms;
    std::unordered_map<std::string, GLint> locations;
    GLint Loc(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name.c_str());
        locations[name] = l;
        return l;
    }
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
void Prepare(GpuBuffers& b, void (*layout)()) {
    if (b.vao) return;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    layout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBindVertexArray(0);
}

// Sends data from `from` on into the buffer; storage too small is made anew, half as
// large again as needed, and gets all of the data.
template <class V>
void Send(GLuint buffer, const std::vector<V>& data, size_t from, size_t& storage) {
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
void FloatLayout(std::initializer_list<std::pair<GLint, size_t>> attributes) {
    GLuint index = 0;
    for (const auto& [size, offset] : attributes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, size, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offset));
    }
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

template <class V>
void Upload(GpuBuffers& b, const std::vector<V>& vertices, const std::vector<std::uint32_t>& indices, void (*layout)()) {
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

// Normals of surfaces without them point away from the planet centre at the origin, as
// the mesh shader lights them.
glm::vec3 SurfaceNormal(const MeshVertex& v) {
    glm::vec3 n = glm::dot(v.normal, v.normal) < 0.25f ? v.position : v.normal;
    float l = glm::length(n);
    return l > 0.0f ? n / l : n;
}

// The mesh's vertices in world space through the matrix, missing streams filled in.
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
    idx.insert(idx.end(), {base, base + 2, base + 3, base, base + 3, base + 1});
}

bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        if (a[c] != b[c]) return false;
    return true;
}

}  // namespace

struct GLRenderer::Impl {
    bool multiDraw = true;  // glMultiDrawElements is there (desktop GL)
    struct MeshCopy {
        GpuBuffers gpu;
        std::uint64_t version = 0;
        std::weak_ptr<Mesh> owner;
    };
    struct TextureCopy {
        GLuint id = 0;
        std::uint64_t version = 0;
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Repeat;
        int width = 0, height = 0;
        std::weak_ptr<Texture2D> owner;
    };
    struct Member {
        MeshRenderer* renderer;
        Mesh* mesh;
        std::uint64_t version;
        glm::mat4 matrix;
        size_t first, count;
        std::uint64_t shape = 0;  // the mesh's shape stamp when it was sent
        // Its triangles and rim quads in the batch's index buffers.
        size_t indexFirst = 0, indexCount = 0, rimFirst = 0, rimCount = 0;
        // World bounding sphere; the cone of its surface normals (axis, sine of the half
        // angle; above 1 when the normals spread too far for a cone).
        glm::vec3 center{0.0f};
        float radius = 0;
        glm::vec3 axis{0.0f};
        float coneSin = 2;
    };
    using Edges = std::vector<std::pair<glm::vec3, glm::vec3>>;
    // Members are sent once; one that leaves keeps its data in the buffers as a spare (it
    // may come back, as selection filters move regions between materials), and joiners are
    // added at the end. The buffers are packed anew when spares outweigh the members.
    struct Batch {
        std::vector<Member> members;
        std::vector<Member> spares;
        // Each member mesh's open edges by its shape stamp, so packing skips finding them.
        std::unordered_map<const Mesh*, std::pair<std::uint64_t, Edges>> rimEdges;
        GpuBuffers gpu;
        GpuBuffers rims;  // region borders, for the border shader
        bool withRims = false;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<LineVertex> rimVertices;
        std::vector<std::uint32_t> rimIndices;
        bool used = false;
    };
    struct TargetCopy {
        GLuint fbo = 0, color = 0, depth = 0;
        std::uint64_t version = 0;
    };
    struct SpriteCopy {
        GLuint id = 0;
        int version = 0;
        std::weak_ptr<SpriteTexture> owner;
    };
    // The scene's drawable components, listed again only when one is made or destroyed.
    struct Lists {
        Runtime* runtime = nullptr;
        std::uint64_t generation = 0;
        bool listed = false;
        std::vector<MeshRenderer*> meshes;
        std::vector<MeshFilter*> filters;  // of each mesh renderer, null when it has none
        std::vector<LineRenderer*> lines;
        std::vector<MeshOutline*> outlines;
        std::vector<SpriteRenderer*> sprites;
    };
    // What put a mesh renderer where it is in the grouping, and its world matrix.
    struct Placement {
        bool drawn = false;
        bool single = false;  // has a property block: drawn on its own
        const Material* material = nullptr;
        Mesh* mesh = nullptr;
        bool placed = false;
        bool batched = false;  // drawn inside a batch, whose data holds its matrix
        std::uint64_t stamp = 0;
        glm::mat4 matrix{1.0f};
    };
    // One material's draw: a batch, or its only renderer (index into the lists) on its own.
    struct Group {
        std::shared_ptr<Material> material;
        bool batched = false;
        bool rims = false;
        size_t lone = 0;
    };

    std::map<std::string, Program> programs;
    std::unordered_map<const Mesh*, MeshCopy> meshes;
    std::unordered_map<const Texture2D*, TextureCopy> textures;
    std::unordered_map<const Material*, Batch> batches;
    std::unordered_map<const RenderTarget*, TargetCopy> targets;
    std::unordered_map<const Mesh*, std::pair<std::uint64_t, GpuBuffers>> outlines;
    std::unordered_map<std::uint64_t, SpriteCopy> spriteTextures;
    Lists lists;
    std::vector<Placement> placements;
    std::vector<Group> groupOrder;
    std::vector<size_t> singles;
    bool grouped = false;
    GpuBuffers lines;
    GpuBuffers sprites;
    GLuint emptyVao = 0;
    GLuint whiteTexture = 0;
    RenderStats* stats = nullptr;

    Program* Find(const std::string& name) {
        auto it = programs.find(name);
        if (it != programs.end()) return &it->second;
        return &programs.at("Lit/Color");
    }

    GLuint TextureOf(const std::shared_ptr<Texture2D>& t) {
        if (!t) return whiteTexture;
        auto& c = textures[t.get()];
        if (c.owner.expired() && c.id) {  // a new texture at a freed address
            glDeleteTextures(1, &c.id);
            c = TextureCopy{};
        }
        bool fresh = !c.id;
        if (fresh) glGenTextures(1, &c.id);
        glBindTexture(GL_TEXTURE_2D, c.id);
        if (fresh || c.width != t->Width() || c.height != t->Height()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
            c.width = t->Width();
            c.height = t->Height();
            c.version = t->Version();
            c.owner = t;
            ++stats->uploads;
        } else if (c.version != t->Version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->Width(), t->Height(), GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
            c.version = t->Version();
            ++stats->uploads;
        }
        if (fresh || c.filter != t->Filter() || c.wrap != t->Wrap()) {
            GLint f = t->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
            GLint w = t->Wrap() == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
            c.filter = t->Filter();
            c.wrap = t->Wrap();
        }
        return c.id;
    }

    GLuint SpriteTextureOf(const std::shared_ptr<SpriteTexture>& t) {
        auto& c = spriteTextures[t->Id()];
        bool fresh = !c.id;
        if (fresh) {
            glGenTextures(1, &c.id);
            glBindTexture(GL_TEXTURE_2D, c.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            c.owner = t;
        } else {
            glBindTexture(GL_TEXTURE_2D, c.id);
        }
        if (fresh || c.version != t->Version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
            c.version = t->Version();
            ++stats->uploads;
        }
        return c.id;
    }

    // Frees the copies of sprite textures nobody holds any more.
    void SweepSpriteTextures() {
        for (auto it = spriteTextures.begin(); it != spriteTextures.end();) {
            if (!it->second.owner.expired()) {
                ++it;
                continue;
            }
            glDeleteTextures(1, &it->second.id);
            it = spriteTextures.erase(it);
        }
    }

    GpuBuffers& MeshOf(const std::shared_ptr<Mesh>& mesh) {
        auto& c = meshes[mesh.get()];
        if (c.owner.expired()) c.version = 0;
        if (c.version != mesh->Version()) {
            std::vector<MeshVertex> v;
            v.reserve(mesh->VertexCount());
            AppendVertices(*mesh, glm::mat4(1.0f), v);
            Upload(c.gpu, v, mesh->Indices(), MeshLayout);
            c.version = mesh->Version();
            c.owner = mesh;
            ++stats->uploads;
        }
        return c.gpu;
    }

    // Material values (a renderer's block over them) into the program's uniforms; those
    // neither sets take the program's own fallback.
    void Apply(Program& p, const Material& m, const MaterialPropertyBlock* block) {
        using K = GLShaders::Uniform::Kind;
        const MaterialPropertyBlock& own = m.Properties();
        int unit = 0;
        for (const auto& [u, loc] : p.materialUniforms) {
            if (loc < 0) continue;
            const std::string& name = u->name;
            switch (u->kind) {
            case K::Float: {
                float v = block && block->HasFloat(name) ? block->GetFloat(name) : own.HasFloat(name) ? own.GetFloat(name) : u->fallback.x;
                glUniform1f(loc, v);
                break;
            }
            case K::Vector: {
                glm::vec3 v = block && block->HasVector(name) ? block->GetVector(name)
                              : own.HasVector(name)           ? own.GetVector(name)
                                                              : glm::vec3(u->fallback);
                glUniform3fv(loc, 1, glm::value_ptr(v));
                break;
            }
            case K::Color: {
                glm::vec4 v = block && block->HasColor(name) ? block->GetColor(name) : own.HasColor(name) ? own.GetColor(name) : u->fallback;
                glUniform4fv(loc, 1, glm::value_ptr(v));
                break;
            }
            case K::Texture: {
                auto tex = block && block->HasTexture(name) ? block->GetTexture(name) : own.GetTexture(name);
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, TextureOf(tex));
                glUniform1i(loc, unit++);
                break;
            }
            }
        }
    }

    void Frame(Program& p, const Camera& camera, const glm::mat4& model, int width, int height) {
        glUseProgram(p.id);
        glm::mat4 vp = camera.ViewProjectionMatrix();
        glUniformMatrix4fv(p.Loc("_ViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        glUniformMatrix4fv(p.Loc("_Model"), 1, GL_FALSE, glm::value_ptr(model));
        glm::vec3 cam = camera.transform().Position();
        glUniform3fv(p.Loc("_CameraPos"), 1, glm::value_ptr(cam));
        glUniform2f(p.Loc("_Viewport"), float(width), float(height));
        glUniform1f(p.Loc("_Proj11"), camera.ProjectionMatrix()[1][1]);
        glUniform1f(p.Loc("_Lift"), 1.0f);
        glUniform1f(p.Loc("_WidthPixels"), 0.0f);
        glUniform1f(p.Loc("_WidthWorld"), 0.0f);
        glUniform1f(p.Loc("_MaxWidthPixels"), 1e6f);
        glUniform4f(p.Loc("_Tint"), 1.0f, 1.0f, 1.0f, 1.0f);
    }

    void Draw(GpuBuffers& b, GLenum mode = GL_TRIANGLES) {
        if (!b.indexCount) return;
        glBindVertexArray(b.vao);
        auto started = std::chrono::steady_clock::now();
        glDrawElements(mode, b.indexCount, GL_UNSIGNED_INT, nullptr);
        stats->drawMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
        ++stats->drawCalls;
        stats->triangles += b.indexCount / 3;
    }

    // Bounding sphere and normal cone of a member from its world vertices.
    static void Bound(Member& m, const std::vector<MeshVertex>& v) {
        if (!m.count) return;
        glm::vec3 lo = v[m.first].position, hi = lo, sum(0.0f);
        for (size_t i = m.first; i < m.first + m.count; ++i) {
            lo = glm::min(lo, v[i].position);
            hi = glm::max(hi, v[i].position);
            sum += SurfaceNormal(v[i]);
        }
        m.center = (lo + hi) * 0.5f;
        m.radius = 0;
        for (size_t i = m.first; i < m.first + m.count; ++i) m.radius = std::max(m.radius, glm::distance(m.center, v[i].position));
        m.coneSin = 2;
        if (glm::length(sum) < 1e-4f) return;
        m.axis = glm::normalize(sum);
        float minDot = 1;
        for (size_t i = m.first; i < m.first + m.count; ++i) minDot = std::min(minDot, glm::dot(m.axis, SurfaceNormal(v[i])));
        // Two degrees more than the vertices show, for the faces between them.
        float angle = std::acos(glm::clamp(minDot, -1.0f, 1.0f)) + glm::radians(2.0f);
        if (angle < glm::half_pi<float>()) m.coneSin = std::sin(angle);
    }

    // Re-uploads the members whose meshes changed in place; false when one changed its
    // vertex count, which needs the batch rebuilt.
    bool UpdateInPlace(Batch& batch) {
        for (Member& m : batch.members) {
            if (m.mesh->Version() == m.version) continue;
            if (m.mesh->VertexCount() != m.count) return false;
            std::vector<MeshVertex> v;
            AppendVertices(*m.mesh, m.matrix, v);
            std::copy(v.begin(), v.end(), batch.vertices.begin() + long(m.first));
            glBindBuffer(GL_ARRAY_BUFFER, batch.gpu.vbo);
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(m.first * sizeof(MeshVertex)), GLsizeiptr(v.size() * sizeof(MeshVertex)), v.data());
            m.version = m.mesh->Version();
            Bound(m, batch.vertices);
            ++stats->uploads;
        }
        return true;
    }

    // Adds a member's vertices, triangles and rim quads at the ends of the batch's arrays.
    void Append(Batch& batch, Member& m) {
        m.first = batch.vertices.size();
        m.count = m.mesh->VertexCount();
        m.version = m.mesh->Version();
        m.shape = m.mesh->ShapeStamp();
        AppendVertices(*m.mesh, m.matrix, batch.vertices);
        Bound(m, batch.vertices);
        m.indexFirst = batch.indices.size();
        for (auto i : m.mesh->Indices()) batch.indices.push_back(std::uint32_t(m.first) + i);
        m.indexCount = batch.indices.size() - m.indexFirst;
        m.rimFirst = batch.rimIndices.size();
        if (batch.withRims) {
            const glm::vec4 rim(0.05f, 0.05f, 0.08f, 1.0f);
            auto& [stamp, edges] = batch.rimEdges[m.mesh];
            if (stamp != m.shape || m.shape == 0) {
                stamp = m.shape;
                edges = MeshEdges::Boundary(*m.mesh);
            }
            for (const auto& [a, b] : edges)
                AppendSegment(glm::vec3(m.matrix * glm::vec4(a, 1)), glm::vec3(m.matrix * glm::vec4(b, 1)), rim, rim, batch.rimVertices,
                              batch.rimIndices);
        }
        m.rimCount = batch.rimIndices.size() - m.rimFirst;
    }

    // Sends what was appended from the given array sizes on.
    void SendFrom(Batch& batch, size_t vertices, size_t indices, size_t rimVertices, size_t rimIndices) {
        Prepare(batch.gpu, MeshLayout);
        Send(batch.gpu.vbo, batch.vertices, vertices, batch.gpu.vertexBytes);
        Send(batch.gpu.ibo, batch.indices, indices, batch.gpu.indexBytes);
        if (batch.withRims) {
            Prepare(batch.rims, LineLayout);
            Send(batch.rims.vbo, batch.rimVertices, rimVertices, batch.rims.vertexBytes);
            Send(batch.rims.ibo, batch.rimIndices, rimIndices, batch.rims.indexBytes);
        }
        ++stats->uploads;
    }

    // All members packed anew, without spares.
    void Pack(Batch& batch, std::vector<Member>& now, bool withRims) {
        batch.withRims = withRims;
        size_t n = 0;
        for (const Member& m : now) n += m.mesh->VertexCount();
        batch.vertices.clear();
        batch.vertices.reserve(n);
        batch.indices.clear();
        batch.rimVertices.clear();
        batch.rimIndices.clear();
        batch.spares.clear();
        for (Member& m : now) Append(batch, m);
        // Edges of meshes no longer in the batch are dropped.
        std::unordered_set<const Mesh*> meshes;
        for (const Member& m : now) meshes.insert(m.mesh);
        for (auto it = batch.rimEdges.begin(); it != batch.rimEdges.end();)
            it = withRims && meshes.count(it->first) ? std::next(it) : batch.rimEdges.erase(it);
        SendFrom(batch, 0, 0, 0, 0);
        batch.members = std::move(now);
    }

    // Brings a batch up to date with its members: members already sent (or spares coming
    // back) keep their data, new ones are appended, meshes edited in place are sent again.
    void Refresh(Batch& batch, std::vector<Member>& now, bool withRims) {
        if (batch.withRims != withRims || (batch.members.empty() && batch.spares.empty())) {
            Pack(batch, now, withRims);
            return;
        }
        std::unordered_map<const MeshRenderer*, Member> sent;
        for (const Member& m : batch.members) sent.emplace(m.renderer, m);
        for (const Member& m : batch.spares) sent.emplace(m.renderer, m);
        std::vector<Member> members;
        std::vector<Member> joiners;
        members.reserve(now.size());
        size_t live = 0;
        for (const Member& a : now) {
            auto it = sent.find(a.renderer);
            if (it != sent.end() && it->second.mesh == a.mesh && it->second.shape == a.mesh->ShapeStamp() &&
                it->second.count == a.mesh->VertexCount() && SameMatrix(it->second.matrix, a.matrix)) {
                members.push_back(it->second);
                live += it->second.count;
                sent.erase(it);
            } else {
                joiners.push_back(a);
                live += a.mesh->VertexCount();
            }
        }
        size_t spare = 0;
        for (const auto& [r, m] : sent) spare += m.count;
        if (spare > live) {
            Pack(batch, now, withRims);
            return;
        }
        batch.spares.clear();
        for (auto& [r, m] : sent) batch.spares.push_back(m);
        if (!joiners.empty()) {
            const size_t v = batch.vertices.size(), i = batch.indices.size(), rv = batch.rimVertices.size(), ri = batch.rimIndices.size();
            for (Member& m : joiners) {
                Append(batch, m);
                members.push_back(m);
            }
            SendFrom(batch, v, i, rv, ri);
        }
        batch.members = std::move(members);
        UpdateInPlace(batch);
    }

    // What a frame's camera sees, for dropping batch members that cannot show.
    struct View {
        glm::vec4 planes[6];
        glm::vec3 eye{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        bool orthographic = false;
    };

    static View ViewOf(const Camera& camera) {
        View v;
        glm::mat4 m = glm::transpose(camera.ViewProjectionMatrix());
        for (int i = 0; i < 3; ++i) {
            v.planes[2 * i] = m[3] + m[i];
            v.planes[2 * i + 1] = m[3] - m[i];
        }
        v.eye = camera.transform().Position();
        v.forward = camera.transform().Forward();
        v.orthographic = camera.Orthographic();
        return v;
    }

    // False when the member lies outside the view, or (surfaces of a convex body, which
    // hide their own far side) when all of it faces away from the camera. `shrink` scales
    // it about the origin as the mesh shader does.
    static bool Shows(const Member& m, const View& view, float shrink, bool faces) {
        glm::vec3 c = m.center * shrink;
        float r = m.radius * shrink * 1.02f + 1e-4f;
        for (const auto& p : view.planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r * glm::length(glm::vec3(p))) return false;
        if (!faces || m.coneSin > 1) return true;
        if (view.orthographic) return glm::dot(m.axis, view.forward) <= m.coneSin;
        glm::vec3 to = c - view.eye;
        return glm::dot(m.axis, to) - r <= m.coneSin * (glm::length(to) + r);
    }

    // The members' index ranges that show, neighbours merged; all of them as one range
    // when every member shows.
    void Ranges(const Batch& batch, const View& view, float shrink, bool faces, bool rims, std::vector<GLsizei>& counts,
                std::vector<const void*>& offsets) {
        counts.clear();
        offsets.clear();
        size_t runFirst = 0, runEnd = 0;
        bool open = false;
        auto close = [&] {
            if (open && runEnd > runFirst) {
                counts.push_back(GLsizei(runEnd - runFirst));
                offsets.push_back(reinterpret_cast<const void*>(runFirst * sizeof(std::uint32_t)));
            }
            open = false;
        };
        for (const Member& m : batch.members) {
            size_t first = rims ? m.rimFirst : m.indexFirst, count = rims ? m.rimCount : m.indexCount;
            if (!count) continue;
            if (!Shows(m, view, shrink, faces)) {
                close();
                continue;
            }
            if (open && first == runEnd) {
                runEnd += count;
                continue;
            }
            close();
            runFirst = first;
            runEnd = first + count;
            open = true;
        }
        close();
    }

    void DrawRanges(GpuBuffers& b, const std::vector<GLsizei>& counts, const std::vector<const void*>& offsets) {
        if (counts.empty()) return;
        glBindVertexArray(b.vao);
        auto started = std::chrono::steady_clock::now();
        if (multiDraw) {
            glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(), GLsizei(counts.size()));
            ++stats->drawCalls;
        } else {
            // OpenGL ES 3.0 has no multi-draw: one call per range.
            for (size_t i = 0; i < counts.size(); ++i) glDrawElements(GL_TRIANGLES, counts[i], GL_UNSIGNED_INT, offsets[i]);
            stats->drawCalls += int(counts.size());
        }
        stats->drawMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
        for (GLsizei c : counts) stats->triangles += c / 3;
    }

    // Lists the drawables anew when the runtime or the set of them changed.
    void List(Runtime& runtime) {
        if (lists.listed && lists.runtime == &runtime && lists.generation == DrawableMark::Generation()) return;
        lists.runtime = &runtime;
        lists.generation = DrawableMark::Generation();
        lists.listed = true;
        lists.meshes = runtime.FindObjectsOfType<MeshRenderer>(true);
        lists.filters.clear();
        for (MeshRenderer* r : lists.meshes) lists.filters.push_back(r->GetComponent<MeshFilter>());
        lists.lines = runtime.FindObjectsOfType<LineRenderer>(true);
        lists.outlines = runtime.FindObjectsOfType<MeshOutline>(true);
        lists.sprites = runtime.FindObjectsOfType<SpriteRenderer>(true);
        placements.assign(lists.meshes.size(), Placement{});
        grouped = false;
    }

    // Checks every mesh renderer against its placement and refreshes moved matrices; true
    // when the grouping has to be built again.
    bool Place() {
        bool regroup = !grouped;
        const std::uint64_t now = Transform::LastStamp();
        for (size_t i = 0; i < lists.meshes.size(); ++i) {
            MeshRenderer* r = lists.meshes[i];
            MeshFilter* f = lists.filters[i];
            Placement& pl = placements[i];
            Mesh* mesh = f && f->SharedMesh() && !f->SharedMesh()->Indices().empty() ? f->SharedMesh().get() : nullptr;
            bool drawn = mesh && r->SharedMaterial() && r->IsActiveAndEnabled();
            if (!drawn) mesh = nullptr;
            const Material* material = drawn ? r->SharedMaterial().get() : nullptr;
            bool single = drawn && !r->PropertyBlock().IsEmpty();
            if (drawn != pl.drawn || single != pl.single || material != pl.material || mesh != pl.mesh) {
                pl.drawn = drawn;
                pl.single = single;
                pl.material = material;
                pl.mesh = mesh;
                regroup = true;
            }
            if (!drawn) continue;
            if (!pl.placed || r->transform().ChangedSince(pl.stamp)) {
                pl.matrix = r->transform().LocalToWorldMatrix();
                pl.stamp = now;
                pl.placed = true;
                if (pl.batched) regroup = true;
            }
        }
        for (const Group& g : groupOrder)
            if (g.rims == g.material->RimShader().empty()) regroup = true;
        return regroup;
    }

    void Regroup() {
        std::unordered_map<const Material*, std::vector<Member>> members;
        std::vector<std::pair<std::shared_ptr<Material>, size_t>> order;  // material, its first renderer
        singles.clear();
        for (size_t i = 0; i < placements.size(); ++i) {
            const Placement& pl = placements[i];
            if (!pl.drawn) continue;
            if (pl.single) {
                singles.push_back(i);
                continue;
            }
            auto& list = members[pl.material];
            if (list.empty()) order.emplace_back(lists.meshes[i]->SharedMaterial(), i);
            list.push_back({lists.meshes[i], pl.mesh, 0, pl.matrix, 0, 0});
        }
        // A renderer drawn on its own may move without the grouping being built again.
        for (Placement& pl : placements) pl.batched = pl.drawn && !pl.single && members[pl.material].size() > 1;
        for (auto& [m, b] : batches) b.used = false;
        groupOrder.clear();
        for (auto& [material, first] : order) {
            auto& list = members[material.get()];
            Group g{material, list.size() > 1, !material->RimShader().empty(), first};
            if (g.batched) {
                Batch& batch = batches[material.get()];
                batch.used = true;
                Refresh(batch, list, g.rims);
            }
            groupOrder.push_back(std::move(g));
        }
        // Batches of materials no renderer uses any more are freed.
        for (auto it = batches.begin(); it != batches.end();) {
            if (it->second.used) {
                ++it;
                continue;
            }
            it->second.gpu.Free();
            it->second.rims.Free();
            it = batches.erase(it);
        }
        grouped = true;
    }

    // Same grouping as last frame: only meshes edited in place are sent again.
    void UpdateBatches() {
        for (const Group& g : groupOrder) {
            if (!g.batched) continue;
            Batch& batch = batches[g.material.get()];
            if (UpdateInPlace(batch)) continue;
            auto members = batch.members;
            Pack(batch, members, g.rims);
        }
    }
};

GLRenderer::GLRenderer() : _impl(std::make_unique<Impl>()) { _impl->stats = &_stats; }

GLRenderer::~GLRenderer() = default;

std::string GLRenderer::CompileCheck(const std::string& shaderName, bool es) {
    for (const auto& s : GLShaders::BuiltIn()) {
        if (s.name != shaderName) continue;
        std::string error;
        GLuint p = Link(s, es, error);
        if (p) glDeleteProgram(p);
        return p ? std::string() : error.empty() ? "link failed" : error;
    }
    return "no shader " + shaderName;
}

void GLRenderer::SetMultiDraw(bool on) { _impl->multiDraw = on; }

bool GLRenderer::Initialize(bool es) {
    _ready = true;
    _impl->multiDraw = epoxy_is_desktop_gl();
    for (const auto& s : GLShaders::BuiltIn()) {
        std::string error;
        GLuint p = Link(s, es, error);
        if (!p) {
            Log::Error("Shader {} does not compile: {}", s.name, error);
            _ready = false;
            continue;
        }
        Program& program = _impl->programs[s.name];
        program.id = p;
        for (const auto& u : s.uniforms) program.materialUniforms.emplace_back(&u, glGetUniformLocation(p, u.name.c_str()));
    }
    glGenVertexArrays(1, &_impl->emptyVao);
    glGenTextures(1, &_impl->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _impl->whiteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return _ready;
}

void GLRenderer::BindTarget(RenderTarget* target) {
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    auto& c = _impl->targets[target];
    if (c.version != target->Version()) {
        if (!c.fbo) {
            glGenFramebuffers(1, &c.fbo);
            glGenTextures(1, &c.color);
            glGenRenderbuffers(1, &c.depth);
        }
        glBindTexture(GL_TEXTURE_2D, c.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->Width(), target->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, c.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target->Width(), target->Height());
        glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Render target {}x{} is incomplete", target->Width(), target->Height());
        c.version = target->Version();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
}

void GLRenderer::Render(Camera& camera, int width, int height, RenderTarget* target) {
    _stats = RenderStats{};
    if (!_ready || width <= 0 || height <= 0) return;
    auto started = std::chrono::steady_clock::now();
    Impl& im = *_impl;
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    camera.SetPixelSize({float(width), float(height)});
    BindTarget(target);
    glViewport(0, 0, width, height);
    glm::vec4 bg = camera.BackgroundColor();
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    // Batchable renderers by material, the rest one by one; kept from the last frame while
    // nothing that decides them changed.
    auto gathering = std::chrono::steady_clock::now();
    im.List(*runtime);
    if (im.Place()) im.Regroup();
    else im.UpdateBatches();
    std::stable_sort(im.groupOrder.begin(), im.groupOrder.end(), [](const Impl::Group& a, const Impl::Group& b) {
        return a.material->RenderQueue() < b.material->RenderQueue();
    });
    _stats.sceneMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - gathering).count();

    const auto& lists = im.lists;
    auto drawSingle = [&](size_t i, const Material& m, const MaterialPropertyBlock* block) {
        Program& p = *im.Find(m.Shader());
        im.Frame(p, camera, im.placements[i].matrix, width, height);
        im.Apply(p, m, block);
        im.Draw(im.MeshOf(lists.filters[i]->SharedMesh()));
    };
    std::vector<Impl::Batch*> rimBatches;
    std::vector<const Material*> rimMaterials;
    const Impl::View view = Impl::ViewOf(camera);
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    for (const Impl::Group& g : im.groupOrder) {
        const Material& material = *g.material;
        const bool depthOff = !material.DepthWrite();
        if (depthOff) glDepthMask(GL_FALSE);
        if (!g.batched) {
            drawSingle(g.lone, material, nullptr);
        } else {
            Impl::Batch& batch = im.batches[&material];
            Program& p = *im.Find(material.Shader());
            im.Frame(p, camera, glm::mat4(1.0f), width, height);
            im.Apply(p, material, nullptr);
            const float shrink = material.Properties().HasFloat("_Shrink") ? material.GetFloat("_Shrink") : 1.0f;
            im.Ranges(batch, view, shrink, material.CullFarSide(), false, counts, offsets);
            im.DrawRanges(batch.gpu, counts, offsets);
            ++_stats.batches;
            _stats.batchedRenderers += int(batch.members.size());
            if (g.rims) {
                rimBatches.push_back(&batch);
                rimMaterials.push_back(&material);
            }
        }
        if (depthOff) glDepthMask(GL_TRUE);
    }
    for (size_t i : im.singles) drawSingle(i, *lists.meshes[i]->SharedMaterial(), &lists.meshes[i]->PropertyBlock());

    glEnable(GL_BLEND);
    // Lines blend their colour but leave the surface opaque, so read-backs stay opaque too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Rim passes: the material's line shader over its batch's open edges, lifted a little
    // off the surface, only the parts facing the camera.
    for (size_t i = 0; i < rimBatches.size(); ++i) {
        const Material& m = *rimMaterials[i];
        Program& p = *im.Find(m.RimShader());
        im.Frame(p, camera, glm::mat4(1.0f), width, height);
        im.Apply(p, m, nullptr);
        glUniform1f(p.Loc("_Lift"), 1.0005f);
        im.Ranges(*rimBatches[i], view, 1.0005f, true, true, counts, offsets);
        im.DrawRanges(rimBatches[i]->rims, counts, offsets);
    }

    // Line renderers, built anew each frame (they are few and change often).
    std::vector<LineVertex> lv;
    std::vector<std::uint32_t> li;
    for (LineRenderer* l : lists.lines) {
        if (!l->IsActiveAndEnabled()) continue;
        auto pts = l->WorldPoints();
        if (pts.size() < 2) continue;
        lv.clear();
        li.clear();
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            float t0 = float(k) / float(pts.size() - 1), t1 = float(k + 1) / float(pts.size() - 1);
            AppendSegment(pts[k], pts[k + 1], l->ColorAt(t0), l->ColorAt(t1), lv, li);
        }
        Upload(im.lines, lv, li, LineLayout);
        Program& p = *im.Find("Unlit/Line");
        im.Frame(p, camera, glm::mat4(1.0f), width, height);
        glUniform1f(p.Loc("_WidthWorld"), l->Width());
        if (l->SharedMaterial() && l->SharedMaterial()->Properties().HasColor("_Color"))
            glUniform4fv(p.Loc("_Tint"), 1, glm::value_ptr(l->SharedMaterial()->GetColor("_Color")));
        im.Draw(im.lines);
    }

    DrawSprites(camera, width, height);

    // Outlines over their meshes' rims. The stencil lets each outline blend a pixel once,
    // so the joins of its segments do not show darker.
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    int stencilRef = 0;
    for (MeshOutline* o : lists.outlines) {
        if (!o->IsActiveAndEnabled()) continue;
        auto* filter = o->GetComponent<MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        const auto& mesh = filter->SharedMesh();
        auto& [version, gpu] = im.outlines[mesh.get()];
        const std::uint64_t wanted = mesh->Version() * 1000003u + o->Version();
        if (version != wanted) {
            lv.clear();
            li.clear();
            for (const auto& [a, b] : MeshEdges::Boundary(*mesh)) AppendSegment(a, b, glm::vec4(1), glm::vec4(1), lv, li);
            Upload(gpu, lv, li, LineLayout);
            version = wanted;
        }
        if (o->VisibleOnly()) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        Program& p = *im.Find("Unlit/Line");
        im.Frame(p, camera, o->transform().LocalToWorldMatrix(), width, height);
        glUniform4fv(p.Loc("_Tint"), 1, glm::value_ptr(o->Color()));
        glUniform1f(p.Loc("_WidthPixels"), 1.0f);
        glUniform1f(p.Loc("_WidthWorld"), o->Width());
        glUniform1f(p.Loc("_MaxWidthPixels"), MeshOutline::MaxPixels);
        glUniform1f(p.Loc("_Lift"), 1.001f);
        if (++stencilRef > 255) {
            glClear(GL_STENCIL_BUFFER_BIT);
            stencilRef = 1;
        }
        glStencilFunc(GL_NOTEQUAL, stencilRef, 0xFF);
        im.Draw(gpu);
    }
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    _stats.renderMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
}

void GLRenderer::DrawSprites(Camera& camera, int width, int height) {
    Impl& im = *_impl;
    im.SweepSpriteTextures();
    struct Item {
        SpriteRenderer* sprite;
        float depth;
    };
    std::vector<Item> items;
    const glm::vec3 eye = camera.transform().Position(), forward = camera.transform().Forward();
    for (SpriteRenderer* s : im.lists.sprites)
        if (s->Visible()) items.push_back({s, glm::dot(s->transform().Position() - eye, forward)});
    if (items.empty()) return;
    // Far to near, so nearer sprites blend over farther ones.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    Program& p = *im.Find("Unlit/Sprite");
    im.Frame(p, camera, glm::mat4(1.0f), width, height);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.Loc("_MainTex"), 0);
    std::vector<SpriteVertex> v;
    std::vector<std::uint32_t> idx;
    // Neighbours in that order that share a texture are one draw.
    for (size_t i = 0; i < items.size();) {
        const auto& texture = items[i].sprite->GetSprite()->SharedTexture();
        v.clear();
        idx.clear();
        size_t j = i;
        for (; j < items.size() && items[j].sprite->GetSprite()->Texture() == texture.get(); ++j) {
            auto q = items[j].sprite->WorldQuad(&camera);
            auto base = std::uint32_t(v.size());
            for (int k = 0; k < 4; ++k) v.push_back({q.corners[size_t(k)], q.uvs[size_t(k)], items[j].sprite->Color()});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        Upload(im.sprites, v, idx, SpriteLayout);
        glBindTexture(GL_TEXTURE_2D, im.SpriteTextureOf(texture));
        im.Draw(im.sprites);
        i = j;
    }
}

void GLRenderer::FullScreenPass(RenderTarget& source, const glm::vec4& tint) {
    Impl& im = *_impl;
    auto it = im.targets.find(&source);
    if (it == im.targets.end()) return;
    Program& p = *im.Find("Hidden/FullScreen");
    glUseProgram(p.id);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, it->second.color);
    glUniform1i(p.Loc("_MainTex"), 0);
    glUniform4fv(p.Loc("_Tint"), 1, glm::value_ptr(tint));
    glBindVertexArray(im.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

glm::u8vec4 GLRenderer::ReadPixel(int x, int y, int height) const {
    glm::u8vec4 out(0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, glm::value_ptr(out));
    return out;
}

void GLRenderer::Release() {
    Impl& im = *_impl;
    for (auto& [k, m] : im.meshes) m.gpu.Free();
    for (auto& [k, t] : im.textures) glDeleteTextures(1, &t.id);
    for (auto& [k, b] : im.batches) b.gpu.Free(), b.rims.Free();
    for (auto& [k, o] : im.outlines) o.second.Free();
    for (auto& [k, t] : im.targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [k, p] : im.programs) glDeleteProgram(p.id);
    for (auto& [k, t] : im.spriteTextures) glDeleteTextures(1, &t.id);
    im.lines.Free();
    im.sprites.Free();
    if (im.emptyVao) glDeleteVertexArrays(1, &im.emptyVao);
    if (im.whiteTexture) glDeleteTextures(1, &im.whiteTexture);
    im = Impl{};
    im.stats = &_stats;
    _ready = false;
}

}  // namespace Engine

#pragma once
// The passes of a frame, run by the renderer in this order: the opaque scene (groups in
// queue order, then renderers with a property block), the rim passes its materials ask
// for, line renderers, sprites, outlines. Each sets its program's per-frame uniforms and
// the material's values; the renderer sets the GL state between them.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/InstancePlan.h"
#include "engine/render/gl/GLBuffers.h"
#include "engine/render/gl/RenderStats.h"

namespace Engine {
class Camera;
class LineRenderer;
class Material;
class MaterialPropertyBlock;
class Mesh;
class PostEffectSheet;
}  // namespace Engine

namespace Engine::GL {

class GLBatcher;
class GLCaches;
class GLPrograms;
struct Batch;
struct Group;
struct Program;
struct View;

class GLPasses {
public:
    GLPasses(GLPrograms& programs, GLCaches& caches, GLBatcher& batcher, RenderStats& stats)
        : _programs(programs), _caches(caches), _batcher(batcher), _stats(&stats) {}
    // Batches draw their ranges in one multi-draw call where the context has it.
    void SetMultiDraw(bool on) { _multiDraw = on; }
    // Replacement rendering for the next frames (an empty shader: off); see CameraOutput.
    void SetReplacement(const std::string& shader, const std::string& tag) {
        _replacement = shader;
        _replacementTag = tag;
    }
    bool Replacing() const { return !_replacement.empty(); }

    void Opaque(Camera& camera, int width, int height, const View& view);
    // The instanced groups: meshes of instanced materials, then instanced sprites (blended
    // at their edges, writing depth). One draw per group.
    void Instances(Camera& camera, int width, int height);
    const InstancePlan& Plan() const { return _plan; }
    // Over the batches the last Opaque drew whose material names a rim shader; blending on.
    void Rims(Camera& camera, int width, int height, const View& view);
    // Line renderers; each keeps its strip on the GPU until its points or colours change.
    void Lines(Camera& camera, int width, int height);
    // Sprite renderers over the opaque scene, far to near.
    void Sprites(Camera& camera, int width, int height);
    // Each particle system's living particles as camera-facing quads, one draw a system.
    void Particles(Camera& camera, int width, int height);
    // Outlines over their meshes' rims, each blending a pixel once (stencil).
    void Outlines(Camera& camera, int width, int height);
    // The texture over the whole viewport of the bound framebuffer.
    void FullScreen(GLuint texture, const glm::vec4& tint);
    // One full-screen triangle with that program: the sheet's values, then the source's
    // colour, depth and normals and the published textures bound by name.
    void PostTriangle(Program& p, const PostEffectSheet& sheet, GLuint color, GLuint depth, GLuint normals);
    void Release();

private:
    void Frame(Program& p, const Camera& camera, const glm::mat4& model, int width, int height);
    // Material values (a renderer's block over them) into the program's uniforms; those
    // neither sets take the program's own fallback.
    void Apply(Program& p, const Material& m, const MaterialPropertyBlock* block);
    void Draw(GpuBuffers& b, GLenum mode = GL_TRIANGLES);
    // The program a material draws with: its own, or under replacement the replacement's
    // (null: the material is not drawn).
    Program* ProgramFor(const Material& m, bool instanced);
    // A published texture's colour for a texture uniform no material value sets; 0: none.
    GLuint GlobalTexture(const std::string& name) const;
    void DrawRanges(GpuBuffers& b, const std::vector<GLsizei>& counts, const std::vector<const void*>& offsets);

    GLPrograms& _programs;
    GLCaches& _caches;
    GLBatcher& _batcher;
    RenderStats* _stats;
    bool _multiDraw = true;
    std::string _replacement, _replacementTag;
    InstancePlan _plan;
    // Instance data of this frame's groups, one buffer each kind.
    GLuint _meshInstances = 0, _spriteInstances = 0, _spriteVao = 0;
    size_t _meshInstanceBytes = 0, _spriteInstanceBytes = 0;
    struct InstancedVao {
        GLuint vao = 0, vbo = 0, ibo = 0;  // the mesh buffers it was made over
        std::uint64_t frame = 0;
    };
    // A vertex array per mesh reading its buffers and the instance buffer; freed when the
    // mesh is not drawn in a frame.
    std::unordered_map<const Mesh*, InstancedVao> _instancedVaos;
    std::uint64_t _instanceFrame = 0;
    GpuBuffers _sprites;
    GpuBuffers _particles;
    std::vector<Batch*> _rimBatches;
    std::vector<const Group*> _farGroups;
    std::vector<const Material*> _rimMaterials;
    std::vector<GLsizei> _counts;
    std::vector<const void*> _offsets;
    std::vector<LineVertex> _lineVertices;
    std::vector<std::uint32_t> _lineIndices;
    std::vector<LineRenderer*> _sortedLines;
    struct BuiltLine {
        std::uint64_t revision = 0;
        GpuBuffers gpu;
        std::uint64_t frame = 0;
    };
    // Keyed by the renderer; a line not drawn in a frame has its buffers freed.
    std::unordered_map<const LineRenderer*, BuiltLine> _builtLines;
    std::uint64_t _lineFrame = 0;
};

}  // namespace Engine::GL

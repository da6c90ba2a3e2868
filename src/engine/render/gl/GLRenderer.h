#pragma once
// Draws the scene's mesh renderers, line renderers and outlines through one camera with
// OpenGL 3.3 core (a context must be current). The coordinator of the GL backend: the
// GPU caches (GLCaches, GLPrograms) keep copies that follow their sources' Version(), the
// batcher (GLBatcher) merges renderers without a property block that share a material
// and orders the draws by material queue, culling (GLCulling) leaves out batch members
// that cannot show, and the passes (GLPasses) draw. How a material draws (queue, depth
// writes, rim pass, far-side culling, uniform values) is the material's own data.
#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/render/gl/RenderStats.h"

namespace Engine {

class Camera;
class RenderTarget;

class GLRenderer {
public:
    GLRenderer();
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Compiles the built-in programs; false (errors logged) when one fails. `es` builds
    // them with the GLSL ES 3.00 header instead (the context must accept that version).
    bool Initialize(bool es = false);
    bool Ready() const { return _ready; }
    // Batches draw their ranges in one multi-draw call where the context has it (desktop
    // GL), else one call per range (OpenGL ES 3.0). Initialize picks; tests may switch.
    void SetMultiDraw(bool on);
    const RenderStats& Stats() const { return _stats; }
    // Compiles one built-in program body under either header; the error text when it fails.
    static std::string CompileCheck(const std::string& shaderName, bool es);

    // Draws the active scene through the camera into the target (null: the bound window
    // framebuffer) of that pixel size. The camera's pixel size is set to it.
    void Render(Camera& camera, int width, int height, RenderTarget* target = nullptr);
    // Runs the camera's post effects over the source (drawn by Render, with depth and
    // normals) into the destination (null: the window framebuffer) of that size, through
    // surfaces of its own between effects; false when it has none to run (nothing drawn).
    bool PostEffects(Camera& camera, RenderTarget& source, RenderTarget* destination, int width, int height);
    // Draws the target's colour over the whole viewport of the bound framebuffer.
    void FullScreenPass(RenderTarget& source, const glm::vec4& tint = glm::vec4(1.0f));
    // RGBA of one pixel of the bound framebuffer (origin top left, y down) of this height.
    glm::u8vec4 ReadPixel(int x, int y, int height) const;
    void BindTarget(RenderTarget* target);
    // The GL colour texture a target was drawn into by this renderer; 0 before that.
    unsigned TargetTexture(const RenderTarget& target) const;
    // A target's depth and normal textures after it was drawn into; 0 without them.
    unsigned TargetDepth(const RenderTarget& target) const;
    unsigned TargetNormals(const RenderTarget& target) const;
    // Frees every GPU copy (the context is still current).
    void Release();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
    bool _ready = false;
};

}  // namespace Engine

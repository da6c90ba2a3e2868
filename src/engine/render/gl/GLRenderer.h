#pragma once
// Draws the scene's mesh renderers, line renderers and outlines through one camera with
// OpenGL 3.3 core (a context must be current). Meshes, textures and render targets get
// GPU copies that follow their Version(); a region recoloured by new uv2 values re-uploads
// only its own range. Renderers without a property block that share a material are drawn
// as one batch (their meshes merged in world space), so a planet of a thousand regions
// costs a handful of draw calls. The lists of drawables, the grouping and the world matrices
// are kept between frames and checked cheaply (component set, transform stamps, enabled,
// material, mesh), so an unchanged planet costs almost nothing to gather. A batch draws
// only the members in view (and, for region fills and rims, not those on the planet's far
// side) in one multi-range call; a member that leaves keeps its data as a spare. Sprites are
// blended after the opaque scene, far to near, one draw per run of sprites on one texture.
// The sky ("Sky/Space") comes first and writes no depth.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class RenderTarget;
class Texture2D;

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;          // merged draws of several renderers
    int batchedRenderers = 0; // renderers drawn inside those
    long triangles = 0;
    int uploads = 0;          // buffers and textures sent this frame
    double sceneMicros = 0;   // gathering and batching, the part before the first draw
    double drawMicros = 0;    // inside the draw calls: the driver's share of the CPU time
    double renderMicros = 0;  // the whole of Render(), draw calls included
};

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
    // Draws the target's colour over the whole viewport of the bound framebuffer.
    void FullScreenPass(RenderTarget& source, const glm::vec4& tint = glm::vec4(1.0f));
    // RGBA of one pixel of the bound framebuffer (origin top left, y down) of this height.
    glm::u8vec4 ReadPixel(int x, int y, int height) const;
    void BindTarget(RenderTarget* target);
    // Frees every GPU copy (the context is still current).
    void Release();

private:
    // Sprite renderers over the opaque scene, blending on, depth writes off.
    void DrawSprites(Camera& camera, int width, int height);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
    bool _ready = false;
};

}  // namespace Engine

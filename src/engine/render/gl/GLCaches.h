#pragma once
// GPU copies of meshes, textures, sprite textures, render targets and outline strips,
// each following its source's version; a copy whose source is gone is made anew.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLBuffers.h"
#include "engine/render/gl/RenderStats.h"

namespace Engine {
class Mesh;
class SpriteTexture;
}  // namespace Engine

namespace Engine::GL {

class GLCaches {
public:
    explicit GLCaches(RenderStats& stats) : _stats(&stats) {}
    // Makes the white texture that stands in for missing ones, and the empty vertex array.
    void Initialize();
    // The texture's GPU copy, brought up to date (null: plain white).
    GLuint TextureOf(const std::shared_ptr<Texture2D>& t);
    GLuint SpriteTextureOf(const std::shared_ptr<SpriteTexture>& t);
    // Frees the copies of sprite textures nobody holds any more.
    void SweepSpriteTextures();
    GpuBuffers& MeshOf(const std::shared_ptr<Mesh>& mesh);
    // The mesh's open edges as a line strip, made anew when the mesh or the outline changed.
    GpuBuffers& OutlineOf(const Mesh& mesh, std::uint64_t outlineVersion);
    // Binds the target's framebuffer (null: the window's), made or resized first.
    void BindTarget(RenderTarget* target);
    // Whether draws reach the bound target's normal attachment (the window has none).
    void SetNormalsWrite(bool on);
    // The colour texture of a target bound before; 0 when it never was.
    GLuint TargetColor(const RenderTarget& target) const;
    // Its depth and normal textures; 0 when it has none or was never bound.
    GLuint TargetDepth(const RenderTarget& target) const;
    GLuint TargetNormals(const RenderTarget& target) const;
    GLuint EmptyVao() const { return _emptyVao; }
    void Release();

    // The GL internal format, pixel format and type of a colour attachment's format.
    struct ColorSurface {
        GLenum internal, format, type;
    };
    static ColorSurface ColorSurfaceOf(RenderTarget::ColorFormat format);

private:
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
    struct TargetCopy {
        GLuint fbo = 0, color = 0, depth = 0, normals = 0;
        bool depthTexture = false;
        std::uint64_t version = 0;
    };
    struct SpriteCopy {
        GLuint id = 0;
        int version = 0;
        std::weak_ptr<SpriteTexture> owner;
    };

    RenderStats* _stats;
    std::unordered_map<const Mesh*, MeshCopy> _meshes;
    std::unordered_map<const Texture2D*, TextureCopy> _textures;
    std::unordered_map<const RenderTarget*, TargetCopy> _targets;
    std::unordered_map<const Mesh*, std::pair<std::uint64_t, GpuBuffers>> _outlines;
    std::unordered_map<std::uint64_t, SpriteCopy> _spriteTextures;
    GLuint _emptyVao = 0;
    GLuint _whiteTexture = 0;
};

}  // namespace Engine::GL

/*
 * Keeps GPU copies of engine resources and sends them again when the stored version differs from
 * the source's. Copies are made on first lookup, keyed by the source's address, or by id for
 * sprite textures. Meshes, textures and sprite textures are held through weak pointers, so the
 * cache does not keep them alive and can tell when an owner is gone. BindTarget creates and
 * resizes a render target's attachments, while the Target getters just look them up. Initialize
 * has to run before the lookups, because a null texture resolves to the white one it makes.
 */
#include "engine/render/gl/GLCaches.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshEdges.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine::GL {

void GLCaches::Initialize() {
    glGenVertexArrays(1, &_emptyVao);
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with just level 0 present the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Leaves the texture bound on the active unit, so callers select the unit before calling. A null
// texture returns the white one without binding anything.
GLuint GLCaches::TextureOf(const std::shared_ptr<Texture2D>& t) {
    if (!t) return _whiteTexture;
    auto& c = _textures[t.get()];
    if (c.owner.expired() && c.id) {  // a new texture at a freed address
        glDeleteTextures(1, &c.id);
        c = TextureCopy{};
    }
    bool fresh = !c.id;
    if (fresh) glGenTextures(1, &c.id);
    glBindTexture(GL_TEXTURE_2D, c.id);
    // A new size needs new storage, while new pixels at the same size go into the existing storage
    // in the branch below. Either way the version is recorded, so the next lookup sends nothing.
    if (fresh || c.width != t->Width() || c.height != t->Height()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
        c.width = t->Width();
        c.height = t->Height();
        c.version = t->Version();
        c.owner = t;
        ++_stats->uploads;
    } else if (c.version != t->Version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->Width(), t->Height(), GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
        c.version = t->Version();
        ++_stats->uploads;
    }
    // Filter and wrap are compared apart from the version, so changing them alone sends no pixels.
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

// Keyed by id rather than address, so a new texture at a reused address is not mistaken for the
// old one. The pointer must not be null. Filter and wrap are fixed when the copy is made; later
// calls just compare versions.
GLuint GLCaches::SpriteTextureOf(const std::shared_ptr<SpriteTexture>& t) {
    auto& c = _spriteTextures[t->Id()];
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
        ++_stats->uploads;
    }
    return c.id;
}

// Entries hold GPU textures until this runs; the sprite pass calls it before it draws. Erasing
// returns the next iterator, so the loop advances itself only past live entries.
void GLCaches::SweepSpriteTextures() {
    for (auto it = _spriteTextures.begin(); it != _spriteTextures.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = _spriteTextures.erase(it);
    }
}

GpuBuffers& GLCaches::MeshOf(const std::shared_ptr<Mesh>& mesh) {
    auto& c = _meshes[mesh.get()];
    // The address may now belong to another mesh whose version happens to equal the stored one.
    // Setting 0 makes any nonzero version differ, so the data is sent again.
    if (c.owner.expired()) c.version = 0;
    if (c.version != mesh->Version()) {
        std::vector<MeshVertex> v;
        v.reserve(mesh->VertexCount());
        // The identity matrix leaves the vertices in the mesh's own space; the model or instance
        // matrix places them when drawn. Upload reuses the existing buffer names, so vertex arrays
        // built on them elsewhere stay valid after an edit.
        AppendVertices(*mesh, glm::mat4(1.0f), v);
        Upload(c.gpu, v, mesh->Indices(), MeshLayout);
        c.version = mesh->Version();
        c.owner = mesh;
        ++_stats->uploads;
    }
    return c.gpu;
}

GpuBuffers& GLCaches::OutlineOf(const Mesh& mesh, std::uint64_t outlineVersion) {
    auto& [version, gpu] = _outlines[&mesh];
    // Folds both versions into one number, so a change in either rebuilds the strip. Mesh version
    // 2 with outline version 5 gives 2 * 1000003 + 5 = 2000011.
    const std::uint64_t wanted = mesh.Version() * 1000003u + outlineVersion;
    if (version != wanted) {
        std::vector<LineVertex> lv;
        std::vector<std::uint32_t> li;
        for (const auto& [a, b] : MeshEdges::Boundary(mesh)) AppendSegment(a, b, glm::vec4(1), glm::vec4(1), lv, li);
        Upload(gpu, lv, li, LineLayout);
        version = wanted;
    }
    return gpu;
}

GLCaches::ColorSurface GLCaches::ColorSurfaceOf(RenderTarget::ColorFormat format) {
    using F = RenderTarget::ColorFormat;
    // The three values must form a combination GL accepts together, as the pixel format and type
    // are checked against the internal format even when no pixels are sent. A value that matches
    // no case gets 8-bit RGBA.
    switch (format) {
        case F::ARGB32: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case F::ARGBHalf: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
        case F::ARGBFloat: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
        case F::RGB565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case F::ARGB4444: return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case F::ARGB1555: return {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case F::ARGB2101010: return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
        case F::RGB111110Float: return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
        case F::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case F::RG16: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
        case F::RHalf: return {GL_R16F, GL_RED, GL_HALF_FLOAT};
        case F::RGHalf: return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
        case F::RFloat: return {GL_R32F, GL_RED, GL_FLOAT};
        case F::RGFloat: return {GL_RG32F, GL_RG, GL_FLOAT};
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

void GLCaches::BindTarget(RenderTarget* target) {
    // Returns before SetNormalsWrite, as the window's framebuffer has no colour attachments to
    // name in its draw buffers.
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    auto& c = _targets[target];
    // Size, format and attachments are looked at again only when the version differs, so a change
    // to the target must raise its version to take effect here.
    if (c.version != target->Version()) {
        const bool depthTexture = target->Has(RenderTarget::Depth);
        if (c.fbo && c.depthTexture != depthTexture) {
            // The depth kind changed: a texture and a renderbuffer do not share names.
            if (c.depthTexture) glDeleteTextures(1, &c.depth);
            else glDeleteRenderbuffers(1, &c.depth);
            // Zero makes the code below generate a name of the new kind. Keeping the old number
            // would use a deleted texture name as a renderbuffer, or the reverse.
            c.depth = 0;
        }
        // The framebuffer and colour texture keep their names through later resizes; just their
        // storage is replaced.
        if (!c.fbo) {
            glGenFramebuffers(1, &c.fbo);
            glGenTextures(1, &c.color);
        }
        if (!c.depth) {
            if (depthTexture) glGenTextures(1, &c.depth);
            else glGenRenderbuffers(1, &c.depth);
        }
        c.depthTexture = depthTexture;
        auto surface = [&](GLuint id, GLenum internal, GLenum format, GLenum type, GLint filter) {
            glBindTexture(GL_TEXTURE_2D, id);
            // Null pixels allocate storage without filling it, so the contents are undefined until
            // something clears or draws into them.
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), target->Width(), target->Height(), 0, format, type, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        };
        const ColorSurface color = ColorSurfaceOf(target->Format());
        surface(c.color, color.internal, color.format, color.type, target->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.color, 0);
        if (depthTexture) {
            // Depth textures filter by nearest only on OpenGL ES 3.0.
            surface(c.depth, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, c.depth, 0);
        } else {
            glBindRenderbuffer(GL_RENDERBUFFER, c.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target->Width(), target->Height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c.depth);
        }
        if (target->Has(RenderTarget::Normals)) {
            if (!c.normals) glGenTextures(1, &c.normals);
            surface(c.normals, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, c.normals, 0);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Render target {}x{} is incomplete", target->Width(), target->Height());
        // Stored even when the framebuffer is incomplete, so the error is logged once per version
        // and not at every bind.
        c.version = target->Version();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
    // The normal attachment takes the opaque passes' second output; later passes switch
    // it off (SetNormalsWrite).
    SetNormalsWrite(c.normals != 0);
}

// Changes the framebuffer bound at the time, whose state keeps the setting. Attachment 1 stays in
// second place or is replaced by GL_NONE, because OpenGL ES requires entry i to be attachment i or
// none.
void GLCaches::SetNormalsWrite(bool on) {
    static const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    static const GLenum colorOnly[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};
    glDrawBuffers(2, on ? both : colorOnly);
}

GLuint GLCaches::TargetColor(const RenderTarget& target) const {
    auto it = _targets.find(&target);
    return it == _targets.end() ? 0 : it->second.color;
}

GLuint GLCaches::TargetDepth(const RenderTarget& target) const {
    auto it = _targets.find(&target);
    // A depth renderbuffer cannot be sampled, so it is reported as 0, like a target that was never
    // bound.
    return it == _targets.end() || !it->second.depthTexture ? 0 : it->second.depth;
}

GLuint GLCaches::TargetNormals(const RenderTarget& target) const {
    auto it = _targets.find(&target);
    return it == _targets.end() ? 0 : it->second.normals;
}

// Needs the GL context to be current. The maps are emptied and the names zeroed, so a second call
// deletes nothing twice; Initialize must run again before further use.
void GLCaches::Release() {
    for (auto& [k, m] : _meshes) m.gpu.Free();
    for (auto& [k, t] : _textures) glDeleteTextures(1, &t.id);
    for (auto& [k, o] : _outlines) o.second.Free();
    for (auto& [k, t] : _targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        // Texture and renderbuffer names are separate number spaces, so the flag decides which
        // delete call frees the depth attachment.
        if (t.depthTexture) glDeleteTextures(1, &t.depth);
        else glDeleteRenderbuffers(1, &t.depth);
        if (t.normals) glDeleteTextures(1, &t.normals);
    }
    for (auto& [k, t] : _spriteTextures) glDeleteTextures(1, &t.id);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
    _meshes.clear();
    _textures.clear();
    _outlines.clear();
    _targets.clear();
    _spriteTextures.clear();
    _emptyVao = _whiteTexture = 0;
}

}  // namespace Engine::GL

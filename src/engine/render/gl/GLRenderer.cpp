/*
 * Draws one camera's view in a fixed order, first the opaque work that writes depth, then the
 * blended passes with depth writes off, and afterwards, on request, runs the camera's post effects
 * over the result. Initialize has to succeed before Render or PostEffects draw anything. Render
 * leaves colour, depth and normals in its target; PostEffects fetches them as textures through the
 * same caches and hands the colour from effect to effect. The caches, batcher and passes report
 * into the renderer's one set of stats, which Render resets.
 */
#include "engine/render/gl/GLRenderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CameraOutput.h"
#include "engine/core/Log.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/gl/GLBatcher.h"
#include "engine/render/gl/GLCaches.h"
#include "engine/render/gl/GLCulling.h"
#include "engine/render/gl/GLPasses.h"
#include "engine/render/gl/GLPrograms.h"
#include "engine/scene/Runtime.h"

namespace Engine {

// Members are constructed in this order and destroyed in reverse, so the programs, caches and
// batcher handed to the passes exist before them and outlive them.
struct GLRenderer::Impl {
    explicit Impl(RenderStats& stats) : caches(stats), batcher(stats), passes(programs, caches, batcher, stats) {}
    GL::GLPrograms programs;
    GL::GLCaches caches;
    GL::GLBatcher batcher;
    GL::GLPasses passes;
    // Keyed by shader name and kept between frames, so an effect gets the same sheet back each
    // time; Release drops them.
    std::map<std::string, PostEffectSheet> sheets;
    // Two, because an effect cannot read the surface it draws into. The 1x1 size holds only until
    // PostEffects resizes them to its source.
    RenderTarget spares[2] = {RenderTarget(1, 1), RenderTarget(1, 1)};
};

GLRenderer::GLRenderer() : _impl(std::make_unique<Impl>(_stats)) {}

// Defined here because the unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
GLRenderer::~GLRenderer() = default;

std::string GLRenderer::CompileCheck(const std::string& shaderName, bool es) { return GL::GLPrograms::CompileCheck(shaderName, es); }

// Initialize makes this choice again, so an override has to come after it.
void GLRenderer::SetMultiDraw(bool on) { _impl->passes.SetMultiDraw(on); }

bool GLRenderer::Initialize(bool es) {
    _impl->passes.SetMultiDraw(epoxy_is_desktop_gl());
    // A failed build leaves _ready false, which turns Render and PostEffects into early returns.
    _ready = _impl->programs.Build(es);
    _impl->caches.Initialize();
    return _ready;
}

void GLRenderer::BindTarget(RenderTarget* target) { _impl->caches.BindTarget(target); }

void GLRenderer::Render(Camera& camera, int width, int height, RenderTarget* target) {
    // Reset before the early returns, so a call that draws nothing does not show the previous
    // frame's numbers.
    _stats = RenderStats{};
    if (!_ready || width <= 0 || height <= 0) return;
    auto started = std::chrono::steady_clock::now();
    Impl& im = *_impl;
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    camera.SetPixelSize({float(width), float(height)});
    BindTarget(target);
    const bool normals = target && target->Has(RenderTarget::Normals);
    glViewport(0, 0, width, height);
    glm::vec4 bg = camera.BackgroundColor();
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    // glClear obeys the depth mask; with writes still off the depth buffer would keep its old
    // values.
    glDepthMask(GL_TRUE);
    switch (camera.GetClearFlags()) {
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Nothing: break;
    }
    // glClear has put the background colour into each enabled draw buffer, so the normals get
    // their own value after it. With Depth the colour is kept but the normals are still reset.
    if (normals && camera.GetClearFlags() != Camera::ClearFlags::Nothing) {
        // Where nothing is drawn: facing the camera at the far plane.
        const GLfloat facing[4] = {0.5f, 0.5f, 1.0f, 1.0f};
        // Unpacked by the outline program, 0.5 and 0.5 give no sideways tilt, and 1.0 and 1.0 give
        // 65535 / 65535, the far plane.
        glClearBufferfv(GL_COLOR, 1, facing);
    }
    const auto* output = camera.GetComponent<CameraOutput>();
    static const std::string none;
    // Called without a CameraOutput too, so that names set for an earlier camera do not stay in
    // the passes.
    im.passes.SetReplacement(output ? output->ReplacementShader() : none, output ? output->ReplacementTag() : none);
    glEnable(GL_DEPTH_TEST);
    // The sky program puts its pixels at depth 1.0, the value the buffer is cleared to by default;
    // GL_LESS would reject them.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    auto gathering = std::chrono::steady_clock::now();
    im.batcher.Gather(*runtime, CameraOutput::MaskOf(camera));
    _stats.sceneMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - gathering).count();

    const GL::View view = GL::ViewOf(camera);
    im.passes.Opaque(camera, width, height, view);
    im.passes.Instances(camera, width, height);
    // The blended line and sprite programs write no second output, so what they left in the
    // normals would be undefined.
    if (normals) _impl->caches.SetNormalsWrite(false);
    if (im.passes.Replacing()) {
        // Replacement programs exist for the opaque kinds only.
        glBindVertexArray(0);
        glUseProgram(0);
        _stats.renderMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
        return;
    }
    glEnable(GL_BLEND);
    // Lines blend their colour but leave the surface opaque, so read-backs stay opaque too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque surfaces still hide blended ones, but blended ones do not
    // cut holes in each other.
    glDepthMask(GL_FALSE);
    im.passes.Rims(camera, width, height, view);
    im.passes.Lines(camera, width, height);
    im.passes.Sprites(camera, width, height);
    im.passes.Particles(camera, width, height);
    im.passes.Outlines(camera, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    _stats.renderMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
}

void GLRenderer::FullScreenPass(RenderTarget& source, const glm::vec4& tint) {
    GLuint color = _impl->caches.TargetColor(source);
    if (!color) return;
    _impl->passes.FullScreen(color, tint);
}

namespace {

// The GL side of one effect's pass: sheets kept per shader, triangles drawn through the passes.
class GLPostContext final : public PostEffectContext {
public:
    GLPostContext(const Camera& camera, GL::GLPrograms& programs, GL::GLPasses& passes, std::map<std::string, PostEffectSheet>& sheets)
        : _camera(camera), _programs(programs), _passes(passes), _sheets(sheets) {}
    // Has to be called before each effect renders, since BlitFullScreenTriangle draws with the
    // textures held here.
    void Source(GLuint color, GLuint depth, GLuint normals) {
        _color = color;
        _depth = depth;
        _normals = normals;
    }
    const Camera& GetCamera() const override { return _camera; }
    // Creates the sheet on first use only. Map entries do not move, so the reference stays good
    // while other sheets are added.
    PostEffectSheet& Sheet(const std::string& shader) override { return _sheets.try_emplace(shader, shader).first->second; }
    void BlitFullScreenTriangle(const PostEffectSheet& sheet, int pass) override {
        if (pass != 0) return;  // every built-in post program has one pass
        // Find answers unknown names with "Lit/Color", a mesh program, so the name is checked
        // first.
        if (!_programs.Has(sheet.Shader())) {
            Log::Error("No post pass shader {}", sheet.Shader());
            return;
        }
        _passes.PostTriangle(*_programs.Find(sheet.Shader()), sheet, _color, _depth, _normals);
    }

private:
    const Camera& _camera;
    GL::GLPrograms& _programs;
    GL::GLPasses& _passes;
    std::map<std::string, PostEffectSheet>& _sheets;
    GLuint _color = 0, _depth = 0, _normals = 0;
};

}  // namespace

bool GLRenderer::PostEffects(Camera& camera, RenderTarget& source, RenderTarget* destination, int width, int height) {
    if (!_ready) return false;
    std::vector<PostEffect*> effects = PostEffect::On(camera);
    if (effects.empty()) return false;
    Impl& im = *_impl;
    GLPostContext context(camera, im.programs, im.passes, im.sheets);
    const GLuint depth = im.caches.TargetDepth(source), normals = im.caches.TargetNormals(source);
    GLuint color = im.caches.TargetColor(source);
    for (RenderTarget& spare : im.spares) spare.Resize(source.Width(), source.Height());
    // With three effects the colour goes from the source to spares[0], then to spares[1], then to
    // the destination. A single effect draws straight from source to destination.
    for (size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTarget& into = im.spares[i % 2];
        if (last) {
            BindTarget(destination);
            if (destination) im.caches.SetNormalsWrite(false);
            // The last effect fills the caller's size, which may differ from the source's; the
            // earlier ones work at source size.
            glViewport(0, 0, width, height);
        } else {
            // Between effects the colour goes through the other surface; depth and
            // normals stay the scene's.
            BindTarget(&into);
            im.caches.SetNormalsWrite(false);
            glViewport(0, 0, into.Width(), into.Height());
        }
        context.Source(color, depth, normals);
        effects[i]->Render(context);
        if (!last) color = im.caches.TargetColor(into);
    }
    glUseProgram(0);
    return true;
}

glm::u8vec4 GLRenderer::ReadPixel(int x, int y, int height) const {
    glm::u8vec4 out(0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: at height 600, y 0 reads row 599 and y 599 reads row 0.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, glm::value_ptr(out));
    return out;
}

unsigned GLRenderer::TargetTexture(const RenderTarget& target) const { return _impl->caches.TargetColor(target); }
unsigned GLRenderer::TargetDepth(const RenderTarget& target) const { return _impl->caches.TargetDepth(target); }
unsigned GLRenderer::TargetNormals(const RenderTarget& target) const { return _impl->caches.TargetNormals(target); }

// The GPU objects go first, while their owners still exist. The fresh Impl keeps the renderer
// usable, but Initialize has to run again before it draws.
void GLRenderer::Release() {
    Impl& im = *_impl;
    im.caches.Release();
    im.batcher.Release();
    im.passes.Release();
    im.programs.Release();
    _impl = std::make_unique<Impl>(_stats);
    _ready = false;
}

}  // namespace Engine

#include "engine/render/gl/GLRenderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <chrono>

#include "engine/render/Camera.h"
#include "engine/render/CameraOutput.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/gl/GLBatcher.h"
#include "engine/render/gl/GLCaches.h"
#include "engine/render/gl/GLCulling.h"
#include "engine/render/gl/GLPasses.h"
#include "engine/render/gl/GLPrograms.h"
#include "engine/scene/Runtime.h"

namespace Engine {

struct GLRenderer::Impl {
    explicit Impl(RenderStats& stats) : caches(stats), batcher(stats), passes(programs, caches, batcher, stats) {}
    GL::GLPrograms programs;
    GL::GLCaches caches;
    GL::GLBatcher batcher;
    GL::GLPasses passes;
};

GLRenderer::GLRenderer() : _impl(std::make_unique<Impl>(_stats)) {}

GLRenderer::~GLRenderer() = default;

std::string GLRenderer::CompileCheck(const std::string& shaderName, bool es) { return GL::GLPrograms::CompileCheck(shaderName, es); }

void GLRenderer::SetMultiDraw(bool on) { _impl->passes.SetMultiDraw(on); }

bool GLRenderer::Initialize(bool es) {
    _impl->passes.SetMultiDraw(epoxy_is_desktop_gl());
    _ready = _impl->programs.Build(es);
    _impl->caches.Initialize();
    return _ready;
}

void GLRenderer::BindTarget(RenderTarget* target) { _impl->caches.BindTarget(target); }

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

    auto gathering = std::chrono::steady_clock::now();
    im.batcher.Gather(*runtime, CameraOutput::MaskOf(camera));
    _stats.sceneMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - gathering).count();

    const GL::View view = GL::ViewOf(camera);
    im.passes.Opaque(camera, width, height, view);
    im.passes.Instances(camera, width, height);
    glEnable(GL_BLEND);
    // Lines blend their colour but leave the surface opaque, so read-backs stay opaque too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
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

glm::u8vec4 GLRenderer::ReadPixel(int x, int y, int height) const {
    glm::u8vec4 out(0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, glm::value_ptr(out));
    return out;
}

unsigned GLRenderer::TargetTexture(const RenderTarget& target) const { return _impl->caches.TargetColor(target); }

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

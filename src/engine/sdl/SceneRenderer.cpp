// Draws the scene through the main camera before the UI, in the window build only. Below a
// resolution factor of 1 the scene goes into a render target of factor x window size that
// is then stretched over the window; the UI is drawn afterwards at full size.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/FrameRenderers.h"
#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

void Draw(const FrameInfo& info) {
    static std::unique_ptr<GLRenderer> renderer;
    static std::unique_ptr<RenderTarget> scaled;
    static std::uint64_t madeFor = 0;
    Camera* camera = Camera::Main();
    Runtime* runtime = Runtime::Current();
    if (!camera || !runtime) return;
    // A window opened again brings a new context: the old GPU copies went with the old one.
    if (info.context != madeFor) {
        renderer.reset();
        scaled.reset();
        madeFor = info.context;
    }
    if (!renderer) {
        renderer = std::make_unique<GLRenderer>();
        renderer->Initialize();
    }
    const ScalableBufferManager& buffers = runtime->Platform().ScalableBuffers();
    int w = std::max(1, static_cast<int>(std::lround(info.width * buffers.WidthScaleFactor())));
    int h = std::max(1, static_cast<int>(std::lround(info.height * buffers.HeightScaleFactor())));
    if (w >= info.width && h >= info.height) {
        renderer->Render(*camera, info.width, info.height);
        return;
    }
    if (!scaled) scaled = std::make_unique<RenderTarget>(w, h);
    scaled->Resize(w, h);
    renderer->Render(*camera, w, h, scaled.get());
    renderer->BindTarget(nullptr);
    glViewport(0, 0, info.width, info.height);
    renderer->FullScreenPass(*scaled);
    // Picking and projections go on in window pixels.
    camera->SetPixelSize({float(info.width), float(info.height)});
}

ENGINE_REGISTER(FrameRenderers::Add(-100, Draw));

}  // namespace
}  // namespace Engine

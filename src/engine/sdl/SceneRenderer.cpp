// Draws the scene through the main camera before the UI, in the window build only. Below a
// resolution factor of 1 the scene goes into a render target of factor x window size that
// is then stretched over the window; the UI is drawn afterwards at full size.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/app/FrameRenderers.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraOutput.h"
#include "engine/render/DrawableMark.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/UIImGuiRenderer.h"

namespace Engine {
namespace {

void Draw(const FrameInfo& info) {
    static std::unique_ptr<GLRenderer> renderer;
    static std::unique_ptr<RenderTarget> scaled;
    static std::uint64_t madeFor = 0, madeForSurfaces = 0;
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
    // Cameras with a surface of their own draw into it first, each through its own
    // renderer (their layers and batches are not the main camera's).
    static std::unordered_map<const CameraOutput*, std::unique_ptr<GLRenderer>> surfaces;
    static std::vector<CameraOutput*> outputs;
    static std::uint64_t listed = ~0ull;
    if (surfaces.size() && info.context != madeForSurfaces) surfaces.clear();
    madeForSurfaces = info.context;
    if (listed != DrawableMark::Generation()) {
        outputs = runtime->FindObjectsOfType<CameraOutput>();
        listed = DrawableMark::Generation();
        for (auto it = surfaces.begin(); it != surfaces.end();)
            it = std::find(outputs.begin(), outputs.end(), it->first) == outputs.end() ? surfaces.erase(it) : std::next(it);
    }
    for (CameraOutput* output : outputs) {
        auto* own = output->GetComponent<Camera>();
        RenderTarget* target = output->Target();
        if (!own || own == camera || !target || !own->IsActiveAndEnabled()) continue;
        auto& r = surfaces[output];
        if (!r) {
            r = std::make_unique<GLRenderer>();
            r->Initialize();
        }
        r->Render(*own, target->Width(), target->Height(), target);
        UIImGuiRenderer::ShowSurface(output->SurfaceSprite()->Texture()->Id(), r->TargetTexture(*target));
    }
    // Pictures of a camera: drawn once into a surface of their size and read back.
    for (const auto& shot : ScreenCapture::TakeCameraShots()) {
        Camera* own = shot.camera.Get();
        if (!own) continue;
        GLRenderer r;
        r.Initialize();
        RenderTarget surface(shot.size.x, shot.size.y);
        r.Render(*own, shot.size.x, shot.size.y, &surface);
        std::vector<unsigned char> pixels(size_t(shot.size.x) * size_t(shot.size.y) * 4), rows(pixels.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, shot.size.x, shot.size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const size_t row = size_t(shot.size.x) * 4;
        for (int y = 0; y < shot.size.y; ++y)
            std::copy_n(pixels.begin() + long(size_t(shot.size.y - 1 - y) * row), row, rows.begin() + long(size_t(y) * row));
        r.BindTarget(nullptr);
        if (ScreenCapture::WritePng(shot.path, shot.size.x, shot.size.y, std::move(rows))) Log::Message("Saved CameraScreenshot.png");
        // The camera draws to the window again, at the window's size.
        own->SetPixelSize({float(info.width), float(info.height)});
    }
    renderer->BindTarget(nullptr);
    const ScalableBufferManager& buffers = runtime->Platform().ScalableBuffers();
    int w = std::max(1, static_cast<int>(std::lround(info.width * buffers.WidthScaleFactor())));
    int h = std::max(1, static_cast<int>(std::lround(info.height * buffers.HeightScaleFactor())));
    if (!PostEffect::On(*camera).empty()) {
        // The scene into a surface with depth and normals, the effects from it to the window.
        static std::unique_ptr<RenderTarget> post;
        if (!post) post = std::make_unique<RenderTarget>(w, h, RenderTarget::Depth | RenderTarget::Normals);
        w = std::min(w, info.width);
        h = std::min(h, info.height);
        post->Resize(w, h);
        renderer->Render(*camera, w, h, post.get());
        renderer->BindTarget(nullptr);
        renderer->PostEffects(*camera, *post, nullptr, info.width, info.height);
        camera->SetPixelSize({float(info.width), float(info.height)});
        return;
    }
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

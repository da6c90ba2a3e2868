// Draws the scene through the main camera before the UI, in the window build only.
#include <memory>

#include "engine/app/FrameRenderers.h"
#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLRenderer.h"

namespace Engine {
namespace {

void Draw(const FrameInfo& info) {
    static std::unique_ptr<GLRenderer> renderer;
    static std::uint64_t madeFor = 0;
    Camera* camera = Camera::Main();
    if (!camera) return;
    // A window opened again brings a new context: the old GPU copies went with the old one.
    if (info.context != madeFor) {
        renderer.reset();
        madeFor = info.context;
    }
    if (!renderer) {
        renderer = std::make_unique<GLRenderer>();
        renderer->Initialize();
    }
    renderer->Render(*camera, info.width, info.height);
}

ENGINE_REGISTER(FrameRenderers::Add(-100, Draw));

}  // namespace
}  // namespace Engine

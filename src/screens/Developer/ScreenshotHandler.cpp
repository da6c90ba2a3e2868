/*
 * Runs a picture sequence spread over frames, with _next as its whole state. Update starts it on a
 * key press and calls Step while it runs; Step waits for pending captures, then handles one size.
 */
#include "screens/Developer/ScreenshotHandler.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/TypeReflection.h"
#include "engine/input/Input.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"

ENGINE_TYPE(ZEP::Utility::ScreenshotHandler, "ZEP.Utility.ScreenshotHandler", Engine::Component);

namespace ZEP::Utility {

void ScreenshotHandler::Reflect(Engine::TypeBuilder<ScreenshotHandler>&) {}

std::filesystem::path ScreenshotHandler::Folder() { return Engine::DataDirectory::Get() / "Screens"; }

void ScreenshotHandler::Start() {
    instance = this;
    _camera = Engine::Camera::Main();
}

void ScreenshotHandler::Update() {
    // A press during a run is ignored, so the sequence cannot restart halfway. The first Step
    // follows in the same frame as the press.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::K) && !Running()) _next = 0;
    if (Running()) Step();
}

void ScreenshotHandler::Step() {
    // The window is captured only after the earlier pictures are on disk, so the count
    // names each capture apart.
    if (Engine::ScreenCapture::Pending() > 0 || Engine::ScreenCapture::ResolutionPending()) return;
    // Reached only when the last captures are no longer pending; -1 lets K start a new run.
    if (_next >= int(sizes.size())) {
        _next = -1;
        return;
    }
    const glm::ivec2 size = sizes[size_t(_next++)];
    // The axes are swapped: size (1920, 1080) is drawn 1080 wide and 1920 high.
    TakeScreenshot(size.y, size.x);
    int count = 0;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop and a count of 0
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png") ++count;
    Engine::ScreenCapture::SetResolution(size, true);
    Engine::ScreenCapture::CaptureScreenshot(Folder() / fmt::format("CameraScreenshot{}_{}x{}.png", count, size.x, size.y));
}

void ScreenshotHandler::TakeScreenshot(int width, int height) {
    Engine::Camera* camera = _camera.Get();
    // Falls back to the present main camera when the one found in Start is gone.
    if (!camera) camera = Engine::Camera::Main();
    if (!camera) return;
    const Engine::LocalDateTime t = Engine::Clock::LocalNow();
    const std::string stamp =
        fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
    Engine::ScreenCapture::RenderCamera(*camera, {width, height},
                                        Folder() / fmt::format("CameraScreenshot{}{}_{}.png", stamp, width, height));
}

}  // namespace ZEP::Utility

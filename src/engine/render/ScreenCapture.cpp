/*
 * Queues picture and window-size requests until the window side takes them, and writes finished
 * pixels as PNG. Requests and takers meet in one shared state, and nothing is queued until
 * SetSupported(true) has been called. Each Take call empties what it returns, so a request is
 * handed out once.
 */
#include "engine/render/ScreenCapture.h"

#include <stb_image_write.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace Engine {
namespace {

struct State {
    bool supported = false;
    std::vector<ScreenCapture::CameraShot> shots;
    std::vector<std::filesystem::path> captures;
    std::optional<ScreenCapture::Resolution> resolution;
};

State& S() {
    static State state;
    return state;
}

// Returns true, after logging the path, when the caller must drop its request.
bool Refused(const std::filesystem::path& path) {
    if (S().supported) return false;
    Log::Error("No picture without a window: {}", path.string());
    return true;
}

}  // namespace

void ScreenCapture::RenderCamera(Camera& camera, glm::ivec2 size, std::filesystem::path path) {
    if (Refused(path)) return;
    if (size.x <= 0 || size.y <= 0) {
        Log::Error("Camera picture of no size: {}", path.string());
        return;
    }
    S().shots.push_back({WeakRef<Camera>(&camera), size, std::move(path)});
}

void ScreenCapture::CaptureScreenshot(std::filesystem::path path) {
    if (Refused(path)) return;
    S().captures.push_back(std::move(path));
}

void ScreenCapture::SetResolution(glm::ivec2 size, bool fullScreen) {
    // Unlike the picture requests, a refused size is dropped without a log.
    if (!S().supported || size.x <= 0 || size.y <= 0) return;
    // Only one size is held, so a later request replaces one not yet taken.
    S().resolution = Resolution{size, fullScreen};
}

// A waiting size change is not counted here; ResolutionPending tells of it.
size_t ScreenCapture::Pending() { return S().shots.size() + S().captures.size(); }

void ScreenCapture::SetSupported(bool on) {
    S().supported = on;
    // Turning support off also discards all requests still waiting.
    if (!on) S() = State{};
}

bool ScreenCapture::Supported() { return S().supported; }

std::vector<ScreenCapture::CameraShot> ScreenCapture::TakeCameraShots() { return std::exchange(S().shots, {}); }

std::optional<ScreenCapture::Resolution> ScreenCapture::TakeResolution() { return std::exchange(S().resolution, std::nullopt); }

bool ScreenCapture::ResolutionPending() { return S().resolution.has_value(); }

std::vector<std::filesystem::path> ScreenCapture::TakeScreenCaptures() { return std::exchange(S().captures, {}); }

bool ScreenCapture::WritePng(const std::filesystem::path& path, int width, int height, std::vector<unsigned char> rgba) {
    // Four bytes per pixel are needed: a 2 by 2 picture takes at least 16.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    std::error_code ec;
    // A failure to make the folders is not reported here; it shows up when the write below fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Alpha is every fourth byte, starting at index 3. The pixels were passed by value, so the
    // caller's copy stays as it was.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Picture {} could not be written", path.string());
        return false;
    }
    return true;
}

}  // namespace Engine

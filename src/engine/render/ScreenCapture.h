#pragma once
// Requests to the window for pictures of the game: a camera drawn once into a surface of a
// given size, the whole window as drawn, and a new window size. The window build takes
// them at the end of each frame; a build without a window cannot take pictures (requests
// are dropped with an error).
//   Camera shots are written after the frame they were asked in.
//   A size change applies after the frame is presented; window captures asked in the same
//   frame wait for the next frame, so they show the new size.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/WeakRef.h"

namespace Engine {

class Camera;

class ScreenCapture {
public:
    struct CameraShot {
        WeakRef<Camera> camera;
        glm::ivec2 size{0};
        std::filesystem::path path;
    };

    static void RenderCamera(Camera& camera, glm::ivec2 size, std::filesystem::path path);
    static void CaptureScreenshot(std::filesystem::path path);
    static void SetResolution(glm::ivec2 size, bool fullScreen);
    // Asked and not yet written.
    static size_t Pending();

    // Window side.
    static void SetSupported(bool on);
    static bool Supported();
    static std::vector<CameraShot> TakeCameraShots();
    struct Resolution {
        glm::ivec2 size{0};
        bool fullScreen = false;
    };
    static std::optional<Resolution> TakeResolution();
    static bool ResolutionPending();
    static std::vector<std::filesystem::path> TakeScreenCaptures();
    // Writes RGBA rows, top row first, as PNG (alpha made opaque); false with an error log.
    static bool WritePng(const std::filesystem::path& path, int width, int height, std::vector<unsigned char> rgba);
};

}  // namespace Engine

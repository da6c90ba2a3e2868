#pragma once
// Developer tool: K takes a set of store pictures. For each size (x, y) in turn the main
// camera is drawn at width y and height x into "Screens/CameraScreenshot<local time><w>_<h>.png"
// of the data folder; once the earlier pictures are written, the window takes the size
// (x, y) and is captured as "Screens/CameraScreenshot<n>_<x>x<y>.png", n the number of
// pictures already in the folder.
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace Engine {
class Camera;
}

namespace ZEP::Utility {

class ScreenshotHandler : public Engine::Component {
public:
    static ScreenshotHandler* Instance() { return instance.Get(); }
    const std::vector<glm::ivec2>& Sizes() const { return sizes; }
    bool Running() const { return _next >= 0; }

    void Start() override;
    void Update() override;
    // The camera drawn into a picture of that size, written after this frame.
    void TakeScreenshot(int width, int height);
    static std::filesystem::path Folder();
    static void Reflect(Engine::TypeBuilder<ScreenshotHandler>& t);

private:
    void Step();

    static inline Engine::WeakRef<ScreenshotHandler> instance;
    std::vector<glm::ivec2> sizes{{1920, 1080}, {2778, 1284}, {2778, 1284}, {2778, 1284}};
    Engine::WeakRef<Engine::Camera> _camera;
    int _next = -1;  // the size the sequence does next; -1 when it does not run
};

}  // namespace ZEP::Utility

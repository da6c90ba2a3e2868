// The developer screenshot tool: in an offscreen window, K writes the camera pictures and
// one window capture per size. A build without the developer tools has no such tool.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "support/TempDir.h"
#ifdef ORB_DEVELOPER_TOOLS
#include "screens/Developer/ScreenshotHandler.h"
#endif

namespace {

#ifdef ORB_DEVELOPER_TOOLS

// Drives a real SDL window on the offscreen video driver, injects the K key and steps frames until
// the handler stops running, then judges the work by the files left in a temporary data directory.
// The runtime and the window live in an inner scope, so both are gone before the folder is read.
// File sizes come from the image headers, with 0 by 0 standing for a file that cannot be read as
// an image. In a build without the developer tools, the type registry is asked instead.
glm::ivec2 PngSize(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    if (!stbi_info(path.string().c_str(), &w, &h, &n)) return {0, 0};
    return {w, h};
}

TEST(ScreenshotHandlerTest, KWritesFourWindowCapturesTheLastThreeOfOneSize) {
    // SDL reads this variable when its video part starts, so it has to be set before the window
    // opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestSupport::TempDir data("shots");
    Engine::DataDirectory::Set(data.Path());
    std::map<std::string, glm::ivec2> files;
    {
        Engine::Runtime rt;
        Engine::SdlBackend backend(90, 160);
        backend.SetFixedFrameTime(1.0 / 60.0);  // its clock follows the frames
        if (!backend.Open(rt)) GTEST_SKIP() << "no offscreen window";
        auto* cam = rt.CreateObject("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Engine::Camera>()->SetBackgroundColor({1, 0, 0, 1});
        auto* ball = rt.CreateObject("Ball");
        ball->transform().SetLocalScale(glm::vec3(3.0f));
        ball->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Mesh::Sphere(8, 16));
        ball->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<Engine::Material>("Ball", "Lit/Color"));
        auto* handler = rt.CreateObject("Screenshots")->AddComponent<ZEP::Utility::ScreenshotHandler>();
        auto frame = [&] {
            rt.Step(backend.BeginFrame(rt));
            backend.EndFrame(rt, "");
        };
        // One frame before the key press, after which the handler must be reachable as the single
        // instance.
        frame();
        EXPECT_EQ(ZEP::Utility::ScreenshotHandler::Instance(), handler);
        Engine::Input::InjectKeyDown(Engine::KeyCode::K);
        frame();
        Engine::Input::InjectKeyUp(Engine::KeyCode::K);
        // Still running after the frame that saw the key: the captures are spread over several
        // frames.
        EXPECT_TRUE(handler->Running());
        // At most 20 more frames, so a handler that never finishes fails the next check instead of
        // looping forever.
        for (int i = 0; i < 20 && handler->Running(); ++i) frame();
        EXPECT_FALSE(handler->Running());
        backend.Close();
    }
    for (const auto& entry : std::filesystem::directory_iterator(data.Path() / "Screens"))
        files[entry.path().filename().string()] = PngSize(entry.path());

    // The window captures, numbered by the pictures before them (camera pictures of one
    // second share a name), at the window's new size.
    std::vector<std::pair<int, std::string>> captures;
    for (const auto& [name, size] : files) {
        int n = 0, w = 0, h = 0;
        // A result of 3 means that all three numbers were read: "CameraScreenshot0_1920x1080.png"
        // gives 0, 1920 and 1080. Names of another shape give fewer and are passed over.
        if (std::sscanf(name.c_str(), "CameraScreenshot%d_%dx%d.png", &n, &w, &h) == 3) {
            captures.emplace_back(n, name);
            EXPECT_EQ(size, glm::ivec2(w, h)) << name;
        }
    }
    // Pairs compare by number first, so 10 comes after 9, which the map's order by name would not
    // give.
    std::sort(captures.begin(), captures.end());
    ASSERT_EQ(captures.size(), 4u);
    EXPECT_EQ(captures[0].second, "CameraScreenshot0_1920x1080.png");
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(captures[size_t(i)].second.ends_with("_2778x1284.png")) << captures[size_t(i)].second;
        EXPECT_EQ(files[captures[size_t(i)].second], glm::ivec2(2778, 1284));
    }
    // The camera pictures, portrait: width and height swapped, named by the local time.
    int portrait = 0;
    // Window captures have an "x" between width and height and camera pictures an underscore, so a
    // name without "x" is a camera picture.
    for (const auto& [name, size] : files)
        if (name.find('x') == std::string::npos) {
            EXPECT_TRUE(size == glm::ivec2(1080, 1920) || size == glm::ivec2(1284, 2778)) << name;
            EXPECT_TRUE(name.ends_with("1080_1920.png") || name.ends_with("1284_2778.png")) << name;
            ++portrait;
        }
    // Only a lower bound, as pictures of the same size and second fall on one name; the two sizes
    // still leave two files.
    EXPECT_GE(portrait, 2);
}

#else

TEST(ScreenshotHandlerTest, ABuildWithoutDeveloperToolsHasNoScreenshotTool) {
    // Looks the type up by its name, so the test compiles without the tool's header.
    EXPECT_EQ(Engine::TypeRegistry::Instance().Find("ZEP.Utility.ScreenshotHandler"), nullptr);
    // The rest of the layer is there.
    EXPECT_NE(Engine::TypeRegistry::Instance().Find("TQ.UI.ScreenshotModeRunner"), nullptr);
}

#endif

}  // namespace

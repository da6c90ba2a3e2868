// The window's scene at a lower resolution factor: drawn into a smaller target and stretched
// over the whole window, while the UI stays at full size. The window's frame timings.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// The scene (a lit sphere on a red background) and a white UI square, at one factor.
Shot Draw(float factor, const std::string& path) {
    Shot shot;
    {
        Engine::Runtime rt;
        Engine::SdlBackend backend(200, 200);
        if (!backend.Open(rt)) return shot;
        auto* cam = rt.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Engine::Camera>()->SetBackgroundColor({1, 0, 0, 1});
        auto* ball = rt.CreateObject("Ball");
        ball->transform().SetLocalScale(glm::vec3(3.0f));
        ball->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Mesh::Sphere());
        auto material = std::make_shared<Engine::Material>("Ball", "Lit/Color");
        material->SetColor("_Color", {0, 1, 0, 1});
        ball->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        auto* ui = rt.CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>()->SetReferenceResolution({200, 200});
        auto* square = rt.CreateObject("Square", ui);
        auto* rect = square->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({10, -10});
        rect->SetSizeDelta({21, 21});
        square->AddComponent<Engine::Image>();
        rt.Platform().ScalableBuffers().ResizeBuffers(factor, factor);
        for (int i = 0; i < 3; ++i) {
            rt.Step(backend.BeginFrame(rt));
            backend.EndFrame(rt, i == 2 ? path : "");
        }
        backend.Close();
    }
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &shot.w, &shot.h, &n, 3);
    if (!data) return shot;
    shot.px.assign(data, data + static_cast<size_t>(shot.w) * shot.h * 3);
    stbi_image_free(data);
    return shot;
}

bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 6) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

}  // namespace

TEST(ScaledScene, TheSceneIsStretchedOverTheWindowAndTheUIStaysSharp) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = std::filesystem::current_path();
    Shot full = Draw(1.0f, (dir / "scaled_scene_1.png").string());
    Shot quarter = Draw(0.25f, (dir / "scaled_scene_025.png").string());
    ASSERT_EQ(full.w, 200);
    ASSERT_EQ(quarter.w, 200);
    const std::array<int, 3> red{255, 0, 0}, white{255, 255, 255};
    // The background reaches every corner: the small target covers the whole window.
    for (auto [x, y] : {std::pair{199, 199}, std::pair{0, 199}, std::pair{199, 0}, std::pair{190, 100}})
        EXPECT_TRUE(Near(quarter.At(x, y), red)) << x << "," << y;
    // The sphere is in the middle at both factors.
    EXPECT_GT(quarter.At(100, 100)[1], 100);
    EXPECT_GT(full.At(100, 100)[1], 100);
    // The UI square keeps its exact pixel edges (drawn after the scene, at full size).
    for (const Shot* s : {&full, &quarter}) {
        EXPECT_TRUE(Near(s->At(10, 10), white));
        EXPECT_TRUE(Near(s->At(30, 30), white));
        EXPECT_TRUE(Near(s->At(9, 20), red));
        EXPECT_TRUE(Near(s->At(31, 20), red));
    }
    // The sphere's rim is blurred over several pixels at a quarter of the resolution.
    auto blended = [](const Shot& s) {
        int n = 0;
        for (int x = 0; x < 100; ++x) {
            auto c = s.At(x, 100);
            if (c[0] > 40 && c[0] < 215) ++n;  // neither the red background nor the sphere
        }
        return n;
    };
    EXPECT_LE(blended(full), 1);
    EXPECT_GE(blended(quarter), 2);
}

TEST(WindowFrameTimings, TheWindowReportsCpuAndGpuTimesOfItsFrames) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::Runtime rt;
    Engine::SdlBackend backend(64, 64);
    ASSERT_TRUE(backend.Open(rt));
    auto& timings = rt.Platform().FrameTimings();
    Engine::FrameTiming latest[2];
    timings.CaptureFrameTimings();
    EXPECT_EQ(timings.GetLatestTimings(2, latest), 0u);
    // Timer answers come a few frames late; finish the GPU's work so they are there.
    for (int i = 0; i < 8; ++i) {
        rt.Step(backend.BeginFrame(rt));
        backend.EndFrame(rt, "");
        glFinish();
    }
    timings.CaptureFrameTimings();
    ASSERT_EQ(timings.GetLatestTimings(2, latest), 2u);
    for (const auto& t : latest) {
        EXPECT_GT(t.cpuFrameTime, 0.0);
        EXPECT_GT(t.gpuFrameTime, 0.0);
        EXPECT_LT(t.gpuFrameTime, 10000.0);
    }
    backend.Close();
}

// The game scene's whole Earth drawn through the orbit camera at 540x960 on the current
// OpenGL (software Mesa on CI machines, under SDL_VIDEODRIVER=offscreen).
//   BM_EarthSubmit   CPU time of one scene draw (gathering, batches, uniforms, draw calls),
//                    the GPU's work finished outside the timing
//   BM_EarthFrame    a whole frame: runtime step, draw and glFinish; fps = 1 / time
//   BM_OutlinePass   the game camera's outline post pass alone, from a drawn surface with
//                    depth and normals to the window, with glFinish
//   BM_FullScreenCopy the same surface copied to the window: what any full-screen pass costs
//   BM_EarthFrameOutlined  BM_EarthFrame as the window draws it with the outline: the scene
//                    into that surface, then the post pass to the window; fps = 1 / time
//   BM_EarthRegroup  a draw after one region changed material (both batches built again)
//   BM_EarthSceneSide the scene side of a frame (its reported time): the runtime step (every
//                    component, the camera, the planet) plus the renderer's own CPU work
//                    (gathering, batching, uniforms and state); the driver's time inside the
//                    draw calls and the GPU's work up to glFinish (both on the CPU under
//                    llvmpipe) are counted apart
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Runtime.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "world/Planet/PlanetSystem.h"

namespace {

constexpr int W = 540, H = 960;

struct EarthScene {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::GLRenderer renderer;
    Engine::RenderTarget target{W, H};
    Engine::Camera* camera = nullptr;

    bool Open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !(context = SDL_GL_CreateContext(window))) return false;
        SDL_GL_MakeCurrent(window, context);
        const char* assets = std::getenv("ORB_ASSETS");
        // Without ORB_ASSETS: the assets next to this source tree.
        Engine::Assets::SetRoot(assets ? std::filesystem::path(assets) : std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
        runtime = std::make_unique<Engine::Runtime>();
        Engine::Input::SetScreenSize({W, H});
        // The start-up scene's ad orchestrator first, or the game scene's guard goes back there.
        if (!runtime->LoadBuildScenes() || !runtime->Instantiate("Ads/VostrandAdsWork")) return false;
        runtime->Step(0.02);
        if (!runtime->LoadSceneNow(1)) return false;
        for (int i = 0; i < 10; ++i) runtime->Step(0.02);
        camera = Engine::Camera::Main();
        return camera && renderer.Initialize();
    }
    ~EarthScene() {
        renderer.Release();
        runtime.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// With ORB_BENCH_SHOT set, the first outlined frame (as the window shows it) is written
// there as a PNG, to compare the picture before and after a renderer change.
void Shoot(EarthScene& s) {
    const char* path = std::getenv("ORB_BENCH_SHOT");
    if (!path) return;
    Engine::RenderTarget surface(W, H, Engine::RenderTarget::Depth | Engine::RenderTarget::Normals);
    s.renderer.Render(*s.camera, W, H, &surface);
    s.renderer.BindTarget(nullptr);
    s.renderer.PostEffects(*s.camera, surface, nullptr, W, H);
    std::vector<unsigned char> pixels(size_t(W) * H * 4), rows(pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t row = size_t(W) * 4;
    for (int y = 0; y < H; ++y) std::copy_n(pixels.begin() + long(size_t(H - 1 - y) * row), row, rows.begin() + long(size_t(y) * row));
    Engine::ScreenCapture::WritePng(path, W, H, std::move(rows));
}

EarthScene& Scene() {
    static EarthScene scene;
    static bool ok = scene.Open();
    if (!ok) std::abort();
    static bool shot = (Shoot(scene), true);
    (void)shot;
    return scene;
}

void BM_EarthSubmit(benchmark::State& state) {
    auto& s = Scene();
    s.renderer.Render(*s.camera, W, H, &s.target);  // uploads happen before timing
    glFinish();
    for (auto _ : state) {
        s.renderer.Render(*s.camera, W, H, &s.target);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = s.renderer.Stats().drawCalls;
    state.counters["batched_renderers"] = s.renderer.Stats().batchedRenderers;
    state.counters["triangles"] = double(s.renderer.Stats().triangles);
    state.counters["uploads"] = s.renderer.Stats().uploads;
    state.counters["scene_gather_ms"] = s.renderer.Stats().sceneMicros / 1000.0;
}
BENCHMARK(BM_EarthSubmit)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_EarthFrame(benchmark::State& state) {
    auto& s = Scene();
    for (auto _ : state) {
        s.runtime->Step(0.02);
        s.renderer.Render(*s.camera, W, H, &s.target);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EarthFrame)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_OutlinePass(benchmark::State& state) {
    auto& s = Scene();
    Engine::RenderTarget surface(W, H, Engine::RenderTarget::Depth | Engine::RenderTarget::Normals);
    s.renderer.Render(*s.camera, W, H, &surface);
    s.renderer.BindTarget(nullptr);
    if (!s.renderer.PostEffects(*s.camera, surface, nullptr, W, H)) {
        state.SkipWithError("the game camera has no post effect");
        return;
    }
    glFinish();
    for (auto _ : state) {
        s.renderer.PostEffects(*s.camera, surface, nullptr, W, H);
        glFinish();
    }
}
BENCHMARK(BM_OutlinePass)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_FullScreenCopy(benchmark::State& state) {
    auto& s = Scene();
    Engine::RenderTarget surface(W, H, Engine::RenderTarget::Depth | Engine::RenderTarget::Normals);
    s.renderer.Render(*s.camera, W, H, &surface);
    s.renderer.BindTarget(nullptr);
    glViewport(0, 0, W, H);
    glFinish();
    for (auto _ : state) {
        s.renderer.FullScreenPass(surface);
        glFinish();
    }
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_EarthFrameOutlined(benchmark::State& state) {
    auto& s = Scene();
    Engine::RenderTarget surface(W, H, Engine::RenderTarget::Depth | Engine::RenderTarget::Normals);
    for (auto _ : state) {
        s.runtime->Step(0.02);
        s.renderer.Render(*s.camera, W, H, &surface);
        s.renderer.BindTarget(nullptr);
        s.renderer.PostEffects(*s.camera, surface, nullptr, W, H);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EarthFrameOutlined)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_EarthSceneSide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto& s = Scene();
    s.renderer.Render(*s.camera, W, H, &s.target);  // the first build happens before timing
    glFinish();
    double step = 0, own = 0, driver = 0, finish = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.runtime->Step(0.02);
        auto t1 = Clock::now();
        s.renderer.Render(*s.camera, W, H, &s.target);
        auto t2 = Clock::now();
        glFinish();
        auto t3 = Clock::now();
        double stepMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        double drawMs = s.renderer.Stats().drawMicros / 1000.0;
        double ownMs = std::chrono::duration<double, std::milli>(t2 - t1).count() - drawMs;
        step += stepMs;
        own += ownMs;
        driver += drawMs;
        finish += std::chrono::duration<double, std::milli>(t3 - t2).count();
        state.SetIterationTime((stepMs + ownMs) / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["step_ms"] = step / n;
    state.counters["renderer_cpu_ms"] = own / n;
    state.counters["gl_draw_calls_ms"] = driver / n;
    state.counters["gl_finish_ms"] = finish / n;
    state.counters["draw_calls"] = s.renderer.Stats().drawCalls;
}
BENCHMARK(BM_EarthSceneSide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

// A frame in which one region changes material and back, as selection filters do: the
// batches of both materials are built again.
void BM_EarthRegroup(benchmark::State& state) {
    auto& s = Scene();
    Engine::MeshRenderer* region = nullptr;
    for (auto* r : s.runtime->FindObjectsOfType<Engine::MeshRenderer>())
        if (r->SharedMaterial() && r->SharedMaterial()->Shader() == "Planet/Border") region = r;
    if (!region) std::abort();
    auto original = region->SharedMaterial();
    auto copy = Engine::Material::CopyFrom(*original);
    bool swapped = false;
    s.renderer.Render(*s.camera, W, H, &s.target);
    glFinish();
    for (auto _ : state) {
        swapped = !swapped;
        region->SetSharedMaterial(swapped ? copy : original);
        s.renderer.Render(*s.camera, W, H, &s.target);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    region->SetSharedMaterial(original);
    state.counters["scene_gather_ms"] = s.renderer.Stats().sceneMicros / 1000.0;
    state.counters["draw_calls"] = s.renderer.Stats().drawCalls;
}
BENCHMARK(BM_EarthRegroup)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same with the coarse detail level, the one the whole-planet view calls for.
void BM_EarthSubmitLOD1(benchmark::State& state) {
    auto& s = Scene();
    auto* planet = s.runtime->FindObjectOfType<TQ::Gameplay::Planet::PlanetSystem>();
    for (auto* b : planet->CountryBorders)
        if (b->Meshes().size() > 1 && b->Meshes()[1]) b->Switch(1);
    s.renderer.Render(*s.camera, W, H, &s.target);
    glFinish();
    for (auto _ : state) {
        s.renderer.Render(*s.camera, W, H, &s.target);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = s.renderer.Stats().drawCalls;
    state.counters["triangles"] = double(s.renderer.Stats().triangles);
    state.counters["scene_gather_ms"] = s.renderer.Stats().sceneMicros / 1000.0;
    for (auto* b : planet->CountryBorders) b->Switch(0);
}
BENCHMARK(BM_EarthSubmitLOD1)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_EarthFrameLOD1(benchmark::State& state) {
    auto& s = Scene();
    auto* planet = s.runtime->FindObjectOfType<TQ::Gameplay::Planet::PlanetSystem>();
    for (auto* b : planet->CountryBorders)
        if (b->Meshes().size() > 1 && b->Meshes()[1]) b->Switch(1);
    for (auto _ : state) {
        s.runtime->Step(0.02);
        s.renderer.Render(*s.camera, W, H, &s.target);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    for (auto* b : planet->CountryBorders) b->Switch(0);
}
BENCHMARK(BM_EarthFrameLOD1)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

// orbconquest: the game in a window, or headless with --headless.
#include <cstdio>
#include <memory>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

#include <nlohmann/json.hpp>

namespace {
// The start-up scene runs first once it has something to show; until then the game scene
// (build index 1) starts directly.
int FirstScene(const Engine::Runtime& runtime) {
    // With no build scenes there is no valid index, so -1 makes main leave with exit code 1 before
    // it calls LoadScene.
    if (runtime.BuildScenes().empty()) return -1;
    auto startup = Engine::Assets::LoadJson(runtime.BuildScenes()[0]);
    // The tests run from left to right, each guarding the next. A scene that fails to load, has no
    // "objects" key, holds something other than an array there or holds an empty one counts as
    // having nothing to show.
    bool hasObjects = startup && startup->contains("objects") && (*startup)["objects"].is_array() && !(*startup)["objects"].empty();
    // A lone scene is chosen even when it is empty, because index 1 would not exist: one empty
    // scene gives 0, two scenes with an empty first one give 1.
    if (hasObjects || runtime.BuildScenes().size() < 2) return 0;
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    auto options = Engine::AppOptions::Parse(argc, argv);
    if (!options.Ok()) {
        std::fprintf(stderr, "orbconquest: %s\n\n%s", options.error.c_str(), Engine::AppOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Engine::AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options.headless && options.screenshot) {
        std::fprintf(stderr, "orbconquest: --screenshot needs the window; leave out --headless\n");
        return 2;
    }
    // The name is checked before Setup, so a mistyped screen ends with exit code 2, as other
    // command line mistakes do; failures from Setup onwards give 1.
    if (!options.screenshotMode.empty()) {
        if (!TQ::UI::ScreenshotMode::Find(options.screenshotMode)) {
            std::string known;
            for (const auto& name : TQ::UI::ScreenshotMode::Names()) known += (known.empty() ? "" : ", ") + name;
            std::fprintf(stderr, "orbconquest: no screen %s for --screenshot-mode; known: %s\n", options.screenshotMode.c_str(),
                         known.c_str());
            return 2;
        }
        TQ::UI::ScreenshotMode::Request(options.screenshotMode);
    }
    if (!Engine::Application::Setup(options)) return 1;

    Engine::Runtime runtime;
    if (!runtime.LoadBuildScenes()) return 1;
    int first = FirstScene(runtime);
    if (first < 0 || !runtime.LoadScene(first)) return 1;

    // Declared after runtime, so it is destroyed first.
    std::unique_ptr<Engine::Backend> backend;
    if (options.headless) {
        backend = std::make_unique<Engine::HeadlessBackend>(options.dt);
    } else {
        // Held by its concrete type until the window-only setters have run, then moved into the
        // base pointer. The headless backend takes options.dt in every case, the window only with
        // fixedDt.
        auto window = std::make_unique<Engine::SdlBackend>(options.windowSize[0], options.windowSize[1]);
        if (options.fixedDt) window->SetFixedFrameTime(options.dt);
        window->SetShowFrameTime(options.showFps);
        backend = std::move(window);
    }
    return Engine::Application::Run(options, runtime, *backend);
}

#pragma once
// The game scene in an offscreen window over a fresh data directory, stepped on a fixed
// frame time so that N frames mean the same game time on any machine. Screenshots land in
// the test's working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "support/TempDir.h"

namespace TestSupport {

struct WindowGame {
    explicit WindowGame(const char* tempName) : temp(tempName) {}

    // Call through ASSERT_NO_FATAL_FAILURE.
    void Open(const char* locale) {
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::DataDirectory::Set(temp.Path());
        ASSERT_TRUE(Engine::Localization::SetLocale(locale));
        rt = std::make_unique<Engine::Runtime>();
        backend = std::make_unique<Engine::SdlBackend>();
        backend->SetFixedFrameTime(1.0 / 60.0);
        ASSERT_TRUE(backend->Open(*rt));
        ASSERT_TRUE(rt->LoadBuildScenes());
        ASSERT_TRUE(rt->LoadScene(1));
    }
    // n frames; with a file name, the last one is written there.
    void Frames(int n, const std::string& shot = "") {
        for (int i = 0; i < n; ++i) {
            rt->Step(backend->BeginFrame(*rt));
            ASSERT_TRUE(backend->EndFrame(*rt, i == n - 1 && !shot.empty() ? (out / shot).string() : ""));
        }
    }

    TempDir temp;
    const std::filesystem::path out = std::filesystem::current_path();
    std::unique_ptr<Engine::Runtime> rt;
    std::unique_ptr<Engine::SdlBackend> backend;
};

}  // namespace TestSupport

// The developer console over the game scene in an offscreen window (developer builds):
// F1 arrives as an SDL key event and opens it; the wallet page is opened and drawn with
// Dear ImGui (dev_console.png).
#include <gtest/gtest.h>
#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/io/DataDirectory.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/Dev/DevTools.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"

using TQ::Gameplay::Dev::DevTools;

// Runs the real SDL backend, unlike the headless console tests, and checks the outcome in the
// saved picture.
TEST(DevConsoleScreenshot, TheWalletPageOverTheGame) {
    if (!DevTools::InAuthoringEnvironment()) GTEST_SKIP() << "the console exists in developer builds only";
    if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    // SDL reads this variable when its video part starts, so it must be set before the backend
    // opens a window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestSupport::TempDir temp("orb-dev-shot");
    // Gives the run a data directory of its own, so it neither reads nor changes data from
    // elsewhere.
    Engine::DataDirectory::Set(temp.Path());
    const std::string shot = (std::filesystem::current_path() / "dev_console.png").string();
    std::array<unsigned char, 3> inside{}, outside{};
    {
        Engine::Runtime rt;
        Engine::SdlBackend backend;
        ASSERT_TRUE(backend.Open(rt));
        ASSERT_TRUE(rt.LoadBuildScenes());
        TestSupport::CreateOrchestrator(rt);
        ASSERT_TRUE(rt.LoadScene(1));
        // Steps n frames and passes the path on the last one alone, so one call writes at most one
        // picture. The lambda returns void, as ASSERT_TRUE requires.
        auto frames = [&](int n, const std::string& path = "") {
            for (int i = 0; i < n; ++i) {
                rt.Step(backend.BeginFrame(rt));
                ASSERT_TRUE(backend.EndFrame(rt, i == n - 1 ? path : ""));
            }
        };
        frames(2);
        DevTools* console = DevTools::GetInstance();
        ASSERT_NE(console, nullptr);
        EXPECT_FALSE(console->IsShown());
        // Press and release go into separate frames, so the console sees a full key stroke through
        // the SDL event queue.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F1;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            frames(1);
        }
        EXPECT_TRUE(console->IsShown());
        console->ToggleModule(0);
        // Several frames pass before the picture is kept, so the newly opened page has been drawn
        // by then.
        frames(3, shot);
        EXPECT_TRUE(DevTools::Modules()[0]->Show());
        backend.Close();
    }
    int w = 0, h = 0, n = 0;
    // The last argument forces three bytes per pixel, whatever channel count n reports, and the
    // index below relies on that.
    unsigned char* data = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(data);
    // ImGui's dark window background inside the wallet page (at 260 + a little, scaled by 960 / 1024).
    const float s = 960.0f / 1024.0f;
    // Turns console coordinates into a pixel: (460, 285) times 0.9375 is cut down to column 431,
    // row 267.
    auto at = [&](float x, float y) {
        const unsigned char* p = data + (static_cast<size_t>(y * s) * w + static_cast<size_t>(x * s)) * 3;
        return std::array<unsigned char, 3>{p[0], p[1], p[2]};
    };
    inside = at(260 + 200, 5 + 280);
    outside = at(260 + 270, 5 + 280);
    // The samples are copies, so the picture can be released before they are compared.
    stbi_image_free(data);
    EXPECT_NE(inside, outside);
}

#pragma once
// The game scene in an offscreen window over a fresh data directory, stepped on a fixed
// frame time so that N frames mean the same game time on any machine. Screenshots land in
// the test's working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

namespace TestSupport {

struct WindowGame {
    explicit WindowGame(const char* tempName) : temp(tempName) {}

    // Call through ASSERT_NO_FATAL_FAILURE. Unless asked for, the first-session tutorials
    // are marked seen, so the game past the approval plays without them.
    void Open(const char* locale, bool withTutorials = false) {
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::DataDirectory::Set(temp.Path());
        ASSERT_TRUE(Engine::Localization::SetLocale(locale));
        rt = std::make_unique<Engine::Runtime>();
        backend = std::make_unique<Engine::SdlBackend>();
        backend->SetFixedFrameTime(1.0 / 60.0);
        ASSERT_TRUE(backend->Open(*rt));
        ASSERT_TRUE(rt->LoadBuildScenes());
        if (!withTutorials) {
            ASSERT_TRUE(StoreTutorialsDone());
            // Those a test wants to see run again.
            if (auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves(); saves && !pendingTutorials.empty()) {
                for (const char* key : pendingTutorials) saves->Save<bool>(key, false);
                saves->SaveCacheToDisk();
            }
        }
        TestSupport::CreateOrchestrator(*rt);
        ASSERT_TRUE(rt->LoadScene(1));
    }
    // n frames; with a file name, the last one is written there.
    // Save keys of tutorials left to run when the others are stored done.
    std::vector<const char*> pendingTutorials;

    void Frames(int n, const std::string& shot = "") {
        for (int i = 0; i < n; ++i) {
            rt->Step(backend->BeginFrame(*rt));
            ASSERT_TRUE(backend->EndFrame(*rt, i == n - 1 && !shot.empty() ? (out / shot).string() : ""));
        }
    }

    // The game's parts the tests drive, once the scene has run; through ASSERT_NO_FATAL_FAILURE.
    void FindParts() {
        systems = rt->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        player = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::PlayerCountryHandler>(*systems);
        countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
        rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
        ASSERT_TRUE(player && countries && planet && rig && rig->Camera() && rig->TryGetEntityComponent(animation));
        camera = rig->Camera();
    }
    // Out of a camera flight (15 s at most), then half a second more.
    void Settle() {
        for (int i = 0; i < 900 && animation->IsFlying(); ++i) Frames(1);
        Frames(30);
    }
    // A region's middle where its border stands on the planet, and on the screen.
    glm::vec3 World(const IRegion& r) const {
        for (auto* b : planet->CountryBorders)
            if (b->Key() == r.Key()) return b->Object()->transform().TransformPoint(r.MiddlePosition());
        return planet->gameObject()->transform().TransformPoint(r.MiddlePosition());
    }
    glm::vec2 Screen(const IRegion& r) const {
        glm::vec3 p = camera->WorldToScreenPoint(World(r));
        return glm::vec2(p.x, p.y);
    }
    // A finger down or up at a screen point, with the frame that reads it.
    void Press(glm::vec2 at) {
        Engine::Input::InjectPointerMove(at);
        Engine::Input::InjectPointerDown(0, at);
        Frames(1);
    }
    void Release(glm::vec2 at) {
        Engine::Input::InjectPointerMove(at);
        Engine::Input::InjectPointerUp(0, at);
        Frames(1);
    }

    TempDir temp;
    const std::filesystem::path out = std::filesystem::current_path();
    std::unique_ptr<Engine::Runtime> rt;
    std::unique_ptr<Engine::SdlBackend> backend;
    SystemHandler* systems = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* countries = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* planet = nullptr;
    TQ::Gameplay::CameraSystem::CameraController* rig = nullptr;
    TQ::Gameplay::CameraSystem::CameraAnimationComponent* animation = nullptr;
    Engine::Camera* camera = nullptr;
};

}  // namespace TestSupport

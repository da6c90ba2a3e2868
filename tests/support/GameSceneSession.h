#pragma once
// One headless start of the shipped game scene over a data directory: the assets of the
// source tree (or ORB_ASSETS), English texts, fixed 60 Hz frames, the log captured; the ad
// orchestrator (and on request the platform services) made first, as the start-up scene does.
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

namespace TestSupport {

struct GameSceneSession {
    // Loads the game scene (build index 1) and runs `frames` frames.
    // With tutorialsDone the first-session tutorials count as seen.
    explicit GameSceneSession(const std::filesystem::path& dataDir, int frames = 2, PlatformServices services = PlatformServices::None,
                              bool tutorialsDone = false)
        : dataDir(dataDir) {
        Engine::LogOutput::SetConsole(false);
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        Engine::Assets::ClearCache();
        Engine::DataDirectory::Set(dataDir);
        Engine::Localization::SetLocale("en");
        loaded = runtime.LoadBuildScenes() && (!tutorialsDone || StoreTutorialsDone());
        CreateOrchestrator(runtime, services);
        loaded = loaded && runtime.LoadSceneNow(1);
        Frames(frames);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(1.0 / 60.0);
    }
    SystemHandler* Systems() const { return runtime.FindObjectOfType<SystemHandler>(); }
    // The first T of the scene's entity hosts.
    template <class T>
    T* Controller() const {
        T* found = nullptr;
        if (auto* systems = Systems()) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, found);
        return found;
    }
    // The first T of the active UI container.
    template <class T>
    T* View() const {
        auto* systems = Systems();
        auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr;
        return ui ? ui->GetElementByType<T>() : nullptr;
    }

    std::filesystem::path dataDir;
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::UITestDriver driver{runtime};
    bool loaded = false;
};

}  // namespace TestSupport

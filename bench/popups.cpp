// One frame of the gameplay event pop-up system with 100 live pop-ups over orblings: each
// is aged, scaled by its curve and placed on its pivot's screen point. Target: under 0.2 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/LogOutput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Services/RecordingPresentation.h"
#include "screens/EventPopUps/GameplayEventPopUpSystem.h"
#include "screens/EventPopUps/GameplayEventPopUps.h"
#include "world/Countries/Region.h"

namespace {

// Builds a small scene by hand, raises one battle event for each of 100 regions, and then times
// the pop-up system's Update alone. The entity host holds a recording presentation handler, the
// pop-up system and the battle pop-up. Each ball is stored in the handler under its region's key
// before that region's event is raised, so the pivot is already there when the pop-up is made. The
// canvas, camera and curve are likewise ready before the first event.
void BM_EventPopUpFrame(benchmark::State& state) {
    Engine::LogOutput::SetConsole(false);
    // The environment variable wins over the asset path compiled into the program.
    Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
    Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
    Engine::Runtime runtime;
    auto* canvas = runtime.CreateObject("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    auto* parent = runtime.CreateObject("PopUps", canvas)->AddComponent<Engine::RectTransform>();
    // Anchors at 0 and 1 with no size delta stretch the pop-up layer over its whole parent.
    parent->SetAnchorMin(glm::vec2(0));
    parent->SetAnchorMax(glm::vec2(1));
    parent->SetSizeDelta(glm::vec2(0));
    auto* eye = runtime.CreateObject("Eye");
    eye->transform().SetPosition(glm::vec3(0, 0, -30));
    auto* camera = eye->AddComponent<Engine::Camera>();

    auto* systemsObject = runtime.CreateObject("Systems");
    auto* systems = systemsObject->AddComponent<SystemHandler>();
    auto* hostObject = runtime.CreateObject("Gameplay");
    auto* host = hostObject->AddComponent<EntitySystem>();
    auto presentation = std::make_shared<TQ::Gameplay::Services::RecordingOrblingHandler>();
    host->AddEntityComponent(presentation);
    auto popUps = std::make_shared<TQ::UI::GameplayEventPopUpSystem>();
    host->AddEntityComponent(popUps);
    host->AddEntityComponent(std::make_shared<TQ::UI::RegionInBattlePopUp>());
    systems->AddSystem(systemsObject);
    systems->AddSystem(hostObject);
    // Called once the host has its three components and both objects are registered with the
    // handler.
    host->Initialize(*systems);
    // The scale starts at 0.3, overshoots to 1.1 at 0.15, rests at 1 from 0.3 to 0.8 and drops to
    // 0 at 1.
    popUps->SetParts(Engine::TemplateRef{"UI/Panels/EventPopUpPanel"}, parent,
                     Engine::AnimationCurve({{0, 0.3f, 0, 6}, {0.15f, 1.1f, 0, 0}, {0.3f, 1, 0, 0}, {0.8f, 1, 0, 0}, {1, 0, -5, 0}}));
    popUps->SetCamera(camera);
    Engine::Canvas::LayoutAll();
    for (int i = 0; i < 100; ++i) {
        const std::string key = "R" + std::to_string(i);
        auto* ball = runtime.CreateObject("Ball " + key);
        // A ten by ten grid from -5 to 4 on both axes; i / 10 is an integer division, so ball 37
        // lands at x = 2, y = -2.
        ball->transform().SetPosition(glm::vec3(float(i % 10) - 5, float(i / 10) - 5, -10));
        presentation->balls[key] = ball->AddComponent<SphereObject>();
        std::shared_ptr<IRegion> region = std::make_shared<Region>(key);
        popUps->EventTriggered("region_in_battle", TQ::Gameplay::Base::MakeEventArgs(region));
    }
    // After SkipWithError the timed loop runs no iterations, so a wrong count cannot yield a
    // misleading time.
    if (popUps->PopUps().size() != 100) state.SkipWithError("the pop-ups were not made");
    for (auto _ : state) {
        // No time passes: the pop-ups stay for every iteration.
        popUps->Update(0.0f, *host);
        benchmark::DoNotOptimize(popUps->PopUps().data());
    }
    Engine::LogOutput::SetConsole(true);
}
BENCHMARK(BM_EventPopUpFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

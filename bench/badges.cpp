// One frame of plan mode's power badges on the shipped Earth: every region explored and
// holding troops, every chunk active, the zoom band the one of quiet regions, so each of the
// about 1,300 regions gets a badge from the planning panel's pool. Target: under 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIContainer.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "presentation/Planet/PlanetMeshFactory.h"
#include "screens/Planning/PlanningPanel.h"
#include "screens/Planning/PowerSpriteDatabase.h"
#include "screens/Planning/RegionPowerInfoView.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"

using namespace TQ::Gameplay::Planet;

namespace {

void BM_PowerBadgesFrame(benchmark::State& state) {
    // Declared before the runtime, so it is destroyed after it and is still in place while the
    // scene objects are torn down.
    Engine::LogCapture quiet;
    Engine::Assets::SetRoot(ORB_SOURCE_ASSETS);
    Engine::Assets::ClearCache();
    // The screen size is fixed before any canvas or panel exists, so the layout does not depend on
    // the machine that runs the benchmark.
    Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
    Engine::Runtime runtime;
    auto* systemsObject = runtime.CreateObject("Systems");
    auto* systems = systemsObject->AddComponent<SystemHandler>();
    auto* ui = runtime.CreateObject("UI");
    ui->AddComponent<Engine::RectTransform>();
    ui->AddComponent<Engine::Canvas>();
    auto* container = ui->AddComponent<TQ::UI::UIContainer>();
    auto* panelObject = runtime.Instantiate("UI/Panels/PlanningPanel", ui);
    // A panel that could not be instantiated leaves a null pointer here instead of stopping at
    // once; the check after the first update turns it into a benchmark error.
    auto* panel = panelObject ? panelObject->GetComponent<TQ::UI::PlanningPanel>() : nullptr;
    auto* uiObject = runtime.CreateObject("UIService");
    uiObject->AddComponent<TQ::UI::UIService>()->AddContainer(container);
    auto* eye = runtime.CreateObject("Eye");
    eye->transform().SetPosition(glm::vec3(0, 0, -30));
    auto* camera = eye->AddComponent<Engine::Camera>();

    auto* planetObject = runtime.CreateObject("Planet");
    auto* planet = planetObject->AddComponent<PlanetSystem>();
    auto loader = std::make_shared<MeshImporterComponent>();
    loader->SetPlanetName("Earth");
    planet->Add(loader);
    planet->Add(std::make_shared<PlanetMeshFactory>());
    auto* chunks = planet->Add(std::make_shared<PlanetChunkSystem>());
    auto* countries = planet->Add(std::make_shared<CountryHandler>());
    auto* hostObject = runtime.CreateObject("Controllers");
    auto* host = hostObject->AddComponent<EntitySystem>();
    auto idle = std::make_shared<TQ::Gameplay::Controllers::IdleSubmodeController>();
    host->AddEntityComponent(idle);
    host->AddEntityComponent(std::make_shared<TQ::Gameplay::Controllers::BattleHandler>());
    auto view = std::make_shared<TQ::UI::RegionPowerInfoView>();
    view->SetDatabase(Engine::Assets::Load<TQ::UI::PowerSpriteDatabase>("UI/PowerSpriteDatabase"));
    // The state and band names given here must match those passed to GameStateChanged and
    // ZoomBandChanged below, or the view would be told of a state or band it was not set up for.
    view->SetGameStates({"Idle"});
    view->SetBand("Regions");
    host->AddEntityComponent(view);
    systems->AddSystem(systemsObject);
    systems->AddSystem(uiObject);
    systems->AddSystem(planetObject);
    systems->AddSystem(hostObject);
    // The UI service and the planet are initialised before the host, so the panel's container and
    // the map are ready when the host's components start.
    uiObject->GetComponent<TQ::UI::UIService>()->Initialize(*systems);
    planet->Initialize(*systems);
    host->Initialize(*systems);
    view->SetCamera(camera);
    view->GameStateChanged("Idle");
    view->ZoomBandChanged("Regions");
    idle->SetPlanMode();
    int regions = 0;
    for (const auto& c : countries->Countries())
        for (const auto& r : c->Regions()) {
            r->SetExplored(true);
            // Gives neighbouring regions different strengths, so the badges do not all carry one
            // number: region 0 gets 50, region 1 gets 87 and region 1299 gets 48113. The remainder
            // keeps the amount bounded and would only repeat from region 4000 on.
            RegionTroops::Replace(*r, RegionTroops::PlainStrength(float(50 + 37 * (regions % 4000))));
            chunks->BorderActiveChanged(r->Key(), true);
            ++regions;
        }
    // Layout runs once, outside the timed loop, so the measured frames hold the view's own update
    // and no canvas layout pass called from here.
    Engine::Canvas::LayoutAll();
    // The first update brings out the badges before they are counted, which keeps the cost of
    // filling the view out of the timed frames.
    view->Update(0.0f, *host);
    // The limit of 1200 sits a little below the expected number of regions, so a small change to
    // the map does not fail the run. After SkipWithError the timed loop has no iterations, but the
    // function goes on and still sets the counter.
    if (!panel || view->Badges().size() < 1200) state.SkipWithError("fewer badges than regions");
    for (auto _ : state) {
        // No time passes between frames: each one repeats the same work on unchanged regions and
        // an unmoved camera, so the iterations are comparable.
        view->Update(0.0f, *host);
        benchmark::DoNotOptimize(view->Badges().data());
    }
    state.counters["badges"] = double(view->Badges().size());
}
BENCHMARK(BM_PowerBadgesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Screenshot mode of the computer's attack markers: "markers" shows an attack on Bavaria (in
// view: the marker over its orbling) and one on Queensland and one on California (far
// side: markers at the edges with their arrows). While the orblings are the recording
// stand-in, each region gets a stand-in orbling at its middle. It hides the country
// selection of a first start.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/RecordingPresentation.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/AIBattle/AIBattleView.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::UI {

namespace {

void Markers(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    SystemHandler& systems = scene.systems;
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&systems);
    auto* planet = systems.GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    AIBattleView* view = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(systems, view);
    if (!countries || !planet || !view) return;
    auto* stand = dynamic_cast<TQ::Gameplay::Services::RecordingOrblingHandler*>(
        TQ::Gameplay::Services::FindNeighbour<TQ::Gameplay::Services::IOrblingHandler>(&systems));
    AIBattleView::BattleList battles;
    for (const char* key : {"DE-BY", "AU-QLD", "US-CA"}) {
        auto region = countries->GetRegionByKey(key);
        if (!region) continue;
        if (stand && !stand->balls.count(key)) {
            glm::vec3 world = region->MiddlePosition();
            for (auto* border : planet->CountryBorders)
                if (border->Key() == key) {
                    world = border->Object()->transform().TransformPoint(region->MiddlePosition());
                    break;
                }
            auto* ball = scene.runtime.CreateObject(std::string("Orbling ") + key, planet->gameObject());
            ball->transform().SetPosition(world);
            stand->balls[key] = ball->AddComponent<SphereObject>();
        }
        auto battle = std::make_shared<AIBattleView::BattleData>();
        battle->EndRegion = region;
        battles.push_back(battle);
    }
    // Bavaria's chunk in view, as the planet's culling would mark it.
    TQ::Gameplay::Planet::PlanetChunkSystem* chunks = nullptr;
    if (planet->TryGetEntityComponent(chunks) && chunks) chunks->BorderActiveChanged("DE-BY", true);
    // Kept alive here: the handler's own list holds no such attacks.
    static AIBattleView::BattleList kept;
    kept = battles;
    view->BattlesChanged(kept);
}

ENGINE_REGISTER(ScreenshotMode::Registrar("markers", Markers));

}  // namespace

}  // namespace TQ::UI

// Screenshot mode "badges": plan mode's power badges over Europe at the regions band. Every
// region is explored, most hold troops of a power that varies from region to region, Germany
// is the player's, and only the chunks of regions facing the camera are active, as the
// planet's culling would leave them. It hides the country selection of a first start.
#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "screens/Planning/RegionPowerInfoView.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::UI {

namespace {

void Badges(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    SystemHandler& systems = scene.systems;
    auto* planet = systems.GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&systems);
    auto* rig = systems.GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    RegionPowerInfoView* view = nullptr;
    TQ::Gameplay::Controllers::IdleSubmodeController* idle = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(systems, view);
    SystemHandlerExtension::TryGetEntitySystemComponent(systems, idle);
    TQ::Gameplay::CameraSystem::CameraMovementComponent* movement = nullptr;
    if (!planet || !countries || !rig || !view || !idle || !rig->TryGetEntityComponent(movement) || !movement) return;
    movement->SetMaxZoom(1.0f);
    movement->SetCurrentZoom(0.4f);
    movement->SetTargetZoom(0.4f);
    if (auto germany = countries->GetCountry("DE")) countries->SetPlayerCountry(germany);
    int i = 0;
    for (const auto& region : planet->Regions) {
        region->SetExplored(true);
        const float powers[] = {40, 350, 2600, 6000, 9000, 0, 0, 0};
        RegionTroops::Replace(*region, RegionTroops::PlainStrength(powers[i++ % 8]));
    }
    TQ::Gameplay::Planet::PlanetChunkSystem* chunks = nullptr;
    Engine::Camera* camera = rig->Camera();
    if (planet->TryGetEntityComponent(chunks) && chunks && camera) {
        const glm::vec3 centre = planet->gameObject()->transform().Position();
        const glm::vec3 eye = camera->transform().Position();
        for (auto* border : planet->CountryBorders) {
            auto region = countries->GetRegionByKey(border->Key());
            if (!region) continue;
            const glm::vec3 world = planet->gameObject()->transform().TransformPoint(region->MiddlePosition());
            chunks->BorderActiveChanged(border->Key(), glm::dot(glm::normalize(world - centre), glm::normalize(eye - centre)) > 0.2f);
        }
    }
    view->GameStateChanged("Idle");
    idle->SetPlanMode();
}

ENGINE_REGISTER(ScreenshotMode::Registrar("badges", Badges));

}  // namespace

}  // namespace TQ::UI

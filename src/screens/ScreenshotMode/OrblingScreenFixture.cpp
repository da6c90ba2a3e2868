// Screenshot mode "orblings": the planet at the regions band over Europe with every region
// explored, so each visible region shows its flag and each country its capital orbling. It
// hides the country selection of a first start.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::UI {

namespace {

void Orblings(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    if (auto* planet = scene.systems.GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>())
        for (const auto& region : planet->Regions) region->SetExplored(true);
    auto* camera = scene.systems.GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    TQ::Gameplay::CameraSystem::CameraMovementComponent* movement = nullptr;
    if (!camera || !camera->TryGetEntityComponent(movement) || !movement) return;
    movement->SetMaxZoom(1.0f);
    movement->SetCurrentZoom(0.4f);
    movement->SetTargetZoom(0.4f);
}

ENGINE_REGISTER(ScreenshotMode::Registrar("orblings", Orblings));

}  // namespace

}  // namespace TQ::UI

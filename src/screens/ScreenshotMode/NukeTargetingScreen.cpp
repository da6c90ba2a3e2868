// Screenshot mode of the strike's targeting: "nuke_targeting" enters the target selection
// with the camera turned to France (any country on a planet without it), so the crosshair
// picks a French region, the camera zooms in and the owner's name stands bent over the
// pick. It hides the country selection of a first start.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::UI {

namespace {

void NukeTargeting(ScreenshotMode::Scene& scene) {
    if (auto* choice = dynamic_cast<Engine::Component*>(scene.container.GetElementByType<TQ::Gameplay::Services::ISelectCountryPanel>()))
        choice->gameObject()->SetActive(false);
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&scene.systems);
    auto* nuke = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::NukeController>(scene.systems);
    auto* rig = scene.systems.GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    TQ::Gameplay::CameraSystem::CameraAnimationComponent* animation = nullptr;
    if (!countries || !nuke || !rig || !rig->TryGetEntityComponent(animation) || !animation) return;
    std::shared_ptr<IRegion> target;
    for (const auto& c : countries->Countries())
        if (!c->Regions().empty() && (!target || c->Key() == "FR")) target = c->Regions().front();
    if (!target) return;
    // The selection starts once the camera looks at the target, so its first pick lands there.
    animation->ShowPoint(target->MiddlePosition(), -1.0f, [nuke] { nuke->SetNukeSelection(true); });
}

ENGINE_REGISTER(ScreenshotMode::Registrar("nuke_targeting", NukeTargeting));

}  // namespace

}  // namespace TQ::UI

/*
 * Sends the camera to a region when the country handler reports its selection. The camera is
 * looked up at each selection and not in Init, so a camera system or animation component that
 * appears later is still found.
 */
#include "presentation/Planet/SelectedRegionView.h"

#include "engine/core/TypeReflection.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void SelectedRegionView::Init(PlanetSystem& planet) {
    // The selection handler reads the systems through this raw pointer, so the planet must outlive
    // the subscription.
    _planet = &planet;
    CountryHandler* handler = nullptr;
    if (!planet.TryGetEntityComponent(handler) || !handler) return;
    handler->OnRegionSelected += [this](const auto&, const auto& region, float) {
        // An event without a region leaves the camera where it is.
        if (!region || !_planet) return;
        SystemHandler* systems = _planet->Systems();
        auto* camera = systems ? systems->GetSystemOfType<CameraSystem::CameraController>() : nullptr;
        CameraSystem::CameraAnimationComponent* animation = nullptr;
        if (camera && camera->TryGetEntityComponent(animation) && animation) animation->ShowPoint(region->MiddlePosition(), _zoom);
    };
}

void SelectedRegionView::Reflect(Engine::TypeBuilder<SelectedRegionView>& t) {
    t.Field("_zoom", &SelectedRegionView::_zoom);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::SelectedRegionView, "TQ.Gameplay.Planet.SelectedRegionView", TQ::Gameplay::Planet::IPlanetComponentInit);

#include "presentation/Planet/SelectedRegionView.h"

#include "engine/render/MeshOutline.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Presentation/CountryBorderGroup.h"

namespace TQ::Gameplay::Planet {

void SelectedRegionView::Init(PlanetSystem& planet) {
    _planet = &planet;
    CountryHandler* handler = nullptr;
    if (!planet.TryGetEntityComponent(handler) || !handler) return;
    handler->OnRegionSelected += [this](const auto& country, const auto& region, float) {
        if (!region) return;
        glm::vec4 color = country ? country->Color() : glm::vec4(1.0f);
        Outline(Border(region->Key()), glm::vec4(glm::vec3(color) * 0.5f + 0.5f, 0.5f), true);
        SystemHandler* systems = _planet->Systems();
        auto* camera = systems ? systems->GetSystemOfType<CameraSystem::CameraController>() : nullptr;
        CameraSystem::CameraAnimationComponent* animation = nullptr;
        if (camera && camera->TryGetEntityComponent(animation) && animation) animation->ShowPoint(region->MiddlePosition(), _zoom);
    };
    handler->OnRegionDeselected += [this](const auto&, const auto& region) {
        if (region) Outline(Border(region->Key()), glm::vec4(0.0f), false);
    };
}

CountryBorderGroup* SelectedRegionView::Border(const std::string& regionKey) const {
    for (auto* b : _planet->CountryBorders)
        if (b && b->REGION_KEY == regionKey) return b;
    return nullptr;
}

void SelectedRegionView::Outline(CountryBorderGroup* border, const glm::vec4& color, bool on) {
    if (!border) return;
    auto* outline = border->GetComponent<Engine::MeshOutline>();
    if (!on) {
        if (outline) outline->SetEnabled(false);
        return;
    }
    if (!outline) outline = border->gameObject()->AddComponent<Engine::MeshOutline>();
    outline->SetColor(color);
    outline->SetWidth(_outlineWidth);
    outline->SetVisibleOnly(true);
    outline->SetEnabled(true);
}

void SelectedRegionView::Reflect(Engine::TypeBuilder<SelectedRegionView>& t) {
    t.Field("_zoom", &SelectedRegionView::_zoom).Field("_outlineWidth", &SelectedRegionView::_outlineWidth);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::SelectedRegionView, "TQ.Gameplay.Planet.SelectedRegionView", TQ::Gameplay::Planet::IPlanetComponentInit);

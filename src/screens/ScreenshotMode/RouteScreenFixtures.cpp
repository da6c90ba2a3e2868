// Screenshot mode of the attack routes and the strike, with Germany as the player's country
// over Europe: "routes_flying" (two routes from German factory regions aimed at the nearest
// French region and released: effects carrying the German flag fly to the target; shoot after
// half a second or more), "strike" (targeting on, a French region picked: the crosshair with
// its label over it) and "strike_blast" (that strike launched: shoot with `--frames 260` or so,
// the blast shows from two seconds on). Each hides the country selection of a first start.
#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "presentation/Planet/FunnelWorldVisual.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::UI {

namespace {

using TQ::Gameplay::CameraSystem::CameraAnimationComponent;
using TQ::Gameplay::CameraSystem::CameraController;
using TQ::Gameplay::Controllers::FunnelHandler;
using TQ::Gameplay::Controllers::NukeController;
using TQ::Gameplay::Planet::CountryHandler;
using TQ::Gameplay::Planet::FunnelWorldVisual;
using TQ::Gameplay::Planet::PlanetSystem;

struct Europe {
    CountryHandler* countries = nullptr;
    CameraController* rig = nullptr;
    std::shared_ptr<ICountry> germany, france;
};

// Germany the player's, the camera over Europe (0.4: the regions band).
bool Prepare(ScreenshotMode::Scene& scene, Europe& europe, float zoom = 0.4f) {
    if (auto* choice = dynamic_cast<Engine::Component*>(scene.container.GetElementByType<TQ::Gameplay::Services::ISelectCountryPanel>()))
        choice->gameObject()->SetActive(false);
    europe.countries = CountryHandler::From(&scene.systems);
    europe.rig = scene.systems.GetSystemOfType<CameraController>();
    TQ::Gameplay::CameraSystem::CameraMovementComponent* movement = nullptr;
    if (!europe.countries || !europe.rig || !europe.rig->TryGetEntityComponent(movement) || !movement) return false;
    europe.germany = europe.countries->GetCountry("DE");
    europe.france = europe.countries->GetCountry("FR");
    if (!europe.germany || !europe.france || europe.germany->Regions().size() < 2 || europe.france->Regions().empty()) return false;
    europe.countries->SetPlayerCountry(europe.germany);
    movement->SetMaxZoom(1.0f);
    movement->SetCurrentZoom(zoom);
    movement->SetTargetZoom(zoom);
    return true;
}

// The French region nearest to Germany's regions, and the two German regions nearest to it.
std::pair<std::shared_ptr<IRegion>, std::vector<std::shared_ptr<IRegion>>> Front(const Europe& europe) {
    std::shared_ptr<IRegion> target;
    float best = 1e9f;
    for (const auto& own : europe.germany->Regions())
        for (const auto& other : europe.france->Regions())
            if (float d = glm::distance(own->MiddlePosition(), other->MiddlePosition()); d < best) best = d, target = other;
    std::vector<std::shared_ptr<IRegion>> starts(europe.germany->Regions().begin(), europe.germany->Regions().end());
    std::sort(starts.begin(), starts.end(), [&](const auto& a, const auto& b) {
        return glm::distance(a->MiddlePosition(), target->MiddlePosition()) < glm::distance(b->MiddlePosition(), target->MiddlePosition());
    });
    // The nearest one and one a little apart from it, so the two routes show apart.
    std::vector<std::shared_ptr<IRegion>> picked{starts.front()};
    const float radius = glm::length(target->MiddlePosition());
    for (const auto& s : starts)
        if (picked.size() < 2 && glm::distance(s->MiddlePosition(), picked.front()->MiddlePosition()) > 0.04f * radius) picked.push_back(s);
    return {target, picked};
}

// Two routes from factory regions (an airfield and barracks), open or aimed at the target.
FunnelWorldVisual* Routes(ScreenshotMode::Scene& scene, Europe& europe, bool aimed, std::shared_ptr<IRegion>& target) {
    FunnelHandler* funnels = nullptr;
    auto* planet = scene.systems.GetSystemOfType<PlanetSystem>();
    FunnelWorldVisual* visual = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, funnels) || !funnels || !planet ||
        !planet->TryGetEntityComponent(visual) || !visual)
        return nullptr;
    auto [front, starts] = Front(europe);
    if (!front || starts.size() < 2) return nullptr;
    target = front;
    target->SetExplored(true);
    const char* factories[] = {"AIRFIELD", "BARRACKS"};
    for (size_t i = 0; i < 2; ++i) {
        starts[i]->AddBuildingType(factories[i]);
        starts[i]->Buildings().back()->SetLevel(1);
        RegionTypes::SetFactory(*starts[i]);
        RegionTroops::Replace(*starts[i], RegionTroops::PlainStrength(300));
        funnels->AddFunell(starts[i], aimed ? target : nullptr);
    }
    return visual;
}

void RoutesFlying(ScreenshotMode::Scene& scene) {
    Europe europe;
    std::shared_ptr<IRegion> target;
    if (!Prepare(scene, europe, 0.2f)) return;
    auto* visual = Routes(scene, europe, true, target);
    if (!visual) return;
    visual->DragStopped();
    // Framed on the target: the effects land there.
    CameraAnimationComponent* animation = nullptr;
    if (europe.rig->TryGetEntityComponent(animation) && animation) animation->ShowPoint(target->MiddlePosition(), 0.2f);
}

NukeController* Targeting(ScreenshotMode::Scene& scene, Europe& europe, std::shared_ptr<IRegion>& target) {
    NukeController* nuke = nullptr;
    if (!Prepare(scene, europe) || !SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, nuke) || !nuke) return nullptr;
    target = Front(europe).first;
    if (!target) return nullptr;
    target->SetExplored(true);
    nuke->SetNukeSelection(true);
    // Whatever lay under the crosshair at once, the French region is the pick.
    europe.countries->SelectCountryAndRegion(europe.france->Key(), target->Key());
    return nuke;
}

void Strike(ScreenshotMode::Scene& scene) {
    Europe europe;
    std::shared_ptr<IRegion> target;
    Targeting(scene, europe, target);
}

void StrikeBlast(ScreenshotMode::Scene& scene) {
    Europe europe;
    std::shared_ptr<IRegion> target;
    if (auto* nuke = Targeting(scene, europe, target); nuke && nuke->CurrentRegion() == target) nuke->Nuke();
}

ENGINE_REGISTER(ScreenshotMode::Registrar("routes_flying", RoutesFlying));
ENGINE_REGISTER(ScreenshotMode::Registrar("strike", Strike));
ENGINE_REGISTER(ScreenshotMode::Registrar("strike_blast", StrikeBlast));

}  // namespace

}  // namespace TQ::UI

// Screenshot mode "battle_popups": two running battles of Germany (the player's) against the
// French regions nearest to two German ones, each with its pop-up over the target, at the
// regions band over Europe. It hides the country selection of a first start.
#include <glm/geometric.hpp>

#include "engine/core/Registration.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::UI {

namespace {

void BattlePopUps(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    SystemHandler& systems = scene.systems;
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&systems);
    auto* rig = systems.GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    TQ::Gameplay::Controllers::FunnelHandler* funnels = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(systems, funnels);
    TQ::Gameplay::CameraSystem::CameraMovementComponent* movement = nullptr;
    if (!countries || !rig || !funnels || !rig->TryGetEntityComponent(movement) || !movement) return;
    auto germany = countries->GetCountry("DE");
    auto france = countries->GetCountry("FR");
    if (!germany || !france || germany->Regions().size() < 2) return;
    countries->SetPlayerCountry(germany);
    movement->SetMaxZoom(1.0f);
    movement->SetCurrentZoom(0.4f);
    movement->SetTargetZoom(0.4f);
    // The German regions nearest to France, each against its nearest French region; the
    // second target lies apart from the first so the two pop-ups do not cover each other.
    std::vector<std::pair<std::shared_ptr<IRegion>, std::shared_ptr<IRegion>>> pairs;
    for (int n = 0; n < 2; ++n) {
        float best = 1e9f;
        std::pair<std::shared_ptr<IRegion>, std::shared_ptr<IRegion>> pick;
        for (const auto& own : germany->Regions())
            for (const auto& other : france->Regions()) {
                bool used = false;
                const float radius = glm::length(other->MiddlePosition());
                for (const auto& p : pairs)
                    used = used || p.first == own || p.second == other ||
                           glm::distance(p.second->MiddlePosition(), other->MiddlePosition()) < 0.06f * radius;
                const float d = glm::distance(own->MiddlePosition(), other->MiddlePosition());
                if (!used && d < best) best = d, pick = {own, other};
            }
        if (pick.first) pairs.push_back(pick);
    }
    for (const auto& [own, other] : pairs) {
        RegionTroops::Replace(*own, RegionTroops::PlainStrength(own == pairs.front().first ? 800.0f : 300.0f));
        other->SetExplored(true);
        RegionTroops::Replace(*other, RegionTroops::PlainStrength(5000));
        funnels->AddFunell(own, other);
    }
}

ENGINE_REGISTER(ScreenshotMode::Registrar("battle_popups", BattlePopUps));

}  // namespace

}  // namespace TQ::UI

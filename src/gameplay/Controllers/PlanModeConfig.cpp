/*
 * Sets up the camera and the region selection when the game enters the configured state.
 * Initialize subscribes GameStateChanged; on a matching name it deselects, may zoom, locks the
 * zoom, may switch to an orthographic view and adds two selection filters with their own
 * materials. The services are looked up anew at each entry, and a missing one skips its own step.
 */
#include "gameplay/Controllers/PlanModeConfig.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/SelectionFilter.h"

namespace TQ::Gameplay::Controllers {

using namespace TQ::Gameplay::Services;
using namespace TQ::Gameplay::Planet;

void PlanModeConfig::Initialize(EntitySystem& system) {
    _systemHandler = system.Systems();
    TQ::GameStates::GameStateHandler::Subscribe(_systemHandler, [this](const std::string& s) { GameStateChanged(s); });
}

void PlanModeConfig::GameStateChanged(const std::string& state) {
    if (state != _state) return;
    auto* handler = CountryHandler::From(_systemHandler);
    // Done before the filters are added, so a region picked under the earlier rules is not carried
    // into this state.
    if (handler) handler->Deselect();
    if (_hasZoom)
        if (auto* animation = FindNeighbour<ICameraAnimationComponent>(_systemHandler)) animation->Zoom(_zoom, nullptr, 12.0f);
    // The lock follows the Zoom call and does not depend on _hasZoom: without a configured zoom
    // the camera is held at its present distance.
    if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systemHandler)) movement->SetZoomLock(true);
    if (_changeToOrtho)
        if (auto* view = FindNeighbour<ICameraViewComponent>(_systemHandler)) view->SetOrthographic(true);
    // With no country handler or no player country the key is empty, and both filters are still
    // added.
    std::string player = handler && handler->PlayerCountry() ? handler->PlayerCountry()->Key() : std::string();
    if (auto* filters = SelectionFilter::Of(_systemHandler)) {
        filters->AddFilter(std::make_shared<EnemyRegionFilter>(player, _enemySelectionMaterial));
        filters->AddFilter(std::make_shared<FactoryRegionFilter>(true, _factorySelectionMaterial));
    }
}

void PlanModeConfig::Reflect(Engine::TypeBuilder<PlanModeConfig>& t) {
    t.Field("_state", &PlanModeConfig::_state)
        .Field("_changeToOrtho", &PlanModeConfig::_changeToOrtho)
        .Field("_hasZoom", &PlanModeConfig::_hasZoom)
        .Field("_zoom", &PlanModeConfig::_zoom)
        .Custom([](PlanModeConfig& c, const Engine::Json& fields) {
            // Materials are built from their JSON by FromData, so they need this custom step; an
            // absent key leaves the member unchanged.
            if (auto m = fields.find("_enemySelectionMaterial"); m != fields.end())
                c._enemySelectionMaterial = Engine::Material::FromData(*m);
            if (auto m = fields.find("_factorySelectionMaterial"); m != fields.end())
                c._factorySelectionMaterial = Engine::Material::FromData(*m);
        });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlanModeConfig, "TQ.Gameplay.Controllers.PlanModeConfig", IEntityComponentInit);

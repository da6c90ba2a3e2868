/*
 * Puts selection, camera and region filters back in order when the game enters the authored state.
 * GameStateChanged works with two values its previous call stored, the state being left and the
 * camera's projection at that time, and then stores both anew. It therefore has to see changes to
 * other states as well.
 */
#include "gameplay/Controllers/IdleModeConfig.h"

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

void IdleModeConfig::Initialize(EntitySystem& system) {
    _systemHandler = system.Systems();
    TQ::GameStates::GameStateHandler::Subscribe(_systemHandler, [this](const std::string& s) { GameStateChanged(s); });
}

void IdleModeConfig::GameStateChanged(const std::string& state) {
    auto* view = FindNeighbour<ICameraViewComponent>(_systemHandler);
    if (state == _state) {
        // A menu closing over idle play (the region type choice re-selecting its region, say)
        // leaves the selection as it is; coming back from another mode drops it.
        const bool fromMenu = _previousState.size() >= 4 && _previousState.compare(_previousState.size() - 4, 4, "Menu") == 0;
        // A state named "RegionMenu" would keep the selection, while "Battle", or the empty name
        // before the first change, drops it. The length test above has to come first, since size()
        // - 4 would wrap around on a shorter name.
        if (!fromMenu)
            if (auto* handler = CountryHandler::From(_systemHandler)) handler->Deselect();
        if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systemHandler)) movement->SetZoomLock(false);
        // The value dates from when the state being left was entered, so a projection switched
        // during that state is undone here.
        if (view) view->SetOrthographic(_lastCameraMode);
        if (auto* filters = SelectionFilter::Of(_systemHandler)) {
            filters->RemoveFilter<EnemyRegionFilter>();
            filters->RemoveFilter<FactoryRegionFilter>();
        }
    }
    // Read after the block above, so on entering the authored state it records the projection just
    // restored.
    _lastCameraMode = view && view->IsOrtho();
    _previousState = state;
}

void IdleModeConfig::Reflect(Engine::TypeBuilder<IdleModeConfig>& t) { t.Field("_state", &IdleModeConfig::_state); }

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::IdleModeConfig, "TQ.Gameplay.Controllers.IdleModeConfig", IEntityComponentInit);

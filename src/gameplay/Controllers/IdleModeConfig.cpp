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
        if (auto* handler = CountryHandler::From(_systemHandler)) handler->Deselect();
        if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systemHandler)) movement->SetZoomLock(false);
        if (view) view->SetOrthographic(_lastCameraMode);
        SelectionFilter::RemoveFilter<EnemyRegionFilter>();
        SelectionFilter::RemoveFilter<FactoryRegionFilter>();
    }
    _lastCameraMode = view && view->IsOrtho();
}

void IdleModeConfig::Reflect(Engine::TypeBuilder<IdleModeConfig>& t) { t.Field("_state", &IdleModeConfig::_state); }

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::IdleModeConfig, "TQ.Gameplay.Controllers.IdleModeConfig", IEntityComponentInit);

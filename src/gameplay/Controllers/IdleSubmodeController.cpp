#include "gameplay/Controllers/IdleSubmodeController.h"

#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/SelectionFilter.h"

namespace TQ::Gameplay::Controllers {

using namespace TQ::Gameplay::Services;
using namespace TQ::Gameplay::Planet;

void IdleSubmodeController::Initialize(EntitySystem& system) {
    _systemHandler = system.Systems();
    _countryHandler = CountryHandler::From(_systemHandler);
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](auto, auto region, float) { _lastRegion = region; };
        _countryHandler->OnRegionTerritoryChanged += [this](auto, auto) { SetIdleModeWithOtrho(); };
    }
    SetIdleMode();
}

void IdleSubmodeController::SetPlanMode() {
    if (_idleSubstate == IdleSubstate::PLAN) return;
    _idleSubstate = IdleSubstate::PLAN;
    auto* view = FindNeighbour<ICameraViewComponent>(_systemHandler);
    _lastCameraOrtho = view && view->IsOrtho();
    if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systemHandler)) movement->SetMaxZoom(_planModeZoom);
    if (auto* animation = FindNeighbour<ICameraAnimationComponent>(_systemHandler)) animation->Zoom(_planModeZoom, nullptr, 12.0f);
    if (view) view->SetOrthographic(true);
    if (_countryHandler) {
        _countryHandler->Deselect();
        std::string player = _countryHandler->PlayerCountry() ? _countryHandler->PlayerCountry()->Key() : std::string();
        SelectionFilter::AddFilter(std::make_shared<EnemyRegionFilter>(player, _enemySelectionMaterial));
    }
    SelectionFilter::AddFilter(std::make_shared<FactoryRegionFilter>(true, _factorySelectionMaterial));
    SelectionFilter::AddFilter(std::make_shared<UnexploredRegionFilter>());
}

void IdleSubmodeController::SetIdleMode() {
    if (_idleSubstate == IdleSubstate::IDLE) return;
    OnIdleMode.Invoke();
    _idleSubstate = IdleSubstate::IDLE;
    if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systemHandler)) movement->SetMaxZoom(1.0f);
    SelectionFilter::RemoveFilter<EnemyRegionFilter>();
    SelectionFilter::RemoveFilter<FactoryRegionFilter>();
    SelectionFilter::RemoveFilter<UnexploredRegionFilter>();
}

void IdleSubmodeController::SetIdleModeWithOtrho() {
    SetIdleMode();
    if (auto* view = FindNeighbour<ICameraViewComponent>(_systemHandler)) view->SetOrthographic(_lastCameraOrtho);
}

void IdleSubmodeController::SetPlanModeAndShowPoint() {
    SetPlanMode();
    if (!_lastRegion) return;
    if (auto* animation = FindNeighbour<ICameraAnimationComponent>(_systemHandler))
        animation->ShowPointWithOffset(_lastRegion->MiddlePosition(), _planModeZoom, _selectionOffset);
}

void IdleSubmodeController::SwitchMode() {
    if (_idleSubstate == IdleSubstate::PLAN) SetIdleModeWithOtrho();
    else SetPlanMode();
}

void IdleSubmodeController::Reflect(Engine::TypeBuilder<IdleSubmodeController>& t) {
    t.Field("_planModeZoom", &IdleSubmodeController::_planModeZoom).Custom([](IdleSubmodeController& c, const Engine::Json& fields) {
        auto it = fields.find("_selectionOffset");
        if (it != fields.end() && it->is_object()) c._selectionOffset = glm::vec2(it->value("x", 0.0f), it->value("y", 0.0f));
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::IdleSubmodeController, "TQ.Gameplay.Controllers.IdleSubmodeController", IEntityComponentInit);

/*
 * Moves main play between its idle and plan sub-modes and keeps camera, selection filters and
 * panels in step. Initialize wires the panels' buttons and the country handler's events to the
 * mode methods. SetPlanMode and SetIdleMode do the work and return at once when their mode is
 * already on; the remaining methods combine them. _lastCameraOrtho carries the projection from
 * entering plan mode to leaving it, and _lastRegion tells the camera where to look.
 */
#include "gameplay/Controllers/IdleSubmodeController.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "gameplay/Services/ScreensServices.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/SelectionFilter.h"

namespace TQ::Gameplay::Controllers {

using namespace TQ::Gameplay::Services;
using namespace TQ::Gameplay::Planet;

void IdleSubmodeController::Initialize(EntitySystem& system) {
    _systemHandler = system.Systems();
    _countryHandler = CountryHandler::From(_systemHandler);
    if (auto* ui = _systemHandler ? _systemHandler->GetSystemOfType<TQ::UI::UIService>() : nullptr) {
        _gameModePanel = ui->GetElementByType<IGameModePanel>();
        _planModePanel = ui->GetElementByType<IPlanModePanel>();
        // The nuke button calls SetIdleMode alone, so the projection is left as it is instead of
        // going back to the one before plan mode.
        if (auto* main = ui->GetElementByType<IMainPanel>())
            if (auto* nuke = main->NukeButton()) nuke->onClick += [this] { SetIdleMode(); };
        if (auto* attack = ui->GetElementByType<IAttackPanel>()) attack->RegisterAttackCallback([this] { SetPlanModeAndShowPoint(); });
        if (auto* factory = ui->GetElementByType<IFactoryUpgradePanel>())
            factory->RegisterSendArmyButton([this] { SetPlanModeAndShowPoint(); });
    }
    // Both callbacks toggle, so either one leaves plan mode when it is on and enters it when it is
    // not.
    if (_gameModePanel) _gameModePanel->RegisterCallbacks([this] { SwitchMode(); }, [this] { SwitchMode(); });
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](auto, auto region, float) { _lastRegion = region; };
        // A region changing hands ends plan mode, whichever country gained it.
        _countryHandler->OnRegionTerritoryChanged += [this](auto, auto) { SetIdleModeWithOtrho(); };
    }
    SetIdleMode();
}

void IdleSubmodeController::SetPlanMode() {
    // Also protects _lastCameraOrtho: a second entry would record plan mode's own orthographic
    // view and lose the one to return to.
    if (_idleSubstate == IdleSubstate::PLAN) return;
    _idleSubstate = IdleSubstate::PLAN;
    auto* view = FindNeighbour<ICameraViewComponent>(_systemHandler);
    // Has to be read before SetOrthographic(true) below. Without a view component it counts as not
    // orthographic.
    _lastCameraOrtho = view && view->IsOrtho();
    // The limit and the animated zoom share one value, so the animation ends at the new limit.
    if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systemHandler)) movement->SetMaxZoom(_planModeZoom);
    if (auto* animation = FindNeighbour<ICameraAnimationComponent>(_systemHandler)) animation->Zoom(_planModeZoom, nullptr, 12.0f);
    if (view) view->SetOrthographic(true);
    auto* filters = SelectionFilter::Of(_systemHandler);
    // The enemy filter needs the player's country key, so it is added only with a country handler;
    // the two filters further down do without.
    if (_countryHandler) {
        _countryHandler->Deselect();
        std::string player = _countryHandler->PlayerCountry() ? _countryHandler->PlayerCountry()->Key() : std::string();
        if (filters) filters->AddFilter(std::make_shared<EnemyRegionFilter>(player, _enemySelectionMaterial));
    }
    if (filters) {
        filters->AddFilter(std::make_shared<FactoryRegionFilter>(true, _factorySelectionMaterial));
        filters->AddFilter(std::make_shared<UnexploredRegionFilter>());
    }
    if (_planModePanel) _planModePanel->SetShown(true);
    if (_gameModePanel) _gameModePanel->SetPlanMode();
}

void IdleSubmodeController::SetIdleMode() {
    if (_idleSubstate == IdleSubstate::IDLE) return;
    // Listeners run before anything is switched, so CurrentState() still answers PLAN to them.
    OnIdleMode.Invoke();
    _idleSubstate = IdleSubstate::IDLE;
    // Replaces the plan mode limit, 0.28 by default. Just the limit changes; no zoom animation is
    // started on the way back.
    if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systemHandler)) movement->SetMaxZoom(1.0f);
    if (auto* filters = SelectionFilter::Of(_systemHandler)) {
        // Filters are removed by type, so the objects created in SetPlanMode need not be
        // remembered. The three types here must match those added there.
        filters->RemoveFilter<EnemyRegionFilter>();
        filters->RemoveFilter<FactoryRegionFilter>();
        filters->RemoveFilter<UnexploredRegionFilter>();
    }
    if (_planModePanel) _planModePanel->SetShown(false);
    if (_gameModePanel) _gameModePanel->SetIdleMode();
}

void IdleSubmodeController::SetIdleModeWithOtrho() {
    SetIdleMode();
    // Done here because SetIdleMode does not touch the projection.
    if (auto* view = FindNeighbour<ICameraViewComponent>(_systemHandler)) view->SetOrthographic(_lastCameraOrtho);
}

void IdleSubmodeController::SetPlanModeAndShowPoint() {
    SetPlanMode();
    // With no region recorded yet, plan mode is still entered, and just the move to a point is
    // left out. When plan mode was already on, that move is all that happens.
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
        // An axis left out becomes 0: an object with just x at 0.1 gives (0.1, 0). Without the
        // object the current offset stays.
        if (it != fields.end() && it->is_object()) c._selectionOffset = glm::vec2(it->value("x", 0.0f), it->value("y", 0.0f));
        if (auto m = fields.find("_enemySelectionMaterial"); m != fields.end()) c._enemySelectionMaterial = Engine::Material::FromData(*m);
        if (auto m = fields.find("_factorySelectionMaterial"); m != fields.end())
            c._factorySelectionMaterial = Engine::Material::FromData(*m);
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::IdleSubmodeController, "TQ.Gameplay.Controllers.IdleSubmodeController", IEntityComponentInit);

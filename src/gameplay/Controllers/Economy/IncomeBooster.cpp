/*
 * Links the boost cycle of the base class to the player's income and to the economy panel's
 * button. Connect finds the panel and the income handler, and the other overrides work on those
 * two pointers, doing nothing when the one they need is missing.
 */
#include "gameplay/Controllers/Economy/IncomeBooster.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/FindPanel.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"

namespace TQ::Gameplay::Controllers {

void IncomeBooster::Connect(EntitySystem&, SystemHandler* systems) {
    _economyUpgradePanel = Services::FindPanel<Services::IEconomyUpgradePanel>(systems);
    if (_economyUpgradePanel) _economyUpgradePanel->RegisterIncomeBoostCallback([this] { BoostIncome(); });
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _incomeHandler);
}

void IncomeBooster::ApplyFactor(float factor) {
    if (!_incomeHandler) return;
    const PlayerCountryHandler* player = PlayerCountries();
    // SetIncomeMultiplier recomputes at once from the country passed here, so with null the income
    // becomes 0 until the next update.
    _incomeHandler->SetIncomeMultiplier(factor, player ? player->PlayerCountry() : nullptr);
}

void IncomeBooster::RefreshButton(const std::string& time, bool interactable) {
    if (_economyUpgradePanel) _economyUpgradePanel->UpdateIncomeBoostButton(time, interactable);
}

Engine::Component* IncomeBooster::PanelComponent() const { return dynamic_cast<Engine::Component*>(_economyUpgradePanel); }

void IncomeBooster::Reflect(Engine::TypeBuilder<IncomeBooster>& t) {
    // _coolDownTime is inherited, so its member pointer has a base class type; the cast turns it
    // into one of IncomeBooster.
    t.Field("_incomeMultiplier", &IncomeBooster::_incomeMultiplier)
        .Field("_coolDownTime", static_cast<float IncomeBooster::*>(&IncomeBooster::_coolDownTime));
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::IncomeBooster, "TQ.Gameplay.Controllers.IncomeBooster", IEntityComponentInit, IEntityComponentUpdate);

/*
 * Works out the income of the selected region and sends it as text to the economy upgrade panel.
 * Initialize gathers the building data, the panel and the handlers, and subscribes to the country
 * handler's region events. Selecting a region, or a status change of the selected one, runs
 * Recompute; deselecting clears the selection, so later changes are ignored.
 */
#include "screens/Upgrades/RegionIncomeView.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/BalancePoint.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

namespace TQ::UI {

using TQ::Gameplay::Base::BalanceMaster;
using TQ::Gameplay::Base::BigNumber;

void RegionIncomeView::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    const UnitLoader* units = TQ::Gameplay::Planet::PlanetSystem::UnitsIn(systems);
    // Without a unit loader the dictionary is empty, so no building is found and the sum stays at
    // its starting value.
    _buildings = units ? units->BuildingsDictionary() : decltype(_buildings)();
    if (auto* ui = systems ? systems->GetSystemOfType<UIService>() : nullptr)
        _economyUpgradePanel = ui->GetElementByType<TQ::Gameplay::Services::IEconomyUpgradePanel>();
    if (auto* handler = TQ::Gameplay::Planet::CountryHandler::From(systems)) {
        handler->OnRegionStatusChanged += [this](const CountryPtr& c, const RegionPtr& r) { Recompute(c, r); };
        handler->OnRegionSelected += [this](const CountryPtr& c, const RegionPtr& r, float) {
            // Must be set before Recompute, which returns early for a region that isn't the
            // selected one.
            _selectedRegion = r;
            Recompute(c, r);
        };
        handler->OnRegionDeselected += [this](const CountryPtr&, const RegionPtr&) { _selectedRegion = nullptr; };
    }
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _incomeHandler);
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
}

void RegionIncomeView::Recompute(const CountryPtr& country, const RegionPtr& region) {
    if (!region || region != _selectedRegion) return;
    // Without an income handler the multiplier is neutral.
    const float multiplier = _incomeHandler ? _incomeHandler->IncomeMultiplier() : 1.0f;
    const float point = BalanceMaster::GetValue("incomemult", TQ::Gameplay::Controllers::BalancePoint(country.get(), _playerCountryHandler));
    BigNumber sum;
    for (const auto& building : region->Buildings()) {
        auto it = _buildings.find(building->Key());
        // A building whose key has no data adds nothing.
        if (it == _buildings.end() || !it->second) continue;
        // An income of 10 with multiplier 2 and point 1.5 adds 30. Products become BigNumber
        // before they are added, so the running total is not kept in a float.
        sum = sum + BigNumber(it->second->GetIncome(building->Level()) * multiplier * point);
    }
    if (_economyUpgradePanel) _economyUpgradePanel->UpdateRegionIncome(sum.ToString() + _currencySprite + _secondsPrefix);
}

void RegionIncomeView::Reflect(Engine::TypeBuilder<RegionIncomeView>& t) {
    t.Field("_currencySprite", &RegionIncomeView::_currencySprite).Field("_secondsPrefix", &RegionIncomeView::_secondsPrefix);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::RegionIncomeView, "TQ.UI.RegionIncomeView", IEntityComponentInit);

/*
 * Links region events from the planet to the attack panel. Initialize finds the handlers and
 * subscribes; RegionSelected stores the region and fills in icons and flag once, and Update then
 * pushes the changing power for as long as a region is stored. The stored region is the state
 * these methods share, and RegionDeselected ends the updates by clearing it. Inspection runs on
 * its own path and does not touch the selection.
 */
#include "screens/Attack/EnemyRegionView.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "screens/Attack/AttackPanel.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"

namespace TQ::UI {

using TQ::Gameplay::Controllers::PlayerCountryHandler;
using TQ::Gameplay::Planet::CountryHandler;
using TQ::Gameplay::Planet::IRegionInspection;

void EnemyRegionView::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    if (auto* ui = systems->GetSystemOfType<UIService>()) _attackMenu = ui->GetElementByType<AttackPanel>();
    _countryhandler = CountryHandler::From(systems);
    if (_countryhandler) {
        _countryhandler->OnRegionSelected += [this](auto country, auto region, float) { RegionSelected(country, region); };
        _countryhandler->OnRegionDeselected += [this](auto, auto) { RegionDeselected(); };
    }
    auto inspections = SystemHandlerExtension::GetEntitiesOfType<IRegionInspection>(*systems);
    // Only the first inspection entity is listened to, and below only the first player handler is
    // used.
    if (!inspections.empty()) inspections.front()->OnRegionInspected() += [this](auto, auto region) { RegionInspected(region); };
    auto players = SystemHandlerExtension::GetEntitiesOfType<PlayerCountryHandler>(*systems);
    if (!players.empty()) _playerCountryHandler = players.front();
}

void EnemyRegionView::RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    const auto& player = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    if (!player || !region) return;
    const auto& own = player->Regions();
    // The player's own regions and unexplored ones return before the selection is changed, so an
    // earlier selection lasts until a deselection arrives.
    if (std::find(own.begin(), own.end(), region) != own.end() || !region->Explored()) return;
    // Stored before the panel check, so SelectedRegion reports the region even when there is no
    // panel to open.
    _selectedRegion = region;
    if (!_attackMenu || !_countryhandler) return;
    _attackMenu->SetShown(true);
    _attackMenu->UpdateEconomicsInfo(EconomicsString(*region, _countryhandler->Units()));
    // Without a country the flag is set to null, which replaces the flag of the region shown
    // before.
    _attackMenu->UpdateFlag(country ? country->LoadFlag() : nullptr);
}

void EnemyRegionView::RegionDeselected() {
    _selectedRegion = nullptr;
    if (_attackMenu) _attackMenu->SetShown(false);
}

void EnemyRegionView::Update(float, EntitySystem&) {
    if (!_selectedRegion || !_attackMenu || !_countryhandler) return;
    float power = _countryhandler->Units().GetArmyPower(*_selectedRegion);
    auto start = _countryhandler->GetStartRegionData(_selectedRegion->Key());
    // A region without start data passes 0 as the maximum, which UpdateRegionPower replaces with a
    // small value before dividing.
    _attackMenu->UpdateRegionPower(power, start ? static_cast<float>(RegionTroops::BasePower(*start)) : 0.0f);
}

// Icons follow the order of the region's buildings, and repeats are kept: two buildings with the
// same key give the same glyph twice. Null buildings and keys missing from the table add nothing,
// so the result may be empty.
std::string EnemyRegionView::EconomicsString(IRegion& region, const UnitLoader& units) {
    std::string out;
    const auto& table = units.BuildingsDictionary();
    for (const auto& building : region.Buildings()) {
        if (!building) continue;
        auto it = table.find(building->Key());
        if (it != table.end() && it->second) out += it->second->GlyphSprite();
    }
    return out;
}

// Works on the region the event hands over, which need not be the selected one. The base power is
// computed before Replace overwrites the troops.
void EnemyRegionView::RegionInspected(const std::shared_ptr<IRegion>& region) {
    if (!region) return;
    RegionTroops::Replace(*region, RegionTroops::PlainStrength(static_cast<float>(RegionTroops::BasePower(*region))));
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::EnemyRegionView, "TQ.UI.EnemyRegionView", IEntityComponentInit, IEntityComponentUpdate);

/*
 * Sells building levels in the player's selected region, for soft currency or for a rewarded ad,
 * and keeps the matching upgrade panel up to date. RegionSelected picks the panel and fills
 * _regionBuildings, whose positions are the row indices the panel hands back to Upgrade. Both ways
 * of paying end in UpgradeIn, which raises the level, sends the events and trims troops so that a
 * factory upgrade adds no army power. Tick repeats the panel refresh while a region is remembered.
 * Prices depend on the balance point, so they are computed when needed and not stored.
 */
#include "gameplay/Controllers/Economy/UpgradeHandler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/ArmyGenerationBooster.h"
#include "gameplay/Controllers/Economy/BalancePoint.h"
#include "gameplay/Controllers/Economy/IncomeBooster.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

using TQ::Gameplay::Base::BalanceMaster;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using namespace TQ::Gameplay::Services;

void UpgradeHandler::Initialize(EntitySystem& system) {
    // The largest float stands for "no price": GetMinCost and GetMinUpgradeItem start from it and
    // return it when nothing can be bought.
    _maxNumber = BigNumber(std::numeric_limits<float>::max());
    SystemHandler* systems = system.Systems();
    if (auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr) {
        _economyUpgradePanel = ui->GetElementByType<IEconomyUpgradePanel>();
        _factoryUpgradePanel = ui->GetElementByType<IFactoryUpgradePanel>();
    }
    if (_economyUpgradePanel) _economyUpgradePanel->Initialize();
    if (_factoryUpgradePanel) _factoryUpgradePanel->Initialize();
    _armyGenerationBooster = system.GetEntityComponent<ArmyGenerationBooster>(true);
    _incomeBooster = system.GetEntityComponent<IncomeBooster>(true);
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](const CountryPtr& c, const RegionPtr& r, float d) { RegionSelected(c, r, d); };
        _countryHandler->OnRegionDeselected += [this](const CountryPtr& c, const RegionPtr& r) { RegionDeselected(c, r); };
    }
    PlayerCountryHandler* player = nullptr;
    if (systems && SystemHandlerExtension::TryGetEntitySystemComponent(*systems, player) && player)
        player->OnPlayerCountrySelected() += [this](const CountryPtr& country) { _playerCountry = country; };
    _playerCountryHandler = player;
    _regionBuildings.clear();
    _units = TQ::Gameplay::Planet::PlanetSystem::UnitsIn(systems);
    _buildings = _units ? _units->BuildingsDictionary() : decltype(_buildings)();
}

// Null means the building table has no such key; callers then leave the building out or refuse the
// upgrade.
const GenerationBuildingData* UpgradeHandler::TypeOf(const IBuilding& building) const {
    auto it = _buildings.find(building.Key());
    return it == _buildings.end() ? nullptr : it->second.get();
}

UpgradeHandler::Buildings UpgradeHandler::RowsOf(IRegion& region, bool factories) const {
    Buildings rows;
    for (const auto& building : region.Buildings()) {
        const GenerationBuildingData* type = building ? TypeOf(*building) : nullptr;
        // A building the table does not know has no price and no row.
        if (!type) continue;
        bool factory = dynamic_cast<const GenerationFactoryData*>(type) != nullptr;
        if (factory == factories) rows.push_back(building);
    }
    return rows;
}

float UpgradeHandler::X() const { return BalancePoint(_playerCountry.get(), _playerCountryHandler); }

bool UpgradeHandler::IsPlayers(const RegionPtr& region) const {
    // Comparing the pointer found under the key also rejects a region that has passed to another
    // country since it was remembered.
    return region && _playerCountry && _playerCountry->GetRegion(region->Key()) == region;
}

UpgradeHandler::BigNumber UpgradeHandler::GetPrice(const IGenerationData& data, int level) const {
    // A catalogue price of 100 with a curve value of 1.5 costs 150. The level is the current one,
    // so level 0 asks for the price of the first purchase.
    return BigNumber(data.GetPrice(level)) * BalanceMaster::GetValue("costmult", X());
}

std::string UpgradeHandler::GetButtonCaption(const IUnit& unit) const {
    // Level 0 is tested first, so an unbuilt building reads "BUY" even without an entry in the
    // table. A built one that is missing there falls through to its level caption.
    if (unit.Level() == 0) return "BUY";
    auto it = _buildings.find(unit.Key());
    if (it != _buildings.end() && unit.Level() == it->second->MaxLevel()) return "MAX LVL.";
    return Engine::Format::Apply("LVL. {0}", unit.Level());
}

bool UpgradeHandler::HasMaxUpgrade(const Buildings& units) const {
    // An empty list counts as fully upgraded, while one building of unknown type makes the answer
    // false.
    return std::all_of(units.begin(), units.end(), [&](const std::shared_ptr<IBuilding>& b) {
        const GenerationBuildingData* type = TypeOf(*b);
        return type && b->Level() == type->MaxLevel();
    });
}

int UpgradeHandler::GetArmyAmount(const RegionArmyData& troops) {
    int sum = 0;
    // Each entry is cut to whole units before adding: 2.9 and 0.9 give 2, not 3.
    for (const auto& e : troops.Data) sum += int(e.Amount);
    return sum;
}

UpgradeHandler::BigNumber UpgradeHandler::GetMinCost(const IRegion& region) const {
    const bool factoryRegion = RegionTypes::IsFactory(region), economicRegion = RegionTypes::IsEconomic(region);
    if (!factoryRegion && !economicRegion) return _maxNumber;
    BigNumber min = _maxNumber;
    for (const auto& building : const_cast<IRegion&>(region).Buildings()) {
        const GenerationBuildingData* type = building ? TypeOf(*building) : nullptr;
        if (!type || building->Level() >= type->MaxLevel()) continue;
        bool factory = dynamic_cast<const GenerationFactoryData*>(type) != nullptr;
        // Only buildings that fit the region's role count: factories in a factory region, the
        // others in an economic one. A cheap factory in an economic region therefore does not
        // lower the minimum.
        if (factory ? !factoryRegion : !economicRegion) continue;
        min = MinBigNumber(min, GetPrice(*type, building->Level()));
    }
    return min;
}

UpgradeHandler::BigNumber UpgradeHandler::GetMinUpgradeItem(IUpgradeItem*& item) const {
    BigNumber min = _maxNumber;
    int index = 0;
    for (size_t i = 0; i < _regionBuildings.size(); ++i) {
        const GenerationBuildingData* type = TypeOf(*_regionBuildings[i]);
        if (!type) continue;
        BigNumber price = GetPrice(*type, _regionBuildings[i]->Level());
        // The comparison is strict, so of equal prices the first row wins. If nothing beats the
        // start value, the index stays 0 and the item of the first row is requested.
        if (price < min) {
            min = price;
            index = int(i);
        }
    }
    bool factoryOpen = _currentPanel && _currentPanel == static_cast<IRegionUpgradePanel*>(_factoryUpgradePanel);
    item = nullptr;
    if (factoryOpen) item = _factoryUpgradePanel->GetItem("", index);
    else if (_economyUpgradePanel) item = _economyUpgradePanel->GetItem("", index);
    return min;
}

void UpgradeHandler::RegionSelected(const CountryPtr& country, const RegionPtr& region, float) {
    if (!_playerCountry || country != _playerCountry || !region) return;
    const bool factory = RegionTypes::IsFactory(*region);
    // A region without a role has no upgrade rows; RegionTypeSelector handles it by offering the
    // type choice.
    if (!factory && !RegionTypes::IsEconomic(*region)) return;
    // Both panels are hidden because the previous selection may have used the other one.
    if (_economyUpgradePanel) _economyUpgradePanel->Hide();
    if (_factoryUpgradePanel) _factoryUpgradePanel->Hide();
    _regionBuildings.clear();
    if (factory) {
        _currentPanel = _factoryUpgradePanel;
        _unitIncomeMultiplier = _armyGenerationBooster->Multiplier();
    } else {
        _currentPanel = _economyUpgradePanel;
        _unitIncomeMultiplier = _incomeBooster->Multiplier();
    }
    // Rows and region must be set before the two refreshes: UpdateUI reads the rows, and
    // UpdateFactoryUI returns unless its region is the selected one.
    _regionBuildings = RowsOf(*region, factory);
    _selectedRegion = region;
    if (_currentPanel) _currentPanel->Show();
    UpdateUI();
    UpdateFactoryUI(region);
}

void UpgradeHandler::RegionDeselected(const CountryPtr& country, const RegionPtr&) {
    if (!_playerCountry || country != _playerCountry) return;
    if (_currentPanel) _currentPanel->Hide();
    // The region and its rows stay remembered. Tick goes on running, but a null panel makes both
    // refreshes return at once.
    _currentPanel = nullptr;
}

void UpgradeHandler::UpdateUI() {
    if (!_currentPanel) return;
    const float x = X();
    auto* wallet = Wallet::Instance();
    std::vector<UpgradeData> rows;
    rows.reserve(_regionBuildings.size());
    for (size_t i = 0; i < _regionBuildings.size(); ++i) {
        const IBuilding& building = *_regionBuildings[i];
        const GenerationBuildingData* type = TypeOf(building);
        if (!type) continue;
        const int level = building.Level();
        // A maxed building counts as buyable without a price lookup; Upgrade refuses it anyway.
        // Without a wallet, only maxed rows are buyable.
        bool canBuy = level >= type->MaxLevel() || (wallet && wallet->IsEnough(ResourceType::Soft, GetPrice(*type, level)));
        // The catalogue reads the income curve at its argument + 1: x - 1 gives the income's own point.
        rows.emplace_back(int(i), type->Icon(), type->DisplayName(), level, type->MaxLevel(), type->GetIncomeString(level, int(x) - 1),
                          [this](int index, bool byAD) { Upgrade(index, byAD); }, GetButtonCaption(building),
                          type->GetPriceString(level, int(x)), canBuy);
    }
    _currentPanel->SetItems(rows, _unitIncomeMultiplier);
}

void UpgradeHandler::UpdateFactoryUI(const RegionPtr& region) {
    if (!_currentPanel || !_factoryUpgradePanel || region != _selectedRegion) return;
    if (_currentPanel != static_cast<IRegionUpgradePanel*>(_factoryUpgradePanel) || !region) return;
    float maxPower = 0;
    float power = _units ? _units->GetArmyPower(*region, maxPower) : 0.0f;
    _factoryUpgradePanel->UpdatePower(power, maxPower);
    // An attack is offered only while the region has some army power.
    _factoryUpgradePanel->SetAttackAvailable(power > 0);
}

void UpgradeHandler::Tick() {
    // The regular refresh lets the rows follow changes that raise no event here, such as a growing
    // wallet or troops added by RegionArmyHandler.
    if (!_selectedRegion) return;
    UpdateUI();
    UpdateFactoryUI(_selectedRegion);
}

void UpgradeHandler::Upgrade(int index, bool byAD) {
    // The index comes from the panel and may refer to a list that has since become shorter.
    if (index < 0 || size_t(index) >= _regionBuildings.size()) return;
    std::shared_ptr<IBuilding> building = _regionBuildings[size_t(index)];
    const GenerationBuildingData* type = TypeOf(*building);
    if (!type || building->Level() >= type->MaxLevel()) return;
    if (!byAD) {
        auto* wallet = Wallet::Instance();
        // The level goes up only after Spend has succeeded; with too little money or no wallet
        // nothing changes.
        if (wallet && wallet->Spend(ResourceType::Soft, GetPrice(*type, building->Level()))) UpgradeUnit(_regionBuildings, *type, index);
        return;
    }
    // Without a listener nobody could show the ad, so no request is made.
    if (_onRewardADRequest.Empty()) return;
    // The reward may come after another region was selected: it upgrades what was asked for.
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>("unit_upgrade");
    RegionPtr region = _selectedRegion;
    request->OnReward += [this, region, building] { AdUpgrade(region, building); };
    _onRewardADRequest.Invoke(request);
}

void UpgradeHandler::AdUpgrade(const RegionPtr& region, const std::shared_ptr<IBuilding>& building) {
    // Everything checked when the ad was requested is checked again, since by the time of the
    // reward the region may be lost or the building at its maximum.
    if (!IsPlayers(region)) return;
    const GenerationBuildingData* type = TypeOf(*building);
    if (!type || building->Level() >= type->MaxLevel()) return;
    const bool factory = dynamic_cast<const GenerationFactoryData*>(type) != nullptr;
    // The list is built anew from the rewarded region because _regionBuildings may now belong to
    // another one. The building's position is looked up in it for the same reason.
    Buildings units = RowsOf(*region, factory);
    auto it = std::find(units.begin(), units.end(), building);
    if (it == units.end()) return;
    UpgradeIn(region, units, *type, int(it - units.begin()));
}

void UpgradeHandler::UpgradeUnit(const Buildings& units, const GenerationBuildingData& data, int index) {
    UpgradeIn(_selectedRegion, units, data, index);
}

void UpgradeHandler::UpgradeIn(const RegionPtr& region, const Buildings& units, const GenerationBuildingData& data, int index) {
    if (index < 0 || size_t(index) >= units.size()) return;
    // The rows may be rebuilt by listeners of the level change: work on this list.
    const Buildings rows = units;
    // The power must be measured before the level changes; KeepPower later brings the troops back
    // to this figure.
    const float before = region && _units ? _units->GetArmyPower(*region) : 0.0f;
    std::shared_ptr<IBuilding> unit = rows[size_t(index)];
    unit->SetLevel(unit->Level() + 1);
    const std::string key = unit->Key();
    const bool inCapital = region && _playerCountry && _playerCountry->Capital() == region;
    // Listeners run after the level has changed and see the new value. The order is fixed: the
    // single upgrade, then the building's maximum, then the whole list's maximum, and last the
    // event with building and region.
    OnUnitUpgrade.Invoke(key, inCapital);
    if (unit->Level() >= data.MaxLevel()) OnUnitMaxUpgrade.Invoke(key, inCapital);
    if (HasMaxUpgrade(rows)) OnRegionBuildingsMaxUpgrade.Invoke();
    OnBuildingUpgrade.Invoke(key, unit, region);
    // Troops are trimmed after the events and before UpdateUI. Only a factory's level affects the
    // power of units, so economic buildings skip this.
    if (region && dynamic_cast<const GenerationFactoryData*>(&data)) KeepPower(*region, rows, before);
    UpdateUI();
}

// Takes units away until the power gained by the upgrade is used up. With 10 units going from
// power 5 to 6, the power rises from 50 to 60; removing two units takes the excess from 10 to 4 to
// -2 and leaves 8 units worth 48. The result may thus fall slightly below the old power.
void UpgradeHandler::KeepPower(IRegion& region, const Buildings& units, float before) const {
    auto troops = RegionTroops::Of(region);
    if (!troops || troops->Data.empty()) return;
    auto& entries = troops->Data;
    if (!_units) return;
    const auto& armies = _units->ArmiesDictionary();
    // Unit power of each entry at its producing building's level; 0 without one.
    std::vector<float> unitPower(entries.size(), 0.0f);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string factoryKey;
        // An entry names only its army, so the factory type producing it is searched by army key;
        // if several match, the last one is used.
        for (const auto& [key, type] : _buildings) {
            auto* factory = dynamic_cast<const GenerationFactoryData*>(type.get());
            if (factory && factory->ArmyKey() == entries[i].ArmyKey) factoryKey = key;
        }
        if (factoryKey.empty()) continue;
        // The producer is looked for among the upgraded list, whose level is already the new one.
        auto producer = std::find_if(units.begin(), units.end(), [&](const std::shared_ptr<IBuilding>& b) { return b->Key() == factoryKey; });
        auto army = armies.find(entries[i].ArmyKey);
        if (producer == units.end() || army == armies.end() || !army->second) continue;
        unitPower[i] = float(army->second->GetPower((*producer)->Level()));
    }
    float after = 0;
    for (size_t i = 0; i < entries.size(); ++i) after += entries[i].Amount * unitPower[i];
    float excess = after - before;
    size_t cursor = 0;
    const size_t n = entries.size();
    // Checking the whole-unit total as well ends the loop once no entry holds a full unit, even if
    // some excess remains.
    while (excess > 0 && GetArmyAmount(*troops) > 0) {
        size_t pick = n;
        // Units are taken in turn, one per entry, so the loss is spread over the army types. With
        // 3 entries and the cursor at 2 the order tried is 2, 0, 1, passing over empty ones.
        for (size_t k = 0; k < n; ++k) {
            size_t j = (cursor + k) % n;
            if (entries[j].Amount > 0) {
                pick = j;
                break;
            }
        }
        if (pick == n) break;
        entries[pick].Amount -= 1.0f;
        excess -= unitPower[pick];
        cursor = (pick + 1) % n;
    }
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::UpgradeHandler, "TQ.Gameplay.Controllers.UpgradeHandler", TickableEntity, IEntityComponentInit);

#include "gameplay/Controllers/Economy/BuildingsUpgradeHandler.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/BalancePoint.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

using TQ::Gameplay::Base::BalanceMaster;
using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using namespace TQ::Gameplay::Services;

void BuildingsUpgradeHandler::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr) {
        _economyUpgradePanel = ui->GetElementByType<IEconomyUpgradePanel>();
        _factoryUpgradePanel = ui->GetElementByType<IFactoryUpgradePanel>();
    }
    if (_economyUpgradePanel) _economyUpgradePanel->Initialize();
    if (_factoryUpgradePanel) _factoryUpgradePanel->Initialize();
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](const CountryPtr& c, const RegionPtr& r, float d) { RegionSelected(c, r, d); };
        _countryHandler->OnRegionDeselected += [this](const CountryPtr& c, const RegionPtr& r) { RegionDeselected(c, r); };
    }
    PlayerCountryHandler* player = nullptr;
    if (systems && SystemHandlerExtension::TryGetEntitySystemComponent(*systems, player) && player)
        player->OnPlayerCountrySelected() += [this](const CountryPtr& country) { _playerCountry = country; };
    _playerCountryHandler = player;
    const UnitLoader* units = TQ::Gameplay::Planet::PlanetSystem::UnitsIn(systems);
    _buildings = units ? units->BuildingsDictionary() : decltype(_buildings)();
    _regionBuildings.clear();
}

const GenerationBuildingData* BuildingsUpgradeHandler::TypeOf(const IBuilding& building) const {
    auto it = _buildings.find(building.Key());
    return it == _buildings.end() ? nullptr : it->second.get();
}

float BuildingsUpgradeHandler::X() const { return BalancePoint(_playerCountry.get(), _playerCountryHandler); }

float BuildingsUpgradeHandler::GetPrice(const IGenerationData& data, int level) const {
    return data.GetPrice(level) * BalanceMaster::GetValue("costmult", X());
}

std::string BuildingsUpgradeHandler::GetButtonCaption(const IUnit& unit) const {
    if (unit.Level() == 0) return "BUY";
    auto it = _buildings.find(unit.Key());
    if (it != _buildings.end() && unit.Level() == it->second->MaxLevel()) return "MAX LVL.";
    return "UPGRADE";
}

std::string BuildingsUpgradeHandler::GetPriceString(const IUnit& unit, const IGenerationData& data) const {
    // The catalogue's own price text: the same float price and the same coin.
    return data.GetPriceString(unit.Level(), int(X()));
}

std::string BuildingsUpgradeHandler::GetIncomeString(const IUnit& unit, const IGenerationData& data) const {
    if (dynamic_cast<const IArmy*>(&unit) || unit.Level() <= 0) return {};
    auto* building = dynamic_cast<const GenerationBuildingData*>(&data);
    if (!building) return {};
    BigNumber income(building->GetIncome(unit.Level()) * BalanceMaster::GetValue("incomemult", X()));
    return "+" + income.ToString() + " <sprite=0>/s";
}

void BuildingsUpgradeHandler::RegionSelected(const CountryPtr& country, const RegionPtr& region, float) {
    if (!_playerCountry || country != _playerCountry || !region) return;
    const bool factory = RegionTypes::IsFactory(*region);
    if (!factory && !RegionTypes::IsEconomic(*region)) return;
    _regionBuildings.clear();
    if (factory) {
        _currentPanel = _factoryUpgradePanel;
        for (const auto& building : region->Buildings())
            if (building && TypeOf(*building)) _regionBuildings.push_back(building);
    } else {
        _currentPanel = _economyUpgradePanel;
    }
    _selectedRegion = region;
    if (_currentPanel) _currentPanel->Show();
    UpdateUI();
}

void BuildingsUpgradeHandler::RegionDeselected(const CountryPtr& country, const RegionPtr&) {
    if (!_playerCountry || country != _playerCountry) return;
    if (_currentPanel) _currentPanel->Hide();
}

void BuildingsUpgradeHandler::UpdateUI() {
    auto* wallet = Wallet::Instance();
    _rows.clear();
    for (size_t i = 0; i < _regionBuildings.size(); ++i) {
        const IBuilding& building = *_regionBuildings[i];
        const GenerationBuildingData* type = TypeOf(building);
        if (!type) continue;
        const int level = building.Level();
        bool canBuy = level >= type->MaxLevel() || (wallet && wallet->IsEnough(ResourceType::Soft, BigNumber(GetPrice(*type, level))));
        _rows.emplace_back(int(i), type->Icon(), type->DisplayName(), level, type->MaxLevel(), GetIncomeString(building, *type),
                           [this](int index, bool byAD) { Upgrade(index, byAD); }, GetButtonCaption(building),
                           GetPriceString(building, *type), canBuy);
    }
}

void BuildingsUpgradeHandler::Upgrade(int index, bool byAD) {
    if (index < 0 || size_t(index) >= _regionBuildings.size()) return;
    std::shared_ptr<IBuilding> building = _regionBuildings[size_t(index)];
    const GenerationBuildingData* type = TypeOf(*building);
    if (!type || building->Level() >= type->MaxLevel()) return;
    if (!byAD) {
        auto* wallet = Wallet::Instance();
        if (wallet && wallet->Spend(ResourceType::Soft, BigNumber(GetPrice(*type, building->Level()))))
            UpgradeUnit(_regionBuildings, *type, index);
        return;
    }
    if (_onRewardADRequest.Empty()) return;
    // The reward may come after another region was selected: it upgrades what was asked for.
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>("unit_upgrade");
    RegionPtr region = _selectedRegion;
    request->OnReward += [this, region, building] {
        if (!region || !_playerCountry || _playerCountry->GetRegion(region->Key()) != region) return;
        const GenerationBuildingData* type = TypeOf(*building);
        auto& present = region->Buildings();
        if (!type || building->Level() >= type->MaxLevel()) return;
        if (std::find(present.begin(), present.end(), building) == present.end()) return;
        UpgradeUnit({building}, *type, 0);
    };
    _onRewardADRequest.Invoke(request);
}

void BuildingsUpgradeHandler::UpgradeUnit(const Buildings& units, const IGenerationData&, int index) {
    if (index < 0 || size_t(index) >= units.size()) return;
    const auto& unit = units[size_t(index)];
    unit->SetLevel(unit->Level() + 1);
    UpdateUI();
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::BuildingsUpgradeHandler, "TQ.Gameplay.Controllers.BuildingsUpgradeHandler", IEntityComponentInit);

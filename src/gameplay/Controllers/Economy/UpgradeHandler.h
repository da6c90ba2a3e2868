#pragma once
// Region upgrades: selecting one of the player's typed regions opens the matching upgrade
// panel (factory or economy) with a row per building of that kind. A row buys a level for
// soft currency or for a rewarded ad ("unit_upgrade"); a factory upgrade keeps the region's
// troop power (stronger units, fewer of them). Every upgrade is announced; the open panel is
// refreshed every second. An ad upgrade keeps the region and building it was asked for.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/Economy/Base/BigNumber.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "world/Countries/ICountry.h"
#include "world/Units/GenerationBuildingData.h"

class UnitLoader;

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class IEconomyUpgradePanel;
class IFactoryUpgradePanel;
class IRegionUpgradePanel;
class IUpgradeItem;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class ArmyGenerationBooster;
class IncomeBooster;

class UpgradeHandler : public TickableEntity, public IEntityComponentInit, public TQ::SDK::IRewardADRequestable {
public:
    using BigNumber = TQ::Gameplay::Base::BigNumber;
    using RegionPtr = std::shared_ptr<IRegion>;
    using CountryPtr = std::shared_ptr<ICountry>;
    using Buildings = std::vector<std::shared_ptr<IBuilding>>;

    // Queries
    // The catalogue price at the level times "costmult".
    BigNumber GetPrice(const IGenerationData& data, int level) const;
    // "BUY" at level 0, "MAX LVL." at the maximum, else "LVL. {level}".
    std::string GetButtonCaption(const IUnit& unit) const;
    // The cheapest upgrade of the region's buildings of its kind; MaxNumber() when none.
    BigNumber GetMinCost(const IRegion& region) const;
    // The cheapest row of the open panel (maximum rows included) and its row item.
    BigNumber GetMinUpgradeItem(Services::IUpgradeItem*& item) const;
    static const BigNumber& MinBigNumber(const BigNumber& a, const BigNumber& b) { return a < b ? a : b; }
    // Every building at its type's maximum level; true for none.
    bool HasMaxUpgrade(const Buildings& units) const;
    // Whole units of the record: the entries' amounts cut toward zero, summed.
    static int GetArmyAmount(const RegionArmyData& troops);
    const BigNumber& MaxNumber() const { return _maxNumber; }
    const Buildings& RegionBuildings() const { return _regionBuildings; }
    const RegionPtr& SelectedRegion() const { return _selectedRegion; }
    Services::IRegionUpgradePanel* CurrentPanel() const { return _currentPanel; }

    // Changes
    void Initialize(EntitySystem& system) override;
    // Every row's button action.
    void Upgrade(int index, bool byAD);
    // One level up for units[index] of the selected region.
    void UpgradeUnit(const Buildings& units, const GenerationBuildingData& data, int index);
    void UpdateUI();
    void UpdateFactoryUI(const RegionPtr& region);
    void RegionSelected(const CountryPtr& country, const RegionPtr& region, float distance);
    void RegionDeselected(const CountryPtr& country, const RegionPtr& region);

    // Events
    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    // (key, the building stands in the player's capital)
    Engine::Event<const std::string&, bool> OnUnitMaxUpgrade;
    Engine::Event<const std::string&, bool> OnUnitUpgrade;
    Engine::Event<const std::string&, const std::shared_ptr<IUnit>&, const RegionPtr&> OnBuildingUpgrade;
    // Offered to the event bus; no upgrade made here raises these three.
    Engine::Event<const std::string&, const RegionPtr&> OnArmyCapitalUpgrade;
    Engine::Event<const std::string&, const std::shared_ptr<IUnit>&, const RegionPtr&> OnArmyUpgrade;
    Engine::Event<> OnRegionArmiesMaxUpgrade;
    Engine::Event<> OnRegionBuildingsMaxUpgrade;

protected:
    float TickTime() override { return 1.0f; }
    void Tick() override;

private:
    const GenerationBuildingData* TypeOf(const IBuilding& building) const;
    // The region's buildings of the factory kind or of the other kind, in order.
    Buildings RowsOf(IRegion& region, bool factories) const;
    float X() const;
    bool IsPlayers(const RegionPtr& region) const;
    void UpgradeIn(const RegionPtr& region, const Buildings& units, const GenerationBuildingData& data, int index);
    void AdUpgrade(const RegionPtr& region, const std::shared_ptr<IBuilding>& building);
    void KeepPower(IRegion& region, const Buildings& units, float before) const;

    BigNumber _maxNumber;
    CountryPtr _playerCountry;
    const PlayerCountryHandler* _playerCountryHandler = nullptr;
    const UnitLoader* _units = nullptr;
    RegionPtr _selectedRegion;
    Services::IEconomyUpgradePanel* _economyUpgradePanel = nullptr;
    Services::IFactoryUpgradePanel* _factoryUpgradePanel = nullptr;
    IncomeBooster* _incomeBooster = nullptr;
    ArmyGenerationBooster* _armyGenerationBooster = nullptr;
    Services::IRegionUpgradePanel* _currentPanel = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    std::map<std::string, std::shared_ptr<GenerationBuildingData>> _buildings;
    Buildings _regionBuildings;
    float _unitIncomeMultiplier = 1.0f;
    RewardADRequestEvent _onRewardADRequest;
};

}  // namespace TQ::Gameplay::Controllers

#pragma once
// A plainer way of buying building levels with the same two panels: it opens the panel of a
// selected own region's type and builds a row per building of a factory region, priced as
// plain floats. It raises no upgrade events and keeps no troop power. Its rows reach no
// panel; the game scene lists UpgradeHandler instead, and listing both would open every
// panel twice.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "gameplay/Services/UpgradeData.h"
#include "world/Countries/ICountry.h"
#include "world/Units/GenerationBuildingData.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class IEconomyUpgradePanel;
class IFactoryUpgradePanel;
class IRegionUpgradePanel;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class BuildingsUpgradeHandler : public Engine::Object, public IEntityComponentInit, public TQ::SDK::IRewardADRequestable {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using CountryPtr = std::shared_ptr<ICountry>;
    using Buildings = std::vector<std::shared_ptr<IBuilding>>;

    // Queries
    // Catalogue price times "costmult", as a float.
    float GetPrice(const IGenerationData& data, int level) const;
    // "BUY" at level 0, "MAX LVL." at the maximum, else "UPGRADE".
    std::string GetButtonCaption(const IUnit& unit) const;
    // "" at or above the maximum, else the price followed by the coin.
    std::string GetPriceString(const IUnit& unit, const IGenerationData& data) const;
    // "+{income} <sprite=0>/s" for a built building, "" otherwise.
    std::string GetIncomeString(const IUnit& unit, const IGenerationData& data) const;
    const Buildings& RegionBuildings() const { return _regionBuildings; }
    // The rows the last UpdateUI built.
    const std::vector<Services::UpgradeData>& Rows() const { return _rows; }
    Services::IRegionUpgradePanel* CurrentPanel() const { return _currentPanel; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Upgrade(int index, bool byAD);
    void UpgradeUnit(const Buildings& units, const IGenerationData& data, int index);
    void UpdateUI();
    void RegionSelected(const CountryPtr& country, const RegionPtr& region, float distance);
    void RegionDeselected(const CountryPtr& country, const RegionPtr& region);

    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }

private:
    const GenerationBuildingData* TypeOf(const IBuilding& building) const;
    float X() const;

    CountryPtr _playerCountry;
    const PlayerCountryHandler* _playerCountryHandler = nullptr;
    RegionPtr _selectedRegion;
    Services::IEconomyUpgradePanel* _economyUpgradePanel = nullptr;
    Services::IFactoryUpgradePanel* _factoryUpgradePanel = nullptr;
    Services::IRegionUpgradePanel* _currentPanel = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    std::map<std::string, std::shared_ptr<GenerationBuildingData>> _buildings;
    Buildings _regionBuildings;
    std::vector<Services::UpgradeData> _rows;
    RewardADRequestEvent _onRewardADRequest;
};

}  // namespace TQ::Gameplay::Controllers

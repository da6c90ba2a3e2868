#pragma once
// The role of a region: selecting an own region without a type shows the region type
// panel (economic or factory, with the buildings each uses and how many regions of each
// the player has); the choice becomes the region's Type. The reset from an upgrade panel
// returns the region to no type with every building at level 0.
#include <memory>
#include <string>
#include <vector>

#include "framework/EntitySystem/IEntityComponentInit.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class IRegionTypePanel;
class IRegionUpgradePanel;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class RegionTypeSelector : public Engine::Object, public IEntityComponentInit {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using CountryPtr = std::shared_ptr<ICountry>;

    // Queries
    const RegionPtr& SelectedRegion() const { return _selectedRegion; }
    const CountryPtr& SelectedCountry() const { return _selectedCountry; }
    bool SkipsRegionSelection() const { return _skipRegionSelection; }
    // The region's non-factory (economic) or factory building icons, in building order.
    std::string GenerateEconomicsString(IRegion& region) const;
    std::string GenerateFactoriesString(IRegion& region) const;

    // Changes
    void Initialize(EntitySystem& system) override;
    // The next type choice leaves the region deselected (once).
    void SkipRegionSelection() { _skipRegionSelection = true; }
    // The type panel's choice: "EconomicRegionType" or "FactoryRegionType".
    void RegionTypeSelected(const std::string& type);
    // The answer of an upgrade panel's reset dialog.
    void ResetRegionType(bool reset);
    void RegionSelected(const CountryPtr& country, const RegionPtr& region, float distance);
    void RegionDeselected(const CountryPtr& country, const RegionPtr& region);

    static void Reflect(Engine::TypeBuilder<RegionTypeSelector>& t);

private:
    std::string Glyphs(IRegion& region, bool factories) const;

    std::vector<std::string> _regionTypes{"EconomicRegionType", "FactoryRegionType"};
    CountryPtr _playerCountry;
    RegionPtr _selectedRegion;
    CountryPtr _selectedCountry;
    Services::IRegionTypePanel* _regionTypePanel = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    std::vector<Services::IRegionUpgradePanel*> _regionUpgradePanels;
    bool _skipRegionSelection = false;
};

}  // namespace TQ::Gameplay::Controllers

#pragma once
// The income line of the economy panel: what the selected region earns per second, at the
// income handler's multiplier and the "incomemult" point of the region's owner, followed by
// the coin and "/s". It follows the selected region's status changes only.
#include <map>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "world/Countries/ICountry.h"
#include "world/Units/GenerationBuildingData.h"

namespace TQ::Gameplay::Controllers {
class IncomeHandler;
class PlayerCountryHandler;
}
namespace TQ::Gameplay::Services {
class IEconomyUpgradePanel;
}

namespace TQ::UI {

class RegionIncomeView : public Engine::Object, public IEntityComponentInit {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using CountryPtr = std::shared_ptr<ICountry>;

    const RegionPtr& SelectedRegion() const { return _selectedRegion; }

    void Initialize(EntitySystem& system) override;
    // Writes the line when the region is the selected one.
    void Recompute(const CountryPtr& country, const RegionPtr& region);

    static void Reflect(Engine::TypeBuilder<RegionIncomeView>& t);

private:
    std::string _currencySprite = "<sprite=0>";
    std::string _secondsPrefix = "/s";
    TQ::Gameplay::Services::IEconomyUpgradePanel* _economyUpgradePanel = nullptr;
    TQ::Gameplay::Controllers::IncomeHandler* _incomeHandler = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    std::map<std::string, std::shared_ptr<GenerationBuildingData>> _buildings;
    RegionPtr _selectedRegion;
};

}  // namespace TQ::UI

#pragma once
// Opens the attack panel for an explored enemy region the player selects (once a player
// country exists), fills its building icons and flag, and refreshes its power every frame
// against the region's pristine start strength; any deselection closes it. When an
// inspection of a region completes, it gives the region the plain strength of its base army
// power, saved with the region.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Controllers {
class PlayerCountryHandler;
}
namespace TQ::Gameplay::Services {
class IAttackPanel;
}

class UnitLoader;

namespace TQ::UI {

class AttackPanel;

class EnemyRegionView : public Engine::Object, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    EnemyRegionView() = default;

    const std::shared_ptr<IRegion>& SelectedRegion() const { return _selectedRegion; }
    // The region's building icons: the glyph tag of every building the building table knows.
    static std::string EconomicsString(IRegion& region, const UnitLoader& units);

    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;

    void RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionDeselected();
    void RegionInspected(const std::shared_ptr<IRegion>& region);

private:
    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryhandler = nullptr;
    std::shared_ptr<IRegion> _selectedRegion;
    AttackPanel* _attackMenu = nullptr;
};

}  // namespace TQ::UI

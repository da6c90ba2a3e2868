#pragma once
// Keeps every region's border object on its owner: on each territory announcement it
// sets the border's COUNTRY_KEY and writes the owner's palette column into the second
// texture coordinates of every detail level, so taps and colours follow ownership.
#include <map>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Presentation/CountrySelectionType.h"

namespace TQ::Gameplay::Planet {

class CountryBorderGroup;

class CountryBorderPainter : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    // Nothing without a region or when the country does not hold it.
    void RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

private:
    std::map<std::string, CountryBorderGroup*> _countryBorders;
    PlanetSystem* _planet = nullptr;
};

}  // namespace TQ::Gameplay::Planet

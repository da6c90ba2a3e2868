#pragma once
// Keeps every region's border object on its owner: on each territory announcement it
// sets the border's COUNTRY_KEY and writes the owner's palette column into the second
// texture coordinates of every detail level, so taps and colours follow ownership. It also
// outlines the selection: the selected region alone, or every region of its country.
#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/TypeRegistry.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Services/CountrySelectionType.h"

namespace TQ::Gameplay::Planet {

class CountryBorderGroup;

class CountryBorderPainter : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    // Nothing without a region or when the country does not hold it.
    void RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionDeselected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    // Drops the outlines of the last selected country's regions.
    void SetPaintType(CountrySelectionType type);
    CountrySelectionType PaintType() const { return _paintType; }

    static void Reflect(Engine::TypeBuilder<CountryBorderPainter>& t);

private:
    CountryBorderGroup* Border(const std::string& regionKey) const;
    void OutlineCountry(const ICountry& country, bool on);

    glm::vec4 _unExploredColor{0.5f, 0.5f, 0.5f, 1.0f};
    CountrySelectionType _paintType = CountrySelectionType::ONLY_REGION;
    std::map<std::string, CountryBorderGroup*> _countryBorders;
    std::shared_ptr<ICountry> _lastCountry;
    PlanetSystem* _planet = nullptr;
};

}  // namespace TQ::Gameplay::Planet

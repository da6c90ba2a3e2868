/*
 * Indexes the planet's region borders by region key in Init, then repaints a single border each
 * time the country handler reports a territory change. The handler is optional: without it the
 * index is built but no repaint is triggered from here. A repaint needs the planet pointer and the
 * index, so Init has to come first.
 */
#include "world/Presentation/CountryBorderPainter.h"

#include <algorithm>

#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Presentation/CountryBorderGroup.h"

namespace TQ::Gameplay::Planet {

void CountryBorderPainter::Init(PlanetSystem& planet) {
    _planet = &planet;
    _countryBorders.clear();
    for (auto* border : planet.CountryBorders) _countryBorders[border->REGION_KEY] = border;
    CountryHandler* handler = nullptr;
    if (planet.TryGetEntityComponent<CountryHandler>(handler) && handler)
        handler->OnRegionTerritoryChanged += [this](auto country, auto region) { RegionTerritoryChanged(country, region); };
}

void CountryBorderPainter::RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (!region || !country || !country->GetRegion(region->Key()) || !_planet) return;
    auto it = _countryBorders.find(region->Key());
    if (it == _countryBorders.end()) return;
    const auto& countries = _planet->Countries;
    auto at = std::find(countries.begin(), countries.end(), country);
    if (at == countries.end()) return;
    // The column is the country's place in the planet's list over the list's size: index 3 of 12
    // gives u = 0.25.
    const glm::vec2 uv(float(at - countries.begin()) / float(countries.size()), 0.0f);
    CountryBorderGroup* border = it->second;
    border->COUNTRY_KEY = country->Key();
    for (const auto& mesh : border->Meshes())
        if (mesh) mesh->SetUV2(std::vector<glm::vec2>(mesh->VertexCount(), uv));
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::CountryBorderPainter, "TQ.Gameplay.Planet.CountryBorderPainter",
            TQ::Gameplay::Planet::IPlanetComponentInit);

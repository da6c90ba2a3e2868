/*
 * Translates country handler events into changes on the border groups, which it finds by region
 * key in a map built by Init. Territory changes rewrite the owner key and texture coordinates,
 * while selection and deselection add and remove counted outline requests. Since those requests
 * are counted, a selection and its deselection have to cover the same regions, and the paint type
 * decides which those are.
 */
#include "presentation/Planet/CountryBorderPainter.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void CountryBorderPainter::Init(PlanetSystem& planet) {
    _planet = &planet;
    MeshImporterComponent* loader = nullptr;
    // Without a mesh importer the painter stays idle: no events are subscribed and the border map
    // isn't filled.
    if (!planet.TryGetEntityComponent(loader) || !loader) return;
    CountryHandler* handler = nullptr;
    if (planet.TryGetEntityComponent<CountryHandler>(handler) && handler) {
        handler->OnRegionDeselected += [this](const auto& country, const auto& region) { RegionDeselected(country, region); };
        handler->OnRegionSelected += [this](const auto& country, const auto& region, float) { RegionSelected(country, region); };
        handler->OnRegionTerritoryChanged += [this](const auto& country, const auto& region) { RegionTerritoryChanged(country, region); };
    }
    _countryBorders.clear();
    // Borders of another kind are left out. If two groups share a region key, the later one
    // replaces the earlier in the map.
    for (auto* border : planet.CountryBorders)
        if (auto* group = CountryBorderGroup::Of(border)) _countryBorders[group->REGION_KEY] = group;
}

CountryBorderGroup* CountryBorderPainter::Border(const std::string& regionKey) const {
    auto it = _countryBorders.find(regionKey);
    return it == _countryBorders.end() ? nullptr : it->second;
}

void CountryBorderPainter::RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    // An announcement is ignored when the named country doesn't hold the region, so a border never
    // takes the key of a country without it.
    if (!region || !country || !country->GetRegion(region->Key()) || !_planet) return;
    CountryBorderGroup* border = Border(region->Key());
    if (!border) return;
    const auto& countries = _planet->Countries;
    // The match is by key, and null entries are skipped but still count as positions. A country at
    // position 3 of 8 gives u = 3 / 8 = 0.375.
    auto at = std::find_if(countries.begin(), countries.end(), [&](const auto& c) { return c && c->Key() == country->Key(); });
    if (at == countries.end()) return;
    // Single precision, as the border shader reads it: column i starts at i / N.
    const glm::vec2 uv = glm::vec2(1.0f, 0.0f) * float(at - countries.begin()) / float(countries.size());
    border->COUNTRY_KEY = country->Key();
    // Every vertex of a mesh gets the same coordinate, so the whole border reads a single palette
    // column at each detail level.
    for (const auto& mesh : border->Meshes())
        if (mesh) mesh->SetUV2(std::vector<glm::vec2>(mesh->VertexCount(), uv));
}

// Each call adds or removes one request per region that has a border; regions without one are
// passed over.
void CountryBorderPainter::OutlineCountry(const ICountry& country, bool on) {
    for (const auto& region : country.Regions()) {
        CountryBorderGroup* border = region ? Border(region->Key()) : nullptr;
        if (!border) continue;
        if (on) border->AddOutline(country.Color());
        else border->RemoveOutline();
    }
}

void CountryBorderPainter::RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (!country) return;
    if (_paintType == CountrySelectionType::COUNTRY) {
        OutlineCountry(*country, true);
    } else if (region) {
        // An unexplored region gets the neutral colour in place of its owner's. This distinction
        // applies only when regions are outlined singly.
        if (CountryBorderGroup* border = Border(region->Key()))
            border->AddOutline(region->Explored() ? country->Color() : _unExploredColor);
    }
    // Remembered so that SetPaintType can later take the outlines off without a deselect event.
    _lastCountry = country;
}

void CountryBorderPainter::RegionDeselected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (_paintType == CountrySelectionType::COUNTRY) {
        if (country) OutlineCountry(*country, false);
    } else if (region) {
        if (CountryBorderGroup* border = Border(region->Key())) border->RemoveOutline();
    }
}

// Removal goes through all the country's regions whichever type was used before. If only one
// region was outlined, the others are already at 0 requests and RemoveOutline leaves them there.
void CountryBorderPainter::SetPaintType(CountrySelectionType type) {
    _paintType = type;
    if (_lastCountry) OutlineCountry(*_lastCountry, false);
}

void CountryBorderPainter::Reflect(Engine::TypeBuilder<CountryBorderPainter>& t) {
    t.Custom([](CountryBorderPainter& p, const Engine::Json& j) {
        // The colour is taken only from an array of exactly four numbers' length; otherwise the
        // default grey stays.
        if (auto it = j.find("_unExploredColor"); it != j.end() && it->is_array() && it->size() == 4)
            p._unExploredColor = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
        if (auto it = j.find("_paintType"); it != j.end() && it->is_number_integer())
            p._paintType = static_cast<CountrySelectionType>(it->get<int>());
    });
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::CountryBorderPainter, "TQ.Gameplay.Planet.CountryBorderPainter",
            TQ::Gameplay::Planet::IPlanetComponentInit);

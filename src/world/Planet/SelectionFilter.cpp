/*
 * Decides whether a region may be selected and which regions to highlight. SelectionFilter keeps
 * the stack and combines the answers of Check, so one refusal is enough to block a selection;
 * adding a filter tells the listeners. The concrete filters look up the planet or the country
 * handler on each call and keep no region state, so their answers follow the current world.
 */
#include "world/Planet/SelectionFilter.h"

#include "engine/core/TypeReflection.h"
#include "world/Planet/CountryHandler.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"
#include "framework/SystemHandler/SystemHandler.h"

namespace TQ::Gameplay::Planet {

namespace {
PlanetSystem* PlanetOf(SystemHandler* systems) { return systems ? systems->GetSystemOfType<PlanetSystem>() : nullptr; }

bool IsArmedFactory(const IRegion& region, const UnitLoader& units) {
    // A factory whose troops have a total power of 0 does not count as armed.
    if (!RegionTypes::IsFactory(region) || !RegionTroops::Has(region)) return false;
    return units.GetArmyPower(region) > 0;
}
}  // namespace

SelectionFilter* SelectionFilter::Of(PlanetSystem& planet) {
    SelectionFilter* filters = nullptr;
    planet.TryGetEntityComponent<SelectionFilter>(filters);
    return filters;
}

SelectionFilter* SelectionFilter::Of(SystemHandler* systems) {
    auto* planet = PlanetOf(systems);
    return planet ? Of(*planet) : nullptr;
}

// The stack is replaced without raising OnFiltersChanged.
void SelectionFilter::Init(PlanetSystem&) { _filters = FilterList(); }

void SelectionFilter::Disable(PlanetSystem&) { OnFiltersChanged.Clear(); }

bool SelectionFilter::Check(const std::string& countryKey, const std::string& regionKey, SystemHandler* systems) const {
    bool passed = true;
    // A copy: a filter may change the stack while it is asked.
    for (const auto& f : FilterList(_filters))
        if (!f->Check(countryKey, regionKey, systems)) passed = false;
    return passed;
}

// Listeners run before this returns and already see the new filter at the end of the stack.
std::shared_ptr<BaseFilter> SelectionFilter::AddFilter(std::shared_ptr<BaseFilter> filter) {
    _filters.push_back(filter);
    OnFiltersChanged.Invoke(_filters);
    return filter;
}

// Without a planet the result is an empty list, not nullopt, so it still reads as a filter that
// highlights.
std::optional<std::vector<std::string>> EnemyRegionFilter::GetRegions(SystemHandler* systems) {
    std::vector<std::string> out;
    if (auto* planet = PlanetOf(systems))
        for (const auto& c : planet->Countries)
            if (c->Key() != _playerCountry)
                for (const auto& r : c->Regions())
                    if (r->Explored()) out.push_back(r->Key());
    return out;
}

bool FactoryRegionFilter::Check(const std::string& countryKey, const std::string& regionKey, SystemHandler* systems) {
    auto* handler = CountryHandler::From(systems);
    if (!handler) return false;
    // With the flag set, only the player's own regions are tested. If the player is "A", a region
    // passed with country "B" is let through at once, even if its key is unknown, while one with
    // "A" must be an armed factory. Without a player the two cannot be told apart, so the answer
    // is no.
    if (_ignoreEnemies) {
        const auto& player = handler->PlayerCountry();
        if (!player) return false;
        if (countryKey != player->Key()) return true;
    }
    auto region = handler->GetRegionByKey(regionKey);
    return region && IsArmedFactory(*region, handler->Units());
}

// Covers armed factories of all countries; the ignore flag affects Check only.
std::optional<std::vector<std::string>> FactoryRegionFilter::GetRegions(SystemHandler* systems) {
    std::vector<std::string> out;
    if (auto* planet = PlanetOf(systems))
        for (const auto& r : planet->Regions)
            if (IsArmedFactory(*r, planet->Units())) out.push_back(r->Key());
    return out;
}

bool UnexploredRegionFilter::Check(const std::string&, const std::string& regionKey, SystemHandler* systems) {
    auto* handler = CountryHandler::From(systems);
    auto region = handler ? handler->GetRegionByKey(regionKey) : nullptr;
    // An unknown region or a missing handler is refused, not treated as unexplored.
    return region && !region->Explored();
}

std::optional<std::vector<std::string>> VisualUnexploredRegionFilter::GetRegions(SystemHandler* systems) {
    std::vector<std::string> out;
    if (auto* planet = PlanetOf(systems))
        for (const auto& r : planet->Regions)
            if (!r->Explored()) out.push_back(r->Key());
    return out;
}

bool WhiteListFilter::Check(const std::string&, const std::string& regionKey, SystemHandler*) {
    // Removing the last key therefore opens the filter: with only "r1" listed "r2" is refused, and
    // after RemoveKey("r1") it passes.
    return _whiteList.empty() || std::find(_whiteList.begin(), _whiteList.end(), regionKey) != _whiteList.end();
}

void WhiteListFilter::RemoveKey(const std::string& key) {
    // Takes out the first match only; AddKey does not check for duplicates, so a key added twice
    // needs two removals.
    auto it = std::find(_whiteList.begin(), _whiteList.end(), key);
    if (it != _whiteList.end()) _whiteList.erase(it);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::SelectionFilter, "TQ.Gameplay.Planet.SelectionFilter", TQ::Gameplay::Planet::IPlanetComponentInit,
            TQ::Gameplay::Planet::IPlanetComponentDisable);

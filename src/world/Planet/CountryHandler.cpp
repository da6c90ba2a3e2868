/*
 * Keeps the planet's countries and regions indexed by key and is the hub for selection, ownership
 * changes and region queries. Initialisation builds the indexes, listens to every region and
 * finally applies the saved records, which need those indexes. Ownership itself is held by the
 * countries, so owner lookups scan them instead of caching a result that a region switch would
 * outdate. Changes are passed on through events, where a territory event with a null region tells
 * a country that it lost one. The start countries are a separate set, used for comparison and for
 * start strengths.
 */
#include "world/Planet/CountryHandler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetSaveSubject.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Planet {

// Returns null when the systems, the planet or the component is absent, so callers have to check
// the result.
CountryHandler* CountryHandler::From(SystemHandler* systems) {
    if (!systems) return nullptr;
    auto* planet = systems->GetSystemOfType<PlanetSystem>();
    CountryHandler* handler = nullptr;
    if (planet) planet->TryGetEntityComponent<CountryHandler>(handler);
    return handler;
}

void CountryHandler::Init(PlanetSystem& planet) {
    _planet = &planet;
    _systems = planet.Systems();

    // The save observer, earlier in the boot, has loaded the player record already.
    if (_systems) {
        auto saves = SystemHandlerExtension::GetEntitiesOfType<IPlayerCountrySave>(*_systems);
        // Only the first save entity counts. Without one the key stays unset, and the saved
        // records are later applied with an empty player key.
        if (!saves.empty()) _savedPlayerCountryKey = saves.front()->PlayerCountryKey();
    }

    MeshImporterComponent* loader = nullptr;
    if (planet.TryGetEntityComponent<MeshImporterComponent>(loader) && loader) _startCountries = loader->StartCountries();

    for (const auto& country : planet.Countries) {
        // Lookups and saved records rely on unique keys, so a duplicate stops the start instead of
        // silently hiding one of the two countries.
        if (!_countries.emplace(country->Key(), country).second)
            throw std::runtime_error("Duplicate country key " + country->Key());
        _countryList.push_back(country);
        for (const auto& region : country->Regions()) {
            if (!_regions.emplace(region->Key(), region).second)
                throw std::runtime_error("Duplicate region key " + region->Key());
            // The listener captures a raw pointer: a shared one held in the region's own event
            // would keep the region alive through itself.
            IRegion* raw = region.get();
            auto id = region->OnChanged().Add([this, raw](TQ::Gameplay::Base::IChangeNotifier&) { RegionStatusChanged(*raw); });
            _regionListeners.emplace_back(raw, id);
        }
    }
    // Unlike the live index, a repeated start region key is no error here; the first region found
    // is kept.
    for (const auto& country : _startCountries)
        for (const auto& region : country->Regions()) _startRegions.emplace(region->Key(), region);

    PlanetSaveSubject* save = nullptr;
    // Runs last, since it looks up countries, regions and start regions in the maps filled above.
    if (planet.TryGetEntityComponent<PlanetSaveSubject>(save) && save && save->Countries())
        ApplySavedRecords(*save->Countries(), _savedPlayerCountryKey.value_or(std::string()));
}

const UnitLoader& CountryHandler::Units() const { return _planet->Units(); }

const CountryExceptor& CountryHandler::Exceptor() const { return _planet->Exceptor(); }

// Throws on an unknown key, whereas the region lookups return null. Use it only for keys known to
// exist.
CountryHandler::CountryPtr CountryHandler::GetCountry(const std::string& countryKey) const {
    auto it = _countries.find(countryKey);
    if (it == _countries.end()) throw std::out_of_range("No country " + countryKey);
    return it->second;
}

CountryHandler::RegionPtr CountryHandler::GetRegionByKey(const std::string& key) const {
    auto it = _regions.find(key);
    return it == _regions.end() ? nullptr : it->second;
}

CountryHandler::RegionPtr CountryHandler::GetStartRegionData(const std::string& key) const {
    auto it = _startRegions.find(key);
    return it == _startRegions.end() ? nullptr : it->second;
}

// Compares identity, not keys, so a start region with the same key as a live one finds no owner
// here.
CountryHandler::CountryPtr CountryHandler::GetCountryByRegion(const IRegion* region) const {
    if (!region) return nullptr;
    for (const auto& c : _countryList)
        for (const auto& r : c->Regions())
            if (r.get() == region) return c;
    return nullptr;
}

CountryHandler::CountryPtr CountryHandler::GetCountryByRegion(const RegionPtr& region) const {
    return GetCountryByRegion(region.get());
}

// Finds the present holder of a key by asking each country in list order; null when no country
// holds it.
CountryHandler::CountryPtr CountryHandler::OwnerByKey(const std::string& regionKey) const {
    for (const auto& c : _countryList)
        if (c->GetRegion(regionKey)) return c;
    return nullptr;
}

// Returns degrees: (1, 0, 0) and (0, 1, 0) have dot product 0, so acos gives 1.5708 and the result
// is 90. The vectors need not be unit length. A zero vector gives 0, and the clamp keeps rounding
// from pushing the cosine outside the domain of acos.
float CountryHandler::Angle(const glm::vec3& a, const glm::vec3& b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * 57.29578f;
}

void CountryHandler::RegionStatusChanged(IRegion& region) {
    auto owner = GetCountryByRegion(&region);
    // Listeners need a shared pointer, so the region is looked up again by key. The owner is null
    // if no country holds the region at that moment.
    OnRegionStatusChanged.Invoke(owner, GetRegionByKey(region.Key()));
}

// Does nothing unless the source really holds the region, so a repeated request cannot add it to
// the target twice. Both lists are updated before any event, so listeners see the final ownership.
// With sendEvent false the caller has to announce the change, as ApplySavedRecords does in its
// last pass.
void CountryHandler::SwitchRegion(const CountryPtr& source, const RegionPtr& sourceRegion, const CountryPtr& target, bool sendEvent) {
    if (!source || !target || !sourceRegion || source == target) return;
    const auto& held = source->Regions();
    if (std::find(held.begin(), held.end(), sourceRegion) == held.end()) return;
    source->RemoveRegion(sourceRegion);
    target->AddRegion(sourceRegion);
    if (!sendEvent) return;
    OnRegionTerritoryChanged.Invoke(target, sourceRegion);
    OnRegionTerritoryChanged.Invoke(source, nullptr);
}

void CountryHandler::RegionChangeRequest(const RegionPtr& attackerRegion, const RegionPtr& defenderRegion,
                                         const CountryPtr& attackerCountry, const CountryPtr& defenderCountry) {
    OnRegionTerritoryChangeRequest.Invoke(attackerRegion, defenderRegion, attackerCountry, defenderCountry);
}

// Moves no region itself, it only announces the result. The transition event comes first, then the
// winner with the region won, then the loser with a null region.
void CountryHandler::ApplyRegionChanges(const BattleResult& result) {
    _onTransition.Invoke("battle_applying", nullptr);
    OnRegionTerritoryChanged.Invoke(result.WinnerCountry, result.LoserRegion);
    OnRegionTerritoryChanged.Invoke(result.LoserCountry, nullptr);
}

// Checks everything that can refuse the selection before touching any state, so a refused call
// leaves the current selection as it is. Then it ends the previous selection, picks the region and
// announces it. Listeners may call back into this method or into Deselect during the announcement,
// which is why several fields track it.
void CountryHandler::SelectCountryAndRegion(const std::string& countryKey, const std::string& regionKey) {
    if (countryKey.empty()) return;
    auto it = _countries.find(countryKey);
    if (it == _countries.end()) return;
    const auto& country = it->second;
    if (country->Regions().empty()) return;
    if (auto* filters = _planet ? SelectionFilter::Of(*_planet) : nullptr; filters && !filters->Check(countryKey, regionKey, _systems)) return;
    if (Exceptor().IsVoidlistedByName(countryKey)) return;
    // A listener selecting another region while this one is announced ends this one first.
    RegionPtr previous = _lastSelectedRegion;
    if (!previous && _announcing && _selectedRegion == _announcing) previous = _announcing;
    if (previous && OnRegionDeselected.Count() > 0) OnRegionDeselected.Invoke(GetCountryByRegion(previous), previous);
    // An empty region key means the first region of the country. A key the country does not hold
    // gives null, which ends in the branch below without a new selection.
    RegionPtr chosen = regionKey.empty() ? country->Regions().front() : country->GetRegion(regionKey);
    _selectedRegion = chosen;
    if (!chosen || chosen == _lastSelectedRegion) {
        // A second tap on the selected region deselects it.
        _lastSelectedRegion = nullptr;
        return;
    }
    // The angle from the player's capital to the chosen region goes to the listeners. It is 1 when
    // there is no player country or no capital.
    float angle = 1.0f;
    if (_playerCountry) {
        auto capital = _playerCountry->Capital();
        angle = capital ? Angle(capital->MiddlePosition(), chosen->MiddlePosition()) : 1.0f;
    }
    // The previous values are kept locally and put back after the call, so a selection made by a
    // listener has its own announcement state and does not disturb the outer one.
    // _lastSelectedRegion is written only after the listeners return, so _announcing is what
    // identifies the region until then.
    RegionPtr outer = std::exchange(_announcing, chosen);
    const bool outerDeselected = std::exchange(_deselectedWhileAnnouncing, false);
    OnRegionSelected.Invoke(country, chosen, angle);
    const bool deselected = std::exchange(_deselectedWhileAnnouncing, outerDeselected);
    _announcing = std::move(outer);
    // A listener may have deselected it, or selected another region, meanwhile.
    if (_selectedRegion == chosen) _lastSelectedRegion = chosen;
    // Listeners that opened something for the region hear that it is gone again, once all heard of it.
    else if (deselected && !_selectedRegion && OnRegionDeselected.Count() > 0) OnRegionDeselected.Invoke(country, chosen);
}

// A settled selection is announced as ended at once. If there is none but a region is still being
// announced, only a flag is set, and SelectCountryAndRegion raises the event after the
// announcement. Otherwise later listeners would hear of the end before the start. Both selection
// fields are cleared last, so listeners called here still see the old values.
void CountryHandler::Deselect() {
    if (_lastSelectedRegion && OnRegionDeselected.Count() > 0)
        OnRegionDeselected.Invoke(GetCountryByRegion(_lastSelectedRegion), _lastSelectedRegion);
    else if (_announcing && _selectedRegion == _announcing)
        _deselectedWhileAnnouncing = true;
    _lastSelectedRegion = nullptr;
    _selectedRegion = nullptr;
}

void CountryHandler::Explore(const std::string& regionKey, const std::string& countryKey) {
    // With a country key the region is explored only if that country holds it, and an unknown
    // country key throws. Without one, every country is asked.
    if (!countryKey.empty()) {
        if (auto r = GetCountry(countryKey)->GetRegion(regionKey)) r->SetExplored(true);
        return;
    }
    for (const auto& c : _countryList)
        if (auto r = c->GetRegion(regionKey)) r->SetExplored(true);
}

void CountryHandler::ChangeCountryName(const std::string& countryKey, const std::string& name) {
    auto country = GetCountry(countryKey);
    country->SetName(name);
    // The capital's change event tells region listeners about the new name; a country without a
    // capital triggers none here.
    if (auto capital = country->Capital()) capital->TriggerChangeEvent();
}

void CountryHandler::ChangeCountryFlag(const std::string& countryKey, std::shared_ptr<Engine::Sprite> flag) {
    GetCountry(countryKey)->SetFlag(std::move(flag));
}

namespace {
// Sorts by angle as seen from the planet's centre, so the distance of a point from the centre has
// no influence. Each angle is computed once, before sorting. The stable sort keeps pool order
// among equals: with a zero start vector, as for a country without a capital, all angles are 0 and
// the pool comes back unchanged.
template <class Pool>
std::vector<std::shared_ptr<IRegion>> ByAngle(const glm::vec3& from, const Pool& regions) {
    std::vector<std::pair<float, std::shared_ptr<IRegion>>> scored;
    for (const auto& r : regions) {
        const glm::vec3& b = r->MiddlePosition();
        float d = std::sqrt(glm::dot(from, from) * glm::dot(b, b));
        float angle = d < 1e-15f ? 0.0f : std::acos(std::clamp(glm::dot(from, b) / d, -1.0f, 1.0f)) * 57.29578f;
        scored.emplace_back(angle, r);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<IRegion>> out;
    for (auto& s : scored) out.push_back(s.second);
    return out;
}
}  // namespace

// The second argument filters countries by size and does not limit the result: with 3, a country
// of two regions contributes nothing, and one of five contributes all five.
std::vector<CountryHandler::RegionPtr> CountryHandler::GetClosestRegionsTo(const CountryPtr& country, int regionsRequired) const {
    std::vector<RegionPtr> pool;
    for (const auto& c : _countryList) {
        if (c == country || Exceptor().IsBlacklisted(*c) || int(c->Regions().size()) < regionsRequired) continue;
        pool.insert(pool.end(), c->Regions().begin(), c->Regions().end());
    }
    auto capital = country ? country->Capital() : nullptr;
    return ByAngle(capital ? capital->MiddlePosition() : glm::vec3(0), pool);
}

// Nearest regions of one country, its capital left out. A country with only its capital gives
// nullopt, not an empty list, so a returned list has at least one entry.
std::optional<std::vector<CountryHandler::RegionPtr>> CountryHandler::GetClosestRegionsTo(const RegionPtr& region,
                                                                                       const CountryPtr& fromCountry) const {
    if (!region || !fromCountry) return std::nullopt;
    auto capital = fromCountry->Capital();
    std::vector<RegionPtr> pool;
    for (const auto& r : fromCountry->Regions())
        if (r != capital) pool.push_back(r);
    if (pool.empty()) return std::nullopt;
    return ByAngle(region->MiddlePosition(), pool);
}

// Candidates come from the start countries, so later conquests do not change the pool, but the
// distance is measured from the given country's own capital.
std::vector<CountryHandler::RegionPtr> CountryHandler::GetClosestStartRegionsTo(const CountryPtr& country, int regionsRequired) const {
    std::vector<RegionPtr> pool;
    for (const auto& c : _startCountries) {
        if (c == country || Exceptor().IsBlacklisted(*c) || int(c->Regions().size()) < regionsRequired) continue;
        pool.insert(pool.end(), c->Regions().begin(), c->Regions().end());
    }
    auto capital = country ? country->Capital() : nullptr;
    return ByAngle(capital ? capital->MiddlePosition() : glm::vec3(0), pool);
}

// Picks at random among the four weakest unexplored regions outside the player's country, or among
// all of them when there are fewer. Null when none is left.
CountryHandler::RegionPtr CountryHandler::GetRandomWeakRegion() const {
    std::vector<std::pair<float, RegionPtr>> ranked;
    for (const auto& c : _countryList) {
        if (c == _playerCountry) continue;
        for (const auto& r : c->Regions()) {
            if (r->Explored()) continue;
            float power = Units().GetArmyPower(*r);
            // Before the first region whose power is not lower: later equals come first.
            auto at = std::find_if(ranked.begin(), ranked.end(), [&](const auto& e) { return !(e.first < power); });
            ranked.insert(at, {power, r});
        }
    }
    if (ranked.empty()) return nullptr;
    // The result is used as an index, so the upper bound of Range has to be exclusive: two
    // candidates give n = 2 and index 0 or 1.
    int n = int(std::min<size_t>(4, ranked.size()));
    return ranked[size_t(Engine::Random::Global().Range(0, n))].second;
}

// Countries without regions are left out, so a returned country has at least one. Null when no
// candidate remains.
CountryHandler::CountryPtr CountryHandler::GetRandomCountry(const CountryPtr& except) const {
    std::vector<CountryPtr> pool;
    for (const auto& c : _countryList)
        if (c != _playerCountry && !c->Regions().empty() && !Exceptor().IsBlacklisted(*c) && c != except) pool.push_back(c);
    if (pool.empty()) return nullptr;
    return pool[size_t(Engine::Random::Global().Range(0, int(pool.size())))];
}

CountryHandler::CountryPtr CountryHandler::GetRandomCountry(int regionsRequired) const {
    std::vector<CountryPtr> pool;
    for (const auto& c : _countryList)
        if (c != _playerCountry && int(c->Regions().size()) >= regionsRequired && !Exceptor().IsBlacklisted(*c)) pool.push_back(c);
    if (pool.empty()) return nullptr;
    return pool[size_t(Engine::Random::Global().Range(0, int(pool.size())))];
}

// Restores saved state in three passes over the same records. Troops are corrected first, because
// the second pass hands the records' metadata to the regions. The second pass moves regions
// silently, and the third announces them only when every owner is final, so no listener sees a
// half-restored map.
void CountryHandler::ApplySavedRecords(const std::vector<std::shared_ptr<CountrySaveData>>& records, const std::string& playerKey) {
    // Pass 1: computer countries' troops back to the start strength.
    for (const auto& rec : records) {
        if (rec->CountryKey.empty() || rec->CountryKey == playerKey) continue;
        auto start = GetStartRegionData(rec->RegionKey);
        auto troops = start && rec->MetaData ? RegionTroops::Of(*rec->MetaData) : nullptr;
        if (!troops || Exceptor().IsBlacklistedByName(rec->CountryKey)) continue;
        // This changes the troops found in the record's metadata, not the region; the region
        // receives them through InitMetaData in the next pass. Player and blacklisted records are
        // skipped above.
        RegionTroops::SilentSetAmounts(*troops, float(RegionTroops::BasePower(*start)));
    }
    const auto& buildingTypes = Units().BuildingsDictionary();
    // Pass 2: state and owner.
    for (const auto& rec : records) {
        if (rec->CountryKey.empty()) continue;
        auto owner = OwnerByKey(rec->RegionKey);
        auto targetIt = _countries.find(rec->CountryKey);
        if (!owner || targetIt == _countries.end()) continue;
        auto region = owner->GetRegion(rec->RegionKey);
        const auto& target = targetIt->second;
        bool blacklisted = Exceptor().IsBlacklisted(*target);
        // Saved buildings match live ones by position, not by key. An unknown type is skipped but
        // still uses up its position, so the entries after it keep theirs.
        for (size_t i = 0; i < rec->Buildings.size(); ++i) {
            const auto& saved = rec->Buildings[i];
            if (!buildingTypes.count(saved.Key)) continue;
            if (i >= region->Buildings().size()) region->AddBuildingType(saved.Key);
            // Adding a type may not bring the list up to this position, so the size is checked
            // again before indexing.
            if (i >= region->Buildings().size()) continue;
            region->Buildings()[i]->SetLevel(saved.Level);
            if (saved.TransformInfo) region->Buildings()[i]->SetTransformData(saved.TransformInfo);
        }
        // With _loadOnlyPlayerUnits set, army levels are taken only for records of the player's
        // country; an empty player key then matches none.
        bool loadArmies = !_loadOnlyPlayerUnits || (!playerKey.empty() && target->Key() == playerKey);
        if (loadArmies) {
            for (size_t i = 0; i < rec->Armies.size(); ++i) {
                if (i >= region->Armies().size()) region->AddArmyType(rec->Armies[i].Key);
                region->Armies()[i]->SetLevel(blacklisted ? 0 : rec->Armies[i].Level);
            }
        }
        // Also covers the case where armies were not loaded, so a blacklisted country's regions do
        // not keep their authored army levels.
        if (blacklisted)
            for (size_t i = 0; i < rec->Armies.size() && i < region->Armies().size(); ++i) region->Armies()[i]->SetLevel(0);
        auto* country = dynamic_cast<Country*>(target.get());
        // The target may not hold its capital yet, since regions arrive one record at a time. Such
        // a country gets its capital in the third pass.
        if (country && target->GetRegion(rec->CapitalKey)) country->SetCapitalKey(rec->CapitalKey);
        // Settled here, so that the capital this record finds stays cached across the later key changes.
        if ((country ? country->SettleCapital() : target->Capital()) == region) target->SetName(rec->CountryName);
        region->SetExplored(rec->Explored);
        region->InitMetaData(rec->MetaData);
        SwitchRegion(owner, region, target, false);
    }
    // Pass 3: capitals, names and one announcement per record.
    for (const auto& rec : records) {
        // Repeats the capital and name steps now that all regions are with their final owners. The
        // name is taken only from the record of the capital region, so the records of a country's
        // other regions cannot overwrite it.
        if (rec->CountryKey.empty()) continue;
        auto owner = OwnerByKey(rec->RegionKey);
        auto targetIt = _countries.find(rec->CountryKey);
        if (!owner || targetIt == _countries.end()) continue;
        const auto& target = targetIt->second;
        auto region = owner->GetRegion(rec->RegionKey);
        auto* country = dynamic_cast<Country*>(target.get());
        if (auto capital = target->GetRegion(rec->CapitalKey)) {
            if (country) country->SetCapitalKey(rec->CapitalKey);
            target->SetCapital(capital);
        }
        if ((country ? country->SettleCapital() : target->Capital()) == region) target->SetName(rec->CountryName);
        region->SetExplored(rec->Explored);
        // Sent for each record that passes the checks, even if the region never changed hands, so
        // listeners must not take it as proof of a conquest.
        OnRegionTerritoryChanged.Invoke(target, region);
    }
}

void CountryHandler::Reflect(Engine::TypeBuilder<CountryHandler>& t) {
    t.Field("_loadOnlyPlayerUnits", &CountryHandler::_loadOnlyPlayerUnits);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::CountryHandler, "TQ.Gameplay.Planet.CountryHandler", TQ::Gameplay::Planet::IPlanetComponentInit);

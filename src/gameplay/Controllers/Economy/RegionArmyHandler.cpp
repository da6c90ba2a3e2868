/*
 * Grows the troop records of the player's factory regions on a timer. Initialize collects the
 * factory types and subscribes to the country and region events, whose handlers keep the registry
 * of growing regions current. Each tick walks that registry, creates a record where a region has
 * none, and lets Grow raise amounts and levels in place unless the region is in battle.
 */
#include "gameplay/Controllers/Economy/RegionArmyHandler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

void RegionArmyHandler::Initialize(EntitySystem& system) {
    _factories.clear();
    _regionFactories.clear();
    _registered.clear();
    SystemHandler* systems = system.Systems();
    const UnitLoader* units = TQ::Gameplay::Planet::PlanetSystem::UnitsIn(systems);
    const UnitLoader::Buildings buildings = units ? units->BuildingData() : UnitLoader::Buildings();
    for (const auto& building : buildings) {
        auto factory = std::dynamic_pointer_cast<GenerationFactoryData>(building);
        if (!factory) continue;
        // A key must name one factory type, since CreateArmyData and Grow find a building's army
        // type by it; a second entry stops the initialization.
        if (!_factories.emplace(factory->Key(), factory).second)
            throw std::runtime_error("RegionArmyHandler: factory key " + factory->Key() + " is listed twice in the building table");
    }
    PlayerCountryHandler* player = nullptr;
    if (systems && SystemHandlerExtension::TryGetEntitySystemComponent(*systems, player) && player)
        player->OnPlayerCountrySelected() += [this](const CountryPtr& country) { PlayerCountrySelected(country); };
    if (auto* handler = TQ::Gameplay::Planet::CountryHandler::From(systems)) {
        handler->OnRegionStatusChanged += [this](const CountryPtr& c, const RegionPtr& r) { RegionStatusChanged(c, r); };
        handler->OnRegionTerritoryChanged += [this](const CountryPtr& c, const RegionPtr& r) { RegionTerritoryChanged(c, r); };
    }
    _battleHandler = system.GetEntityComponent<BattleHandler>(true);
}

void RegionArmyHandler::PlayerCountrySelected(const CountryPtr& country) {
    _playerCountry = country;
    if (!country) return;
    for (const auto& region : country->Regions())
        if (RegionTypes::IsFactory(*region)) Register(region);
}

void RegionArmyHandler::RegionStatusChanged(const CountryPtr& country, const RegionPtr& region) {
    if (!region) return;
    // All three conditions are tested afresh on each status change, so one handler covers both
    // joining and leaving. Repeated calls do no harm, as Register and Unregister ignore a region
    // already in the wanted state.
    bool playerFactory = country && country == _playerCountry && RegionTypes::IsFactory(*region);
    if (playerFactory) Register(region);
    else Unregister(region->Key());
}

void RegionArmyHandler::RegionTerritoryChanged(const CountryPtr&, const RegionPtr& region) {
    // Moves of owner raise no status change; a region the player no longer holds stops growing.
    if (!region || !IsRegistered(region->Key())) return;
    // The country is asked for the region by key and the answer compared by pointer, so a
    // different region object under the same key also ends the registration.
    if (!_playerCountry || _playerCountry->GetRegion(region->Key()) != region) Unregister(region->Key());
}

void RegionArmyHandler::Register(const RegionPtr& region) {
    // _registered answers membership quickly and _regionFactories keeps the joining order; both
    // must change together, here and in Unregister.
    if (!_registered.insert(region->Key()).second) return;
    _regionFactories.push_back(region);
}

void RegionArmyHandler::Unregister(const std::string& regionKey) {
    if (_registered.erase(regionKey) == 0) return;
    _regionFactories.erase(std::remove_if(_regionFactories.begin(), _regionFactories.end(),
                                          [&](const RegionPtr& r) { return r->Key() == regionKey; }),
                           _regionFactories.end());
}

std::shared_ptr<RegionArmyData> RegionArmyHandler::CreateArmyData(IRegion& region) const {
    auto troops = std::make_shared<RegionArmyData>();
    for (const auto& building : region.Buildings()) {
        auto it = _factories.find(building->Key());
        if (it == _factories.end()) continue;
        // The level serves as the starting amount, so a building at level 0 starts with no units.
        // The entry's own level stays 0 until Grow lifts it.
        troops->Data.emplace_back(it->second->ArmyKey(), float(building->Level()), 0);
    }
    return troops;
}

void RegionArmyHandler::Tick() {
    // Storing a new record raises the region's change event; listeners may change the registry.
    const std::vector<RegionPtr> regions = _regionFactories;
    for (const auto& region : regions) {
        auto troops = RegionTroops::Of(*region);
        // A missing record is created even for a region in battle; only the growth below is held
        // back. Outside battle a new record grows in the same tick: a factory at level 2 starts
        // with 2 units and has 3 after a step of 1, if the cap allows.
        if (!troops) {
            troops = CreateArmyData(*region);
            RegionTroops::Replace(*region, troops, false);
        }
        if (_battleHandler && _battleHandler->InBattle(region)) continue;
        Grow(*region, *troops);
        OnRegionUpdated.Invoke(region);
    }
}

void RegionArmyHandler::Grow(IRegion& region, RegionArmyData& troops) const {
    for (const auto& building : region.Buildings()) {
        int level = building->Level();
        if (level == 0) continue;
        auto it = _factories.find(building->Key());
        if (it == _factories.end()) continue;
        const GenerationFactoryData& factory = *it->second;
        // The search runs from the back, so if an army type has several entries the last one
        // grows.
        auto entry = std::find_if(troops.Data.rbegin(), troops.Data.rend(),
                                  [&](const RegionArmyElementData& e) { return e.ArmyKey == factory.ArmyKey(); });
        RegionArmyElementData* element = nullptr;
        if (entry == troops.Data.rend()) {
            troops.Data.emplace_back(factory.ArmyKey(), float(level), 0);
            element = &troops.Data.back();
        } else {
            element = &*entry;
        }
        // The level only rises here; an entry already above the building's level keeps its own.
        element->Level = std::max(element->Level, level);
        // With 9.5 units, a step of 1 and a cap of 10 the result is 10, not 10.5. An amount
        // already above the cap is cut down to it.
        element->Amount = std::min(element->Amount + _generationMultiplier, float(factory.MaxUnitsCount()));
    }
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::RegionArmyHandler, "TQ.Gameplay.Controllers.RegionArmyHandler", TickableEntity, IEntityComponentInit);

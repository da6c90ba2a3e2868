/*
 * Loads the army and building tables on demand, links each factory to its army type, and computes
 * unit and region power from them. The dictionaries are built from the tables and kept beside
 * them, so each stage pulls in the one before it. Loading buildings also loads armies, because the
 * factories need them for binding.
 */
#include "world/Units/UnitLoader.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "world/Countries/RegionTroops.h"

#include <nlohmann/json.hpp>

namespace {

template <class T>
std::vector<std::shared_ptr<T>> LoadTable(const char* path) {
    auto found = Engine::Assets::LoadAll<T>(path);
    // Typed assets found under the path win; the single file is tried only when there are none. If
    // neither yields anything the table is empty, and the caller keeps that result without trying
    // again.
    if (!found.empty()) return found;
    auto json = Engine::Assets::Exists(path) ? Engine::Assets::LoadJson(path) : std::nullopt;
    if (!json || !json->contains("assets") || !(*json)["assets"].is_array()) return found;
    for (const auto& typed : (*json)["assets"]) {
        auto object = Engine::Assets::Instantiate(typed);
        if (auto* t = dynamic_cast<T*>(object.get())) {
            // Ownership passes to the shared pointer only after the cast succeeds; an entry of
            // another type stays with its first owner and is destroyed at the end of the pass.
            object.release();
            found.push_back(std::shared_ptr<T>(t));
        }
    }
    return found;
}

template <class T>
std::map<std::string, std::shared_ptr<T>> ByKey(const std::vector<std::shared_ptr<T>>& list, const char* what) {
    std::map<std::string, std::shared_ptr<T>> out;
    // emplace refuses a key already present, so a duplicate stops the build instead of silently
    // hiding one of the two items.
    for (const auto& item : list)
        if (!out.emplace(item->Key(), item).second)
            throw std::runtime_error(std::string("Duplicate ") + what + " key " + item->Key());
    return out;
}

// Every factory of the table gets the army type its key names (the first with that key).
void BindArmies(const std::vector<std::shared_ptr<GenerationBuildingData>>& buildings,
                const std::vector<std::shared_ptr<GenerationArmyData>>& armies) {
    for (const auto& building : buildings) {
        auto* factory = dynamic_cast<GenerationFactoryData*>(building.get());
        if (!factory) continue;
        auto army = std::find_if(armies.begin(), armies.end(), [&](const auto& a) { return a && a->Key() == factory->ArmyKey(); });
        // An unknown key clears the binding, so a factory object bound earlier does not keep an
        // army from another table.
        factory->SetArmy(army == armies.end() ? nullptr : *army);
    }
}

}  // namespace

UnitLoader::UnitLoader(Armies armies, Buildings buildings) : _armyData(std::move(armies)), _buildingData(std::move(buildings)) {
    // The parameters have been moved from by now, so the binding must read the members.
    BindArmies(*_buildingData, *_armyData);
}

const UnitLoader::Armies& UnitLoader::ArmyData() const {
    if (!_armyData) _armyData = LoadTable<GenerationArmyData>(ArmiesPath);
    return *_armyData;
}

const UnitLoader::Buildings& UnitLoader::BuildingData() const {
    if (!_buildingData) {
        _buildingData = LoadTable<GenerationBuildingData>(BuildingsPath);
        // Going through ArmyData gives the factories the same army objects that this loader hands
        // out elsewhere.
        BindArmies(*_buildingData, ArmyData());
    }
    return *_buildingData;
}

const std::map<std::string, std::shared_ptr<GenerationArmyData>>& UnitLoader::ArmiesDictionary() const {
    if (!_armiesDictionary) _armiesDictionary = ByKey(ArmyData(), "army");
    return *_armiesDictionary;
}

const std::map<std::string, std::shared_ptr<GenerationBuildingData>>& UnitLoader::BuildingsDictionary() const {
    if (!_buildingsDictionary) _buildingsDictionary = ByKey(BuildingData(), "building");
    return *_buildingsDictionary;
}

std::vector<std::string> UnitLoader::ArmyKeys() const {
    std::vector<std::string> keys;
    for (const auto& a : ArmyData()) keys.push_back(a->Key());
    return keys;
}

int UnitLoader::UnitPower(const std::string& armyKey, int level) const {
    const auto& armies = ArmiesDictionary();
    auto it = armies.find(armyKey);
    // An unknown key throws here, while GetArmyPower skips such entries.
    if (it == armies.end() || !it->second) throw std::out_of_range("No army type " + armyKey + " in the army table");
    return it->second->GetPower(level);
}

float UnitLoader::GetArmyPower(const IRegion& region, float& maxPower) const {
    // Cleared before any return, so a region without troops, or with plain strength, reports a
    // capacity of 0.
    maxPower = 0;
    auto troops = RegionTroops::Of(region);
    if (!troops) return 0;
    // Plain strength is already a power figure, so it is not multiplied by any unit's power.
    if (troops->IsPlainStrength()) return troops->Data[0].Amount;
    const auto& armies = ArmiesDictionary();
    float power = 0;
    for (const auto& e : troops->Data) {
        auto it = armies.find(e.ArmyKey);
        if (it == armies.end() || !it->second) continue;
        // Each entry counts at its own level: 10 units whose power is 4 at that level add 40.
        power += e.Amount * float(it->second->GetPower(e.Level));
    }
    const auto& buildings = BuildingsDictionary();
    auto& estate = const_cast<IRegion&>(region);  // the building list is only read
    for (const auto& b : estate.Buildings()) {
        // An unbuilt factory adds no capacity.
        if (b->Level() == 0) continue;
        auto it = buildings.find(b->Key());
        if (it == buildings.end()) continue;
        auto* factory = dynamic_cast<GenerationFactoryData*>(it->second.get());
        if (!factory) continue;
        auto army = armies.find(factory->ArmyKey());
        if (army == armies.end() || !army->second) continue;
        // The building's level serves as the level of the units it could hold: a cap of 20 at a
        // unit power of 4 adds 80. This does not limit the power returned, which may exceed it.
        maxPower += float(factory->MaxUnitsCount() * army->second->GetPower(b->Level()));
    }
    return power;
}



#include "world/Units/UnitLoader.h"

#include <optional>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "world/Countries/RegionTroops.h"

#include <nlohmann/json.hpp>

namespace {

struct Tables {
    std::optional<std::vector<std::shared_ptr<GenerationArmyData>>> armies;
    std::optional<std::vector<std::shared_ptr<GenerationBuildingData>>> buildings;
    std::optional<std::map<std::string, std::shared_ptr<GenerationArmyData>>> armiesByKey;
    std::optional<std::map<std::string, std::shared_ptr<GenerationBuildingData>>> buildingsByKey;
};

Tables& State() {
    static Tables t;
    return t;
}

template <class T>
std::vector<std::shared_ptr<T>> LoadTable(const char* path) {
    auto found = Engine::Assets::LoadAll<T>(path);
    if (!found.empty()) return found;
    auto json = Engine::Assets::Exists(path) ? Engine::Assets::LoadJson(path) : std::nullopt;
    if (!json || !json->contains("assets") || !(*json)["assets"].is_array()) return found;
    for (const auto& typed : (*json)["assets"]) {
        auto object = Engine::Assets::Instantiate(typed);
        if (auto* t = dynamic_cast<T*>(object.get())) {
            object.release();
            found.push_back(std::shared_ptr<T>(t));
        }
    }
    return found;
}

template <class T>
std::map<std::string, std::shared_ptr<T>> ByKey(const std::vector<std::shared_ptr<T>>& list, const char* what) {
    std::map<std::string, std::shared_ptr<T>> out;
    for (const auto& item : list)
        if (!out.emplace(item->Key(), item).second)
            throw std::runtime_error(std::string("Duplicate ") + what + " key " + item->Key());
    return out;
}

}  // namespace

const std::vector<std::shared_ptr<GenerationArmyData>>& UnitLoader::ArmyData() {
    auto& s = State();
    if (!s.armies) s.armies = LoadTable<GenerationArmyData>(ArmiesPath);
    return *s.armies;
}

const std::vector<std::shared_ptr<GenerationBuildingData>>& UnitLoader::BuildingData() {
    auto& s = State();
    if (!s.buildings) s.buildings = LoadTable<GenerationBuildingData>(BuildingsPath);
    return *s.buildings;
}

const std::map<std::string, std::shared_ptr<GenerationArmyData>>& UnitLoader::ArmiesDictionary() {
    auto& s = State();
    if (!s.armiesByKey) s.armiesByKey = ByKey(ArmyData(), "army");
    return *s.armiesByKey;
}

const std::map<std::string, std::shared_ptr<GenerationBuildingData>>& UnitLoader::BuildingsDictionary() {
    auto& s = State();
    if (!s.buildingsByKey) s.buildingsByKey = ByKey(BuildingData(), "building");
    return *s.buildingsByKey;
}

std::vector<std::string> UnitLoader::ArmyKeys() {
    std::vector<std::string> keys;
    for (const auto& a : ArmyData()) keys.push_back(a->Key());
    return keys;
}

int UnitLoader::UnitPower(const std::string& armyKey, int level) {
    const auto& armies = ArmiesDictionary();
    auto it = armies.find(armyKey);
    if (it == armies.end() || !it->second) throw std::out_of_range("No army type " + armyKey + " in the army table");
    return it->second->GetPower(level);
}

float UnitLoader::GetArmyPower(const IRegion& region, float& maxPower) {
    maxPower = 0;
    auto troops = RegionTroops::Of(region);
    if (!troops) return 0;
    if (troops->IsPlainStrength()) return troops->Data[0].Amount;
    const auto& armies = ArmiesDictionary();
    float power = 0;
    for (const auto& e : troops->Data) {
        auto it = armies.find(e.ArmyKey);
        if (it == armies.end() || !it->second) continue;
        power += e.Amount * float(it->second->GetPower(e.Level));
    }
    const auto& buildings = BuildingsDictionary();
    auto& estate = const_cast<IRegion&>(region);  // the building list is only read
    for (const auto& b : estate.Buildings()) {
        if (b->Level() == 0) continue;
        auto it = buildings.find(b->Key());
        if (it == buildings.end()) continue;
        auto* factory = dynamic_cast<GenerationFactoryData*>(it->second.get());
        if (!factory) continue;
        auto army = armies.find(factory->ArmyKey());
        if (army == armies.end() || !army->second) continue;
        maxPower += float(factory->MaxUnitsCount() * army->second->GetPower(b->Level()));
    }
    return power;
}

void UnitLoader::SetData(std::vector<std::shared_ptr<GenerationArmyData>> armies,
                         std::vector<std::shared_ptr<GenerationBuildingData>> buildings) {
    auto& s = State();
    s = Tables{};
    s.armies = std::move(armies);
    s.buildings = std::move(buildings);
}

void UnitLoader::Reset() { State() = Tables{}; }

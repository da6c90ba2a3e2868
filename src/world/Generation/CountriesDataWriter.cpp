/*
 * Patches authored country JSON with the state of the live regions. Each region entry of the text
 * is matched by key to a live region, whose army power, buildings and armies replace the stored
 * ones. Because the text is parsed into ordered JSON and dumped again, the other members and their
 * order survive.
 */
#include "world/Generation/CountriesDataWriter.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "world/Countries/TransformData.h"
#include "world/Countries/Unit.h"

#include <nlohmann/json.hpp>

namespace TQ::Gameplay::Planet {

namespace {

using OrderedJson = CountriesDataWriter::OrderedJson;

// Rounds in double, so that the written number stays short: 0.1234567f scales to about 12345.67,
// rounds to 12346 and is written as 0.12346.
OrderedJson Vec(const glm::vec3& v) {
    auto r = [](float f) {
        double d = std::round(double(f) * 1e5) / 1e5;
        return d == 0.0 ? 0.0 : d;  // no "-0.0"
    };
    return OrderedJson{{"x", r(v.x)}, {"y", r(v.y)}, {"z", r(v.z)}};
}

}  // namespace

OrderedJson CountriesDataWriter::ArmyJson(const IArmy& army) {
    return OrderedJson{{"_key", army.Key()}, {"_level", army.Level()}};
}

OrderedJson CountriesDataWriter::BuildingJson(const IBuilding& building) {
    OrderedJson j{{"_key", building.Key()}, {"_level", building.Level()}};
    // The model key and the placement are optional members: they are left out, not written empty,
    // when the building has none.
    if (auto* b = dynamic_cast<const Building*>(&building); b && !b->ModelKey().empty()) j["_modelKey"] = b->ModelKey();
    if (const auto& t = building.GetTransformData())
        j["_transformData"] = OrderedJson{{"Position", Vec(t->Position)}, {"Rotation", Vec(t->Rotation)}, {"Scale", Vec(t->Scale)}};
    return j;
}

std::string CountriesDataWriter::Write(const std::string& countriesData, const std::vector<std::shared_ptr<IRegion>>& regions) {
    std::map<std::string, IRegion*> byKey;
    for (const auto& r : regions) byKey[r->Key()] = r.get();
    OrderedJson data = OrderedJson::parse(countriesData);
    for (auto& country : data.at("_countries"))
        for (auto& region : country.at("_countryRegions")) {
            const std::string key = region.at("_regionKey").get<std::string>();
            auto it = byKey.find(key);
            // A stale or mistyped key stops the whole write here, before any text is returned, so
            // the caller never gets a half-updated result.
            if (it == byKey.end()) throw std::runtime_error("Region " + key + " of the country data is not on the planet");
            IRegion& live = *it->second;
            region["_armyPower"] = live.ArmyPower();
            OrderedJson buildings = OrderedJson::array(), armies = OrderedJson::array();
            for (const auto& b : live.Buildings()) buildings.push_back(BuildingJson(*b));
            for (const auto& a : live.Armies()) armies.push_back(ArmyJson(*a));
            region["_buildings"] = std::move(buildings);
            region["_armies"] = std::move(armies);
        }
    return data.dump() + "\n";
}

}  // namespace TQ::Gameplay::Planet

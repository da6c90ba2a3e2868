/*
 * Converts a region's metadata dictionary to tagged JSON and back. Write finds a value's concrete
 * type by casts and puts its tag and fields under the key's number; Read picks the class from the
 * tag and rebuilds the value. Both sides must agree on tags and member names, so a new value type
 * needs a branch in each. Read handles entries one by one, so a bad one costs only itself.
 */
#include "world/Countries/MetaDataCodec.h"

#include <string>

#include "engine/core/Log.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"

#include <nlohmann/json.hpp>

using Engine::Json;

Json MetaDataCodec::Write(const MetaDataDictionary& metadata) {
    Json out = Json::object();
    for (const auto& [key, value] : metadata) {
        Json v;
        if (auto army = RegionTroops::Of(value)) {
            Json data = Json::array();
            for (const auto& e : army->Data) data.push_back(Json{{"ArmyKey", e.ArmyKey}, {"Amount", e.Amount}, {"Level", e.Level}});
            v = Json{{"$t", "RegionArmyData"}, {"Data", data}};
        } else if (RegionTypes::IsFactory(value)) {
            v = Json{{"$t", "FactoryRegionType"}};
        } else if (RegionTypes::IsEconomic(value)) {
            v = Json{{"$t", "EconomicRegionType"}};
        } else if (auto rebellion = std::dynamic_pointer_cast<RebellionData>(value)) {
            v = Json{{"$t", "RebellionData"}, {"CurrentProgress", rebellion->CurrentProgress}};
        } else if (auto boxed = std::dynamic_pointer_cast<IntMetaData>(value)) {
            v = Json{{"$t", "Int"}, {"Value", boxed->Value}};
        } else {
            continue;
        }
        // JSON member names are strings, so the enum key goes out as decimal text: Army becomes
        // "1".
        out[std::to_string(static_cast<int>(key))] = std::move(v);
    }
    return out;
}

std::shared_ptr<MetaDataDictionary> MetaDataCodec::Read(const Json& json) {
    // Null means there was no object at all; an empty object gives an empty dictionary.
    if (!json.is_object()) return nullptr;
    auto out = std::make_shared<MetaDataDictionary>();
    for (const auto& [name, v] : json.items()) {
        try {
            size_t used = 0;
            int key = std::stoi(name, &used);
            // stoi stops at the first non-digit, so "1x" would pass as 1; used is then 1 against a
            // size of 2, and the entry is refused.
            if (used != name.size()) throw std::invalid_argument("key");
            const std::string tag = v.at("$t").get<std::string>();
            MetaDataValue value;
            if (tag == "RegionArmyData") {
                auto army = std::make_shared<RegionArmyData>();
                // An element lacking a member throws out of the loop, and as the dictionary is
                // written only after it, the whole army entry is dropped, not just that element.
                for (const auto& e : v.at("Data"))
                    army->Data.emplace_back(e.at("ArmyKey").get<std::string>(), e.at("Amount").get<float>(), e.at("Level").get<int>());
                value = army;
            } else if (tag == "FactoryRegionType") {
                value = std::make_shared<FactoryRegionType>();
            } else if (tag == "EconomicRegionType") {
                value = std::make_shared<EconomicRegionType>();
            } else if (tag == "RebellionData") {
                auto rebellion = std::make_shared<RebellionData>();
                rebellion->CurrentProgress = v.at("CurrentProgress").get<float>();
                value = rebellion;
            } else if (tag == "Int") {
                value = std::make_shared<IntMetaData>(v.at("Value").get<int>());
            } else {
                Engine::Log::Warning("Region metadata {} has an unknown tag {}; skipped", name, tag);
                continue;
            }
            (*out)[static_cast<RegionMetaData>(key)] = std::move(value);
        } catch (const std::exception& e) {
            Engine::Log::Warning("Region metadata {} could not be read: {}", name, e.what());
        }
    }
    return out;
}

#include "world/Planet/PlanetSaveSubject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "world/Countries/JsonMath.h"
#include "world/Countries/MetaDataCodec.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

using Engine::Json;

Json CountrySaveData::ToJson() const {
    Json buildings = Json::array();
    for (const auto& b : Buildings) {
        Json entry{{"Level", b.Level}, {"Key", b.Key}};
        if (b.TransformInfo) entry["TransformInfo"] = *b.TransformInfo;
        buildings.push_back(std::move(entry));
    }
    Json armies = Json::array();
    for (const auto& a : Armies) armies.push_back(Json{{"Level", a.Level}, {"Key", a.Key}});
    Json out{{"CountryKey", CountryKey}, {"RegionKey", RegionKey}, {"CapitalKey", CapitalKey}, {"CountryName", CountryName},
             {"Explored", Explored}, {"Buildings", buildings}, {"Armies", armies}};
    out["MetaData"] = MetaData ? MetaDataCodec::Write(*MetaData) : Json();
    return out;
}

void CountrySaveData::FromJson(const Json& j) {
    CountryKey = j.value("CountryKey", std::string());
    CapitalKey = j.value("CapitalKey", std::string());
    CountryName = j.value("CountryName", std::string());
    Explored = j.value("Explored", false);
    Buildings.clear();
    if (auto it = j.find("Buildings"); it != j.end() && it->is_array())
        for (const auto& b : *it) {
            BuildingSaveData entry{b.value("Level", 0), b.value("Key", std::string()), nullptr};
            if (auto t = b.find("TransformInfo"); t != b.end() && t->is_object())
                entry.TransformInfo = std::make_shared<TransformData>(t->get<TransformData>());
            Buildings.push_back(std::move(entry));
        }
    Armies.clear();
    if (auto it = j.find("Armies"); it != j.end() && it->is_array())
        for (const auto& a : *it) Armies.push_back({a.value("Level", 0), a.value("Key", std::string())});
    auto meta = j.find("MetaData");
    MetaData = meta != j.end() ? MetaDataCodec::Read(*meta) : nullptr;
}

void CountrySaveData::Load(const SaveLoad::SaveData& data) {
    if (data.Data.IsNull()) return;
    try {
        FromJson(data.Data.AsJson());
    } catch (const std::exception& e) {
        Engine::Log::Warning("Saved region {} could not be read: {}", RegionKey, e.what());
    }
}

SaveLoad::SaveData CountrySaveData::GetData() {
    // The record is copied, its shared parts (metadata, placements) are not.
    auto snapshot = std::make_shared<CountrySaveData>(*this);
    return SaveLoad::SaveData(RegionKey, Engine::SaveValue::Live([snapshot] { return snapshot->ToJson(); }, "CountrySaveData"));
}

void PlanetSaveSubject::Init(PlanetSystem& planet) {
    _regionsToSave.clear();
    _planet = &planet;
    CountryHandler* handler = nullptr;
    if (planet.TryGetEntityComponent<CountryHandler>(handler) && handler) {
        _countryHandler = handler;
        handler->OnRegionTerritoryChanged += [this](auto country, auto region) { RegionTerritoryChanged(country, region); };
        handler->OnRegionStatusChanged += [this](auto country, auto region) { RegionChanged(country, region); };
    }
}

void PlanetSaveSubject::RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (!region || !country || !country->GetRegion(region->Key())) return;
    auto record = std::make_shared<CountrySaveData>();
    for (const auto& a : region->Armies()) record->Armies.push_back({a->Level(), a->Key()});
    for (const auto& b : region->Buildings()) record->Buildings.push_back({b->Level(), b->Key(), b->GetTransformData()});
    auto capital = country->Capital();
    record->CountryKey = country->Key();
    record->RegionKey = region->Key();
    record->CountryName = country->Name();
    record->CapitalKey = capital ? capital->Key() : std::string();
    record->Explored = region->Explored();
    record->MetaData = region->MetaData();
    _regionsToSave.push_back(std::move(record));
    OnDataChanged.Invoke(*this);
}

SaveLoad::SaveData PlanetSaveSubject::GetData() {
    while (!_regionsToSave.empty()) {
        auto record = _regionsToSave.front();
        _regionsToSave.pop_front();
        OnDataChanged.Invoke(*record);
        if (std::find(_savedRegions.begin(), _savedRegions.end(), record->RegionKey) == _savedRegions.end())
            _savedRegions.push_back(record->RegionKey);
    }
    return SaveLoad::SaveData(_planetKey, Engine::SaveValue::Record(Json(_savedRegions), "list<string>"), _defaultSlot);
}

void PlanetSaveSubject::Load(const SaveLoad::SaveData& data) {
    _loadedCountries = std::make_shared<std::vector<std::shared_ptr<CountrySaveData>>>();
    _savedRegions.clear();
    Json list;
    if (data.Data.Tag() == Engine::SaveTag::Record) list = data.Data.AsJson();
    bool valid = list.is_array() && std::all_of(list.begin(), list.end(), [](const Json& k) { return k.is_string(); });
    if (!valid) return;
    for (const auto& k : list) {
        auto record = std::make_shared<CountrySaveData>();
        record->RegionKey = k.get<std::string>();
        OnLoadRequest.Invoke(*record);
        _loadedCountries->push_back(record);
        _savedRegions.push_back(record->RegionKey);
    }
}

void PlanetSaveSubject::Reflect(Engine::TypeBuilder<PlanetSaveSubject>& t) {
    t.Field("_active", &PlanetSaveSubject::_active)
        .Field("_defaultSlot", &PlanetSaveSubject::_defaultSlot)
        .Field("_planetKey", &PlanetSaveSubject::_planetKey);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::PlanetSaveSubject, "TQ.Gameplay.Planet.PlanetSaveSubject",
            TQ::Gameplay::Planet::IPlanetComponentInit);

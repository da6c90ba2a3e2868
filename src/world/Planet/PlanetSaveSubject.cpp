/*
 * Turns region changes into queued records and hands them out when the save is collected.
 * RegionTerritoryChanged builds a record, queues it and asks for a flush; GetData drains the queue
 * through OnDataChanged and returns the list of saved region keys. Loading runs the other way: the
 * key list is read first, then OnLoadRequest is raised with one record per key, which
 * CountrySaveData::Load can fill from stored data. Init empties the queue but keeps the loaded
 * records and the saved keys.
 */
#include "world/Planet/PlanetSaveSubject.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/SaveSystem/SMLogger.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "world/Countries/JsonMath.h"
#include "world/Countries/MetaDataCodec.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

using Engine::Json;
using Game::SaveSystem::Core::SMLogger;

Json CountrySaveData::ToJson() const {
    Json buildings = Json::array();
    for (const auto& b : Buildings) {
        Json entry{{"Level", b.Level}, {"Key", b.Key}};
        // The entry is left out when there is no placement, and FromJson turns a missing entry
        // back into a null pointer.
        if (b.TransformInfo) entry["TransformInfo"] = *b.TransformInfo;
        buildings.push_back(std::move(entry));
    }
    Json armies = Json::array();
    for (const auto& a : Armies) armies.push_back(Json{{"Level", a.Level}, {"Key", a.Key}});
    Json out{{"CountryKey", CountryKey}, {"RegionKey", RegionKey}, {"CapitalKey", CapitalKey}, {"CountryName", CountryName},
             {"Explored", Explored}, {"Buildings", buildings}, {"Armies", armies}};
    // Absent metadata is written as an explicit null, so the key is present in each record.
    out["MetaData"] = MetaData ? MetaDataCodec::Write(*MetaData) : Json();
    return out;
}

namespace {
// A field of a stored record: the fallback when absent, an error naming it when its type is wrong.
template <class T>
T Field(const Json& j, const char* name, T fallback) {
    auto it = j.find(name);
    // A stored null counts as absent: "Level": null gives the fallback 0, while "Level": "3"
    // throws below.
    if (it == j.end() || it->is_null()) return fallback;
    bool fits;
    // bool must be tested first because is_integral_v<bool> is true; otherwise a stored true would
    // be checked as an integer and refused. For an int, 2.5 is refused as well, since it is not an
    // integer number.
    if constexpr (std::is_same_v<T, bool>) fits = it->is_boolean();
    else if constexpr (std::is_integral_v<T>) fits = it->is_number_integer();
    else fits = it->is_string();
    if (!fits) throw std::runtime_error(fmt::format("\"{}\" holds {}", name, SMLogger::WithArticle(it->type_name())));
    return it->get<T>();
}

// Returns null for an absent or null list, which callers treat as empty. The pointer leads into j
// and is valid only while j lives unchanged.
const Json* ArrayField(const Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw std::runtime_error(fmt::format("\"{}\" holds {}, not a list", name, SMLogger::WithArticle(it->type_name())));
    return &*it;
}
}  // namespace

// Replaces the whole record except RegionKey, which stays as the caller set it. Fields absent from
// the input fall back to their defaults rather than keeping earlier values: a record without
// "Armies" ends with no armies. Throws on a wrong type, and Load turns that into a log entry.
void CountrySaveData::FromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error(fmt::format("the record is {}, not an object", SMLogger::WithArticle(j.type_name())));
    // Read whole before anything is taken, so a bad field leaves the record as it was.
    std::string countryKey = Field<std::string>(j, "CountryKey", {});
    std::string capitalKey = Field<std::string>(j, "CapitalKey", {});
    std::string countryName = Field<std::string>(j, "CountryName", {});
    bool explored = Field(j, "Explored", false);
    std::vector<BuildingSaveData> buildings;
    if (const Json* list = ArrayField(j, "Buildings"))
        for (const auto& b : *list) {
            if (!b.is_object()) throw std::runtime_error(fmt::format("a building is {}, not an object", SMLogger::WithArticle(b.type_name())));
            BuildingSaveData entry{Field(b, "Level", 0), Field<std::string>(b, "Key", {}), nullptr};
            // A placement that is not an object is skipped without an error, unlike a wrong Level
            // or Key, and the building is kept with a null placement.
            if (auto t = b.find("TransformInfo"); t != b.end() && t->is_object())
                entry.TransformInfo = std::make_shared<TransformData>(t->get<TransformData>());
            buildings.push_back(std::move(entry));
        }
    std::vector<ArmySaveData> armies;
    if (const Json* list = ArrayField(j, "Armies"))
        for (const auto& a : *list) {
            if (!a.is_object()) throw std::runtime_error(fmt::format("an army is {}, not an object", SMLogger::WithArticle(a.type_name())));
            armies.push_back({Field(a, "Level", 0), Field<std::string>(a, "Key", {})});
        }
    auto meta = j.find("MetaData");
    auto metaData = meta != j.end() ? MetaDataCodec::Read(*meta) : nullptr;
    // Moving strings, vectors and shared pointers does not throw here, so the fields are taken all
    // together or not at all.
    CountryKey = std::move(countryKey);
    CapitalKey = std::move(capitalKey);
    CountryName = std::move(countryName);
    Explored = explored;
    Buildings = std::move(buildings);
    Armies = std::move(armies);
    MetaData = std::move(metaData);
}

void CountrySaveData::Load(const SaveLoad::SaveData& data) {
    // No stored value is a normal case and passes without a log entry.
    if (data.Data.IsNull()) return;
    if (data.Data.Tag() != Engine::SaveTag::Record) {
        Engine::Log::Error("Save record {} holds {} value, not a region record; the region keeps its generated state", RegionKey,
                           SMLogger::WithArticle(data.Data.TypeName()));
        return;
    }
    // Exceptions stop here, so one unreadable record does not break off the loop that requests the
    // remaining regions.
    try {
        FromJson(data.Data.AsJson());
    } catch (const std::exception& e) {
        Engine::Log::Error("Save record {} could not be read ({}); the region keeps its generated state", RegionKey, e.what());
    }
}

SaveLoad::SaveData CountrySaveData::GetData() {
    // The record is copied, its shared parts (metadata, placements) are not.
    auto snapshot = std::make_shared<CountrySaveData>(*this);
    // The lambda shares ownership of the snapshot, so the value stays usable after this record is
    // gone. ToJson runs when the lambda is called, not here.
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
    // The country must hold the region at the time of the event; a report pairing a region with a
    // country that does not have it queues nothing.
    if (!region || !country || !country->GetRegion(region->Key())) return;
    auto record = std::make_shared<CountrySaveData>();
    for (const auto& a : region->Armies()) record->Armies.push_back({a->Level(), a->Key()});
    for (const auto& b : region->Buildings()) record->Buildings.push_back({b->Level(), b->Key(), b->GetTransformData()});
    auto capital = country->Capital();
    record->CountryKey = country->Key();
    record->RegionKey = region->Key();
    record->CountryName = country->Name();
    // A country without a capital is stored with an empty CapitalKey.
    record->CapitalKey = capital ? capital->Key() : std::string();
    record->Explored = region->Explored();
    record->MetaData = region->MetaData();
    // Queued before the event is raised, so a listener that calls GetData at once already finds
    // it. Two changes of one region before a flush give two records, handed over oldest first, so
    // the newer state comes last.
    _regionsToSave.push_back(std::move(record));
    OnDataChanged.Invoke(*this);
    // A conquest is written at the end of its frame, not at the next periodic flush.
    SaveLoad::SaveLoad::FlushAtEndOfFrame();
}

// Collecting changes state: the queue is empty afterwards, while the key list keeps growing. With
// "a" already saved and records for "b" and "a" queued, both records are announced and the list
// becomes "a", "b".
SaveLoad::SaveData PlanetSaveSubject::GetData() {
    while (!_regionsToSave.empty()) {
        // The shared pointer is copied before the pop so the record outlives its place in the
        // queue. Popping before the event means a nested GetData does not announce it again, and
        // records queued by a listener are still drained by this loop.
        auto record = _regionsToSave.front();
        _regionsToSave.pop_front();
        OnDataChanged.Invoke(*record);
        if (std::find(_savedRegions.begin(), _savedRegions.end(), record->RegionKey) == _savedRegions.end())
            _savedRegions.push_back(record->RegionKey);
    }
    // The full list is returned even when nothing was queued, because it stands for all saved
    // regions and not just the latest ones.
    return SaveLoad::SaveData(_planetKey, Engine::SaveValue::Record(Json(_savedRegions), "list<string>"), _defaultSlot);
}

void PlanetSaveSubject::Load(const SaveLoad::SaveData& data) {
    // Both lists are reset before any early return, so a failed or empty load leaves no regions
    // from a previous one. Countries() then gives an empty list, not null.
    _loadedCountries = std::make_shared<std::vector<std::shared_ptr<CountrySaveData>>>();
    _savedRegions.clear();
    if (data.Data.IsNull()) return;
    // Stays a JSON null for any tag but Record, so such values end in the same error branch as a
    // record that is not an array.
    Json list;
    if (data.Data.Tag() == Engine::SaveTag::Record) list = data.Data.AsJson();
    if (!list.is_array()) {
        Engine::Log::Error("Save record {} is not a list of region keys (it holds {}); the planet starts as generated", data.Key,
                           SMLogger::WithArticle(data.Data.Tag() == Engine::SaveTag::Record ? std::string(list.type_name()) : data.Data.TypeName()));
        return;
    }
    // Every key is checked before the first record is requested: a list of "a" and 5 loads
    // nothing, instead of stopping with only "a" loaded.
    for (const auto& k : list)
        if (!k.is_string()) {
            Engine::Log::Error("Save record {} lists {} among the region keys; the planet starts as generated", data.Key,
                               SMLogger::WithArticle(k.type_name()));
            return;
        }
    for (const auto& k : list) {
        auto record = std::make_shared<CountrySaveData>();
        // Set before the request because Key() returns it, and it is how a listener knows which
        // region is wanted.
        record->RegionKey = k.get<std::string>();
        OnLoadRequest.Invoke(*record);
        // The record is kept even if the request filled in nothing; it then holds its key and
        // default values.
        _loadedCountries->push_back(record);
        // Carried over so that the next GetData still lists regions that do not change in this
        // session.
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

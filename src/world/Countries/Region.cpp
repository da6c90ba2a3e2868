/*
 * Implements the region record: building it from JSON or another region, keeping its metadata and
 * passing on changes of its units. Metadata lives in two dictionaries, a persisted and a runtime
 * one, which GetMetaData reads as one. Units report level changes to the region only once chained,
 * through SubscribeToUnits for those loaded or copied and at once for those added by
 * AddBuildingType or AddArmyType. Chained handlers and metadata writers alike end in the region's
 * own change event.
 */
#include "world/Countries/Region.h"

#include "engine/core/TypeReflection.h"
#include "world/Countries/JsonMath.h"

using Engine::Json;

std::shared_ptr<Region> Region::CopyFrom(const IRegion& source) {
    auto copy = std::make_shared<Region>(source.Key());
    copy->_regionName = source.Name();
    // The level limits are not part of IRegion, so they stay 0 when the source is another
    // implementation.
    if (auto* r = dynamic_cast<const Region*>(&source)) {
        copy->_maxBuildingsLevel = r->_maxBuildingsLevel;
        copy->_maxArmiesLevel = r->_maxArmiesLevel;
    }
    copy->_armyPower = source.ArmyPower();
    copy->_regionVertices = source.Vertices();
    copy->_outlineVertices = source.OutlineVertices();
    copy->_middlePosition = source.MiddlePosition();
    auto& src = const_cast<IRegion&>(source);  // the unit lists are only read here
    for (const auto& b : src.Buildings()) copy->_buildings.push_back(Building::CopyFrom(*b));
    for (const auto& a : src.Armies()) copy->_armies.push_back(Army::CopyFrom(*a));
    return copy;
}

namespace {

template <class T>
std::shared_ptr<T> ReadUnit(const Json& j, const char* defaultType) {
    // Null here, or from the registry, makes FromJson leave the unit out instead of storing an
    // empty pointer.
    if (!j.is_object()) return nullptr;
    std::string type = j.value("$type", std::string(defaultType));
    auto unit = Engine::TypeRegistry::Instance().CreateAs<T>(type, j);
    return unit ? std::shared_ptr<T>(std::move(unit)) : nullptr;
}

}  // namespace

std::shared_ptr<Region> Region::FromJson(const Json& j) {
    auto r = std::make_shared<Region>(j.value("_regionKey", std::string()));
    r->_regionName = j.value("_regionName", std::string());
    r->_maxBuildingsLevel = j.value("_maxBuildingsLevel", 0);
    r->_maxArmiesLevel = j.value("_maxArmiesLevel", 0);
    r->_armyPower = j.value("_armyPower", 0);
    if (auto it = j.find("_regionVertices"); it != j.end() && it->is_array()) it->get_to(r->_regionVertices);
    if (auto it = j.find("_outlineVertices"); it != j.end() && it->is_array())
        for (const auto& p : *it) r->_outlineVertices.push_back(WorldJson::Vec3(p));
    if (auto it = j.find("_middlePosition"); it != j.end()) r->_middlePosition = WorldJson::Vec3(*it);
    if (auto it = j.find("_buildings"); it != j.end() && it->is_array())
        for (const auto& b : *it)
            if (auto unit = ReadUnit<Building>(b, "Building")) r->_buildings.push_back(unit);
    if (auto it = j.find("_armies"); it != j.end() && it->is_array())
        for (const auto& a : *it)
            if (auto unit = ReadUnit<Army>(a, "Army")) r->_armies.push_back(unit);
    return r;
}

MetaDataValue Region::GetMetaData(RegionMetaData type) const {
    // The runtime entry wins: with a persisted army of 10 and a runtime army of 4, the caller gets
    // the one of 4.
    if (_runtimeMetadata)
        if (auto it = _runtimeMetadata->find(type); it != _runtimeMetadata->end()) return it->second;
    if (_metadata)
        if (auto it = _metadata->find(type); it != _metadata->end()) return it->second;
    return nullptr;
}

void Region::SetExplored(bool explored) {
    _explored = explored;
    _onChanged.Invoke(*this);
}

void Region::AddMetaData(RegionMetaData type, MetaDataValue data, bool runtimeOnly) {
    if (!_metadata) _metadata = std::make_shared<MetaDataDictionary>();
    if (!_runtimeMetadata) _runtimeMetadata = std::make_shared<MetaDataDictionary>();
    if (runtimeOnly) {
        (*_runtimeMetadata)[type] = std::move(data);
    } else {
        (*_metadata)[type] = std::move(data);
        // An older runtime entry would otherwise hide the value just persisted, because
        // GetMetaData looks there first.
        _runtimeMetadata->erase(type);
    }
    _onChanged.Invoke(*this);
}

void Region::RemoveMetaData(RegionMetaData type) {
    if (_metadata) _metadata->erase(type);
    if (_runtimeMetadata) _runtimeMetadata->erase(type);
    _onChanged.Invoke(*this);
}

void Region::Chain(IUnit& unit) {
    // The handler captures this without owning it, so a chained unit must not raise its event
    // after the region is gone.
    unit.OnChanged() += [this](TQ::Gameplay::Base::IChangeNotifier&) { _onChanged.Invoke(*this); };
}

void Region::SubscribeToUnits() {
    // A second pass would add a second handler to each unit and raise the region's event twice per
    // change.
    if (_subscribed) return;
    for (auto& a : _armies) Chain(*a);
    for (auto& b : _buildings) Chain(*b);
    _subscribed = true;
}

void Region::AddBuildingType(const std::string& key) {
    auto building = std::make_shared<Building>(key);
    // The new building starts at the last one's place but in a TransformData of its own, so moving
    // one leaves the other alone. With no earlier transform it gets scale 1 at the origin.
    const TransformData* last = _buildings.empty() ? nullptr : _buildings.back()->GetTransformData().get();
    building->SetTransformData(last ? std::make_shared<TransformData>(last->Position, last->Rotation, last->Scale)
                                    : std::make_shared<TransformData>(glm::vec3(0), glm::vec3(0), glm::vec3(1)));
    Chain(*building);
    _buildings.push_back(std::move(building));
}

void Region::AddArmyType(const std::string& key) {
    auto army = std::make_shared<Army>(key);
    Chain(*army);
    _armies.push_back(std::move(army));
}

void Region::UpdateUnits(const std::vector<std::shared_ptr<IArmy>>& armies, const std::vector<std::shared_ptr<IBuilding>>& buildings) {
    // The lists are emptied before the arguments are read, so the region's own Armies() or
    // Buildings() must not be passed in.
    _armies.clear();
    _buildings.clear();
    for (const auto& a : armies) _armies.push_back(Army::CopyFrom(*a));
    for (const auto& b : buildings) _buildings.push_back(Building::CopyFrom(*b));
}

ENGINE_TYPE(Region, "Region");

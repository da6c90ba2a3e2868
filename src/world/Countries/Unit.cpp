/*
 * Implements level changes, copying and JSON loading for units. Copies are built from a key and
 * silent setters, so they start without subscribers and raise no event.
 */
#include "world/Countries/Unit.h"

#include "engine/core/TypeReflection.h"

// The event follows the store, so handlers read the clamped level. It is raised even when the
// level stays the same.
void Unit::SetLevel(int level) {
    SilentSetLevel(level);
    _onChanged.Invoke(*this);
}

void Unit::Reflect(Engine::TypeBuilder<Unit>& t) {
    t.Field("_key", &Unit::_key).Field("_level", &Unit::_level).Custom([](Unit& u, const Engine::Json& j) {
        // Older data names the key "_type".
        if (!j.contains("_key") && j.contains("_type") && j["_type"].is_string()) u._key = j["_type"].get<std::string>();
        // The field binding writes _level directly, past the clamp in SilentSetLevel, so the rule
        // is applied again here.
        if (u._level < 0) u._level = 0;
    });
}

std::shared_ptr<Army> Army::CopyFrom(const IArmy& army) {
    auto copy = std::make_shared<Army>(army.Key());
    copy->SilentSetLevel(army.Level());
    return copy;
}

std::shared_ptr<Building> Building::CopyFrom(const IBuilding& building) {
    auto copy = std::make_shared<Building>(building.Key());
    copy->SilentSetLevel(building.Level());
    // A source that is some other IBuilding leaves the copy's model key empty.
    if (auto* b = dynamic_cast<const Building*>(&building)) copy->_modelKey = b->_modelKey;
    if (const auto& t = building.GetTransformData()) copy->_transformData = std::make_shared<TransformData>(*t);
    return copy;
}

void Building::Reflect(Engine::TypeBuilder<Building>& t) {
    t.Field("_modelKey", &Building::_modelKey).Custom([](Building& b, const Engine::Json& j) {
        if (auto it = j.find("_transformData"); it != j.end() && it->is_object())
            b._transformData = std::make_shared<TransformData>(it->get<TransformData>());
    });
}

ENGINE_TYPE(Unit, "Unit");
ENGINE_TYPE(Army, "Army", Unit);
ENGINE_TYPE(Building, "Building", Unit);

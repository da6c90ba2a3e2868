/*
 * Converts a placement to and from JSON as three named vectors, each optional on reading.
 */
#include "world/Countries/TransformData.h"

#include <type_traits>

#include "world/Countries/JsonMath.h"

#include <nlohmann/json.hpp>

// Copies are made field by field.
static_assert(std::is_trivially_copyable_v<TransformData>);

// A value that is not an object leaves t untouched. Each read passes the current member along as
// its fallback, so partial data changes only what it names.
void from_json(const nlohmann::json& j, TransformData& t) {
    if (!j.is_object()) return;
    if (auto it = j.find("Position"); it != j.end()) t.Position = WorldJson::Vec3(*it, t.Position);
    if (auto it = j.find("Rotation"); it != j.end()) t.Rotation = WorldJson::Vec3(*it, t.Rotation);
    if (auto it = j.find("Scale"); it != j.end()) t.Scale = WorldJson::Vec3(*it, t.Scale);
}

void to_json(nlohmann::json& j, const TransformData& t) {
    j = nlohmann::json{{"Position", WorldJson::FromVec3(t.Position)}, {"Rotation", WorldJson::FromVec3(t.Rotation)},
                       {"Scale", WorldJson::FromVec3(t.Scale)}};
}

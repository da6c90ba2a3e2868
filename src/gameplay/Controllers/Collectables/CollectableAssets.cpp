/*
 * Turns authored JSON fields into pickup data and number ranges for the spawners. A missing field
 * passes silently and a malformed one is logged; either way the caller gets a usable value.
 */
#include "gameplay/Controllers/Collectables/CollectableAssets.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers::CollectableAssets {

DataList ReadDataList(const Engine::Json& fields, std::string_view name) {
    DataList out;
    auto it = fields.find(name);
    if (it == fields.end()) return out;
    if (!it->is_array()) {
        Engine::Log::Error("Field {} must be a list of resource paths", name);
        return out;
    }
    for (const auto& entry : *it) {
        // An entry that is no string, a path that loads nothing and an asset of another type all
        // end as null after the cast, so one error branch covers them.
        auto asset = entry.is_string() ? Engine::Assets::LoadObject(entry.get<std::string>()) : nullptr;
        auto data = std::dynamic_pointer_cast<Services::ICollectableData>(asset);
        if (data) out.push_back(std::move(data));
        else Engine::Log::Error("Field {}: {} names no pickup data", name, entry.dump());
    }
    return out;
}

glm::vec2 ReadRange(const Engine::Json& fields, std::string_view name, glm::vec2 fallback) {
    auto it = fields.find(name);
    if (it == fields.end()) return fallback;
    // The null default makes a missing key fail is_number, so the lookups below only touch keys
    // that exist. {"x": 30, "y": 60} and [30, 60] both give (30, 60).
    if (it->is_object() && it->value("x", Engine::Json()).is_number() && it->value("y", Engine::Json()).is_number())
        return glm::vec2((*it)["x"].get<float>(), (*it)["y"].get<float>());
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return glm::vec2((*it)[0].get<float>(), (*it)[1].get<float>());
    Engine::Log::Error("Field {} could not be read: {}", name, it->dump());
    return fallback;
}

}  // namespace TQ::Gameplay::Controllers::CollectableAssets

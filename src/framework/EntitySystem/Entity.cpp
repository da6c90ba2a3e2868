/*
 * Feeds an authored component list to a callback one created object at a time, logging entries
 * that name no type and going on with the rest.
 */
#include "framework/EntitySystem/Entity.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

void Entity<void>::LogError(const std::string& text) { Engine::Log::Error(text); }

void Entity<void>::ReadListedComponents(const Engine::Json& fields,
    const std::function<void(std::unique_ptr<Engine::Object>, const std::string&)>& take) {
    auto it = fields.find("_componentsList");
    // Returning before the first take keeps the host's current list when the field is absent or
    // not an array.
    if (it == fields.end() || !it->is_array()) return;
    take(nullptr, {});
    for (const auto& entry : *it) {
        if (!entry.is_object() || !entry.contains("$type") || !entry["$type"].is_string()) {
            Engine::Log::Error("Component entry without \"$type\": {}", entry.dump());
            continue;
        }
        auto type = entry["$type"].get<std::string>();
        auto object = Engine::TypeRegistry::Instance().Create(type, entry);
        // A class that cannot be created is passed over without a call to take.
        if (!object) continue;
        take(std::move(object), type);
    }
}

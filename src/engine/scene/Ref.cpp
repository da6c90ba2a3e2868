/*
 * Holds a reference as a text key and turns it into an object on first use. Read keeps the key and
 * shares the table of the file being built; Object searches that table once, lets go of it and
 * keeps a weak pointer. Copies made in process carry addresses instead, remapped through the maps
 * of the current read context. That context must therefore be set before the fields are read.
 */
#include "engine/scene/Ref.h"

#include <cstdint>

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {
thread_local RefReadContext* g_context = nullptr;
}

GameObject* RefTable::Lookup(std::string_view key) const {
    for (const RefTable* t = this; t; t = t->fallback.get()) {
        auto it = t->objects.find(key);
        // The first table holding the key decides: if its object is already gone the result is
        // null, and the fallback is not asked.
        if (it != t->objects.end()) return it->second.Get();
    }
    return nullptr;
}

RefReadContext* RefReadContext::Current() { return g_context; }
void RefReadContext::SetCurrent(RefReadContext* context) { g_context = context; }

GameObject* RefBase::Object() const {
    if (_pending) {
        // Cleared before the search, so a failed lookup warns once and later calls just return
        // null.
        _pending = false;
        if (_table) _object = _table->Lookup(_key);
        _table.reset();
        if (!_object) Log::Warning("Reference {} leads to no object", _key);
    }
    return _object.Get();
}

void RefBase::Reset() {
    _key.clear();
    _table.reset();
    _object.Reset();
    _component.Reset();
    _pending = false;
}

void RefBase::SetTarget(GameObject* object, Component* component) {
    Reset();
    _object = object;
    _component = component;
}

// In-process copies carry the target's address; they are read back within the same copy.
void RefBase::Write(Json& j) const {
    j = Json::object();
    if (!_key.empty()) j["$ref"] = _key;
    if (GameObject* o = _object.Get()) j["$object"] = reinterpret_cast<std::uintptr_t>(o);
    if (Component* c = _component.Get()) j["$component"] = reinterpret_cast<std::uintptr_t>(c);
    if (j.empty()) j = nullptr;
}

void RefBase::Read(const Json& j) {
    Reset();
    if (j.is_null()) return;
    RefReadContext* ctx = g_context;
    if (j.is_object() && j.contains("$object") && ctx && ctx->objectCopies) {
        // A deep copy: targets inside the copied tree become their copies.
        auto* o = reinterpret_cast<GameObject*>(j["$object"].get<std::uintptr_t>());
        auto it = ctx->objectCopies->find(o);
        _object = it != ctx->objectCopies->end() ? it->second : o;
        if (j.contains("$component")) {
            auto* c = reinterpret_cast<Component*>(j["$component"].get<std::uintptr_t>());
            Component* target = c;
            if (ctx->componentCopies)
                if (auto ct = ctx->componentCopies->find(c); ct != ctx->componentCopies->end()) target = ct->second;
            _component = target;
        }
        // Kept for Key and a later Write; _pending stays false, so this key is not looked up.
        if (j.contains("$ref")) _key = j["$ref"].get<std::string>();
        return;
    }
    std::string key;
    if (j.is_string()) key = j.get<std::string>();
    else if (j.is_object() && j.contains("$ref") && j["$ref"].is_string()) key = j["$ref"].get<std::string>();
    else {
        Log::Error("A reference must be {{\"$ref\": \"Path/To/Object\"}}, got {}", j.dump());
        return;
    }
    // Stored before the context check, so Write can still put the key out when no table was there
    // to bind to.
    _key = key;
    if (!ctx || !ctx->table) {
        Log::Error("Reference {} read outside a scene or template file", key);
        return;
    }
    _table = ctx->table;
    _pending = true;
}

}  // namespace Engine

/*
 * Builds one chunk per border key, then follows events: chunk handles report generated or replaced
 * objects, and borders report activation. Incoming objects are filed by key, and a border change
 * is passed to the objects in its chunk and recorded in the active list. That list holds pointers
 * into the chunk map, so both are cleared together and the map must keep its entries between
 * Inits.
 */
#include "world/Planet/PlanetChunkSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void PlanetChunkSystem::Init(PlanetSystem& planet) {
    _activeChunks.clear();
    _chunks.clear();
    for (auto* border : planet.CountryBorders) {
        // A later border with the same key replaces the chunk of an earlier one.
        _chunks[border->Key()] = ChunkData{false, {}, border};
        border->ActiveChanged() += [this](const std::string& key, bool active) { BorderActiveChanged(key, active); };
    }
    for (auto* handle : planet.GetEntitiesOfType<IChunkHandle>()) {
        handle->OnRegionObjectGenerated() += [this](const std::string& key, Engine::GameObject* o) { AddObject(key, o); };
        handle->OnRegionObjectReplaced() += [this](const std::string& last, const std::string& next, Engine::GameObject* o) {
            ReplaceObject(last, next, o);
        };
    }
}

PlanetChunkSystem::ChunkData* PlanetChunkSystem::Chunk(const std::string& key) {
    auto it = _chunks.find(key);
    return it == _chunks.end() ? nullptr : &it->second;
}

void PlanetChunkSystem::AddObject(const std::string& key, Engine::GameObject* gameObject) {
    auto* chunk = Chunk(key);
    if (!chunk) {
        Engine::Log::Warning("No chunk {} for object {}", key, gameObject ? gameObject->Name() : "");
        return;
    }
    // A null object is stored too, which is why BorderActiveChanged tests each pointer.
    chunk->ChunkObjects.push_back(gameObject);
}

void PlanetChunkSystem::ReplaceObject(const std::string& lastKey, const std::string& nextKey, Engine::GameObject* gameObject) {
    std::string from = lastKey;
    if (from.empty())
        for (auto& [key, chunk] : _chunks)
            if (std::find(chunk.ChunkObjects.begin(), chunk.ChunkObjects.end(), gameObject) != chunk.ChunkObjects.end()) from = key;
    // With lastKey empty and the object in chunks "a" and "c", from ends as "c", so only that
    // entry moves to nextKey.
    if (auto* chunk = Chunk(from)) {
        auto it = std::find(chunk->ChunkObjects.begin(), chunk->ChunkObjects.end(), gameObject);
        if (it != chunk->ChunkObjects.end()) chunk->ChunkObjects.erase(it);
    }
    AddObject(nextKey, gameObject);
}

void PlanetChunkSystem::BorderActiveChanged(const std::string& key, bool active) {
    auto* chunk = Chunk(key);
    if (!chunk) return;
    for (auto* o : chunk->ChunkObjects)
        if (o) o->SetActive(active);
    // The search keeps a chunk listed once when a border reports the same state twice.
    auto it = std::find(_activeChunks.begin(), _activeChunks.end(), chunk);
    if (active && it == _activeChunks.end()) _activeChunks.push_back(chunk);
    if (!active && it != _activeChunks.end()) _activeChunks.erase(it);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::PlanetChunkSystem, "TQ.Gameplay.Planet.PlanetChunkSystem",
            TQ::Gameplay::Planet::IPlanetComponentInit);

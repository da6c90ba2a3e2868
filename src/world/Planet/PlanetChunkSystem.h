#pragma once
// Groups every per-region scene object with its region's border object, so the objects
// on a region are shown exactly while its border is; ActiveChunks lists the shown ones.
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class ICountryBorder;

class PlanetChunkSystem : public Engine::Object, public IPlanetComponentInit {
public:
    struct ChunkData {
        bool Active = false;  // not maintained: membership of ActiveChunks is the state
        std::vector<Engine::GameObject*> ChunkObjects;
        ICountryBorder* Border = nullptr;
    };

    void Init(PlanetSystem& planet) override;
    void AddObject(const std::string& key, Engine::GameObject* gameObject);
    // An empty lastKey: the last chunk in key order that holds the object.
    void ReplaceObject(const std::string& lastKey, const std::string& nextKey, Engine::GameObject* gameObject);
    void BorderActiveChanged(const std::string& key, bool active);

    const std::vector<ChunkData*>& ActiveChunks() const { return _activeChunks; }
    // Null for a key that names no border.
    ChunkData* Chunk(const std::string& key);

private:
    std::map<std::string, ChunkData> _chunks;
    std::vector<ChunkData*> _activeChunks;
};

}  // namespace TQ::Gameplay::Planet

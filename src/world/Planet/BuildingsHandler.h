#pragma once
// Puts every region's buildings on the planet as scene objects, and the building rules:
// a conquered region's buildings fall to level 0, a building a region gains later gets
// its object, and an inspection reveals either the economy or the factories.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/Unit.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Units/GenerationBuildingData.h"

namespace TQ::Gameplay::Planet {

class BuildingsHandler : public Engine::Object, public IPlanetComponentInit, public IChunkHandle {
public:
    struct BuildingData {
        std::shared_ptr<IBuilding> Building;
        SphereObject* Object = nullptr;
    };

    void Init(PlanetSystem& planet) override;
    const std::map<std::string, std::vector<BuildingData>>& Buildings() const { return _buildings; }
    const std::vector<Engine::GameObject*>& Objects() const { return _objects; }
    // The object of one building, made inactive (the building view decides visibility).
    BuildingData CreateBuilding(const std::shared_ptr<IBuilding>& building, const GenerationBuildingData& buildingData,
                                const TransformData& transformData, Engine::GameObject* parent);

    void RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionStatusChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionInspected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

    GeneratedEvent& OnRegionObjectGenerated() override { return _onGenerated; }
    ReplacedEvent& OnRegionObjectReplaced() override { return _onReplaced; }

    void SetTownHall(std::string key, float scale) {
        _townHallBuilding = std::move(key);
        _townHallScale = scale;
    }

    static void Reflect(Engine::TypeBuilder<BuildingsHandler>& t);

private:
    // Places the object for one building of a region and announces it.
    void Place(const IRegion& region, const std::shared_ptr<IBuilding>& building, std::vector<BuildingData>& list);

    float _scaleMultiplier = 1.0f;
    float _townHallScale = 0.1f;
    std::string _townHallBuilding;  // key of the building type that counts as the town hall
    Engine::GameObject* _parent = nullptr;
    std::vector<Engine::GameObject*> _objects;
    std::map<std::string, std::shared_ptr<GenerationBuildingData>> _generationBuildingData;
    std::map<std::string, std::vector<BuildingData>> _buildings;
    GeneratedEvent _onGenerated;
    ReplacedEvent _onReplaced;
};

}  // namespace TQ::Gameplay::Planet

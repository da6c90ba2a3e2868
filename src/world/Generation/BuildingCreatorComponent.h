#pragma once
// Authoring tool on the planet's component list: fills the live regions with the
// building types their masks show and places each building on its region's surface.
// The game never calls it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class ICountryBorder;

class BuildingCreatorComponent : public Engine::Object, public IPlanetComponent {
public:
    // One mask per building type; white pixels mean the type is absent there.
    struct VisualBuildingData {
        std::shared_ptr<Engine::Texture2D> GenerationTexture;
        std::string Type;  // asset name of a building type (equal to its key)
    };

    // Asset names of the building types, for picking a mask's type.
    static std::vector<std::string> Names();
    // Half the largest extent of the mesh's bounding box, capped at the maximum scale.
    float RegionScale(const Engine::Mesh& mesh) const;

    // Rebuilds every region's buildings from the masks, then rings them around the centre.
    void GenerateBuildings(PlanetSystem& planet);
    // Places the region's buildings on a ring; false when the border mesh has no vertices.
    bool UpdateTransformData(IRegion& region, const ICountryBorder& border) const;
    void ResetBuildingsScales(PlanetSystem& planet);
    // Adds building types the masks show and a region lacks, next to existing buildings.
    void UpdateBuildings(PlanetSystem& planet);
    // Adds factory types from their masks, then stands every factory on another building's spot.
    void UpdateFactoriesTypes(PlanetSystem& planet);
    // Removes buildings whose type the masks no longer show in the region.
    void RemoveNoMapBuildings(PlanetSystem& planet);
    // Moves every building to a random free spot on its region's surface.
    void UpdateBuildingsPositions(PlanetSystem& planet);
    void UpdateRegionBuildingsPositions(IRegion& region, const ICountryBorder& countryBorder, PlanetSystem& planet);

    void SetDefaultLevel(int level) { _defaultLevel = level; }
    void SetMaxScale(float scale) { _maxScale = scale; }
    void SetBuildingsDistanceScale(float scale) { _buildingsDistanceScale = scale; }
    void SetNormalScale(float scale) { _normalScale = scale; }
    void SetBorderPaddingScale(float scale) { _borderPaddingScale = scale; }
    void SetAllRegionsBuilding(bool on, std::string type) { _includeAllRegionsBuilding = on, _allRegionsBuilding = std::move(type); }
    void SetGrailBuilding(std::string type) { _grailBuilding = std::move(type); }
    void SetDebug(bool on) { _debug = on; }
    void SetBuildingData(std::vector<VisualBuildingData> data) { _buildingData = std::move(data); }

private:
    const VisualBuildingData* Entry(const std::string& type) const;

    int _defaultLevel = 0;
    float _maxScale = 1.0f;
    float _buildingsDistanceScale = 1.0f;
    float _normalScale = 0.1f;
    float _borderPaddingScale = 1.0f;
    bool _includeAllRegionsBuilding = false;
    bool _debug = false;
    std::string _allRegionsBuilding;
    std::string _grailBuilding;
    std::vector<VisualBuildingData> _buildingData;
};

}  // namespace TQ::Gameplay::Planet

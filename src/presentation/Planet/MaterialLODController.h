#pragma once
// Draws the region rims only in the listed zoom bands: in any other band the borders take
// the far, rimless form of their default material.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class SelectionBorderMaterialController;

class MaterialLODController : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    void CameraStateChanged(const std::string& stateName);

    void SetMaterialLodLevels(std::vector<std::string> levels) { _materialLodLevels = std::move(levels); }
    void SetMaterials(SelectionBorderMaterialController* materials) { _materials = materials; }

    static void Reflect(Engine::TypeBuilder<MaterialLODController>& t);

private:
    std::vector<std::string> _materialLodLevels;
    SelectionBorderMaterialController* _materials = nullptr;
};

}  // namespace TQ::Gameplay::Planet

#pragma once
// One mesh per detail level for the object's mesh holder; Switch picks the level shown.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

class PlanetMeshLODGroup : public Engine::Component, public virtual IMeshLevels {
public:
    const std::vector<std::shared_ptr<Engine::Mesh>>& Meshes() const override { return _meshes; }
    Engine::MeshFilter* Filter() const override { return _filter; }

    // Takes the object's mesh holder, keeps the meshes and shows level 0.
    void Initialize(std::vector<std::shared_ptr<Engine::Mesh>> meshes);
    // Throws std::out_of_range for an index outside the array.
    void Switch(int index) override;

private:
    std::vector<std::shared_ptr<Engine::Mesh>> _meshes;
    Engine::MeshFilter* _filter = nullptr;
};

}  // namespace TQ::Gameplay::Planet

/*
 * Keeps the level meshes and puts the chosen one into the object's mesh filter; Initialize has to
 * run before Switch, which throws while the list is empty.
 */
#include "presentation/Planet/PlanetMeshLODGroup.h"

#include <stdexcept>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"

namespace TQ::Gameplay::Planet {

void PlanetMeshLODGroup::Initialize(std::vector<std::shared_ptr<Engine::Mesh>> meshes) {
    _filter = GetComponent<Engine::MeshFilter>();
    if (!_filter && gameObject()) _filter = gameObject()->AddComponent<Engine::MeshFilter>();
    _meshes = std::move(meshes);
    // Throws for an empty list, because index 0 is then already out of range.
    Switch(0);
}

void PlanetMeshLODGroup::Switch(int index) {
    if (index < 0 || size_t(index) >= _meshes.size())
        throw std::out_of_range("Detail level " + std::to_string(index) + " of " + std::to_string(_meshes.size()));
    if (_filter) _filter->SetSharedMesh(_meshes[size_t(index)]);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::PlanetMeshLODGroup, "TQ.Gameplay.Planet.PlanetMeshLODGroup", Engine::Component);

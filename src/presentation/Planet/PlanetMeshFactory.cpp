/*
 * Attaches the mesh-level components to game objects and hands them back through their interfaces.
 * ShowLevels reuses a group already on the object, so calling it again replaces the meshes, while
 * AddBorder adds a fresh group and renderer on each call.
 */
#include "presentation/Planet/PlanetMeshFactory.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "presentation/Planet/PlanetMeshLODGroup.h"

namespace TQ::Gameplay::Planet {

IMeshLevels& PlanetMeshFactory::ShowLevels(Engine::GameObject& object, std::vector<std::shared_ptr<Engine::Mesh>> meshes) {
    auto* group = object.GetComponent<PlanetMeshLODGroup>();
    if (!group) group = object.AddComponent<PlanetMeshLODGroup>();
    group->Initialize(std::move(meshes));
    return *group;
}

ICountryBorder& PlanetMeshFactory::AddBorder(Engine::GameObject& object, std::vector<std::shared_ptr<Engine::Mesh>> meshes,
                                             const std::string& countryKey, const std::string& regionKey,
                                             std::shared_ptr<Engine::Material> material) {
    // A mesh filter already on the object is kept, so one is present before the group gets its
    // meshes.
    if (!object.GetComponent<Engine::MeshFilter>()) object.AddComponent<Engine::MeshFilter>();
    auto* group = object.AddComponent<CountryBorderGroup>();
    group->Initialize(std::move(meshes));
    group->COUNTRY_KEY = countryKey;
    group->REGION_KEY = regionKey;
    auto* renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    // SelectionBorderMaterialController paints Renderers[0] and skips a group whose list is empty,
    // so the renderer must be recorded here.
    group->Renderers = {renderer};
    return *group;
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::PlanetMeshFactory, "TQ.Gameplay.Planet.PlanetMeshFactory", TQ::Gameplay::Planet::IPlanetComponent);

#pragma once
// Gives a loaded planet its drawn side: the detail-level group of the planet mesh and, per
// region, a mesh holder, a CountryBorderGroup and its one renderer. Listed on the planet;
// the loader calls it while it builds the border objects.
#include "engine/core/TypeRegistry.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

class PlanetMeshFactory : public Engine::Object, public IPlanetComponent, public IPlanetMeshFactory {
public:
    IMeshLevels& ShowLevels(Engine::GameObject& object, std::vector<std::shared_ptr<Engine::Mesh>> meshes) override;
    ICountryBorder& AddBorder(Engine::GameObject& object, std::vector<std::shared_ptr<Engine::Mesh>> meshes,
                              const std::string& countryKey, const std::string& regionKey,
                              std::shared_ptr<Engine::Material> material) override;
};

}  // namespace TQ::Gameplay::Planet
